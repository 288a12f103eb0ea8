// The formula entry window: controls, set-up and the redraw after every edit.
#include "formula/editor_window.h"

#include "formula/formula.h"
#include "formula/typeset.h"
#include "platform/modal.h"
#include "plotwindow/papercanvas.h"
#include "resources/button_pictures.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>

using namespace platform;

namespace {

// The same face colour fills the scroll contents, the corner marker, cleared areas and the
// background of each repaint.
constexpr Colour button_face = clSilver;
// Starting bitmap size; after_button later sizes the image widget to the formula's box.
constexpr int image_design_width = 1024;
constexpr int image_design_height = 800;
// Minimum client size; the constructor widens it to fit the buttons.
constexpr int design_width = 466;
constexpr int design_height = 251;
constexpr int scroll_left = 4;
// The scroll box sits below the four button rows.
constexpr int scroll_top = 108;

// Colour is unpacked with red in the low byte, green next, blue third. For example, 0xFF0000 gives
// rgb(0,0,255).
QString qss_colour(Colour c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

} // namespace

const QString Tedit_form::default_caption = QStringLiteral("Formula entry window");
const QString Tedit_form::second_parametric_caption = QStringLiteral("Parametric equation: y=");
const QString Tedit_form::edit_caption =
    QStringLiteral("Formula entry window (formula must be of same type as original)");

// drawn_ is the part of the bitmap that may hold ink. It starts as the whole image, so the first
// clear paints every pixel.
Tedit_image::Tedit_image(int width, int height, Colour face, QWidget* parent)
    : QWidget(parent), bitmap(width, height), face_(face), drawn_(bitmap.image().rect())
{
    // paintEvent fills every exposed pixel itself, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    bitmap.canvas().on_change = [this](const QRect& r) {
        update(r);
        // A glyph's ink may reach past the cell the canvas reports (the
        // tail of a large italic y reaches left of it): a margin of the
        // cell's height all round.
        const int margin = std::max(2, r.height());
        // QRect's |= takes the bounding rectangle, so drawn_ stays a single rectangle covering
        // every change.
        drawn_ |= r.adjusted(-margin, -margin, margin, margin).intersected(bitmap.image().rect());
    };
    clear(0, 0, width, height);
}

namespace {

// A rectangle holding what of r lies outside cut.
QRect outside(const QRect& r, const QRect& cut)
{
    // Returns a single rectangle. Only when cut spans a whole edge of r is that edge trimmed.
    // Example: r (0,0)-(99,99) and cut spanning x 0–99 from y 0 to 9 gives (0,10)-(99,99). A cut
    // inside r or over one corner returns r whole.
    if (!r.intersects(cut))
        return r;
    const bool across = cut.left() <= r.left() && cut.right() >= r.right();
    const bool down = cut.top() <= r.top() && cut.bottom() >= r.bottom();
    QRect rest = r;
    if (across && down)
        return {};
    if (across && cut.top() <= r.top())
        rest.setTop(cut.bottom() + 1);
    else if (across && cut.bottom() >= r.bottom())
        rest.setBottom(cut.top() - 1);
    else if (down && cut.left() <= r.left())
        rest.setLeft(cut.right() + 1);
    else if (down && cut.right() >= r.right())
        rest.setRight(cut.left() - 1);
    return rest;
}

} // namespace

void Tedit_image::clear(int left, int top, int right, int bottom)
{
    // Right and bottom are exclusive and either order is accepted; left 10, right 5 clears x 5 to
    // 9. Zero width or height returns before drawn_ changes.
    if (left == right || top == bottom)
        return;
    const QRect whole = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                              QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1))
                            .intersected(bitmap.image().rect());
    // Unless clear_whole is set, only pixels that may hold ink are filled.
    const QRect fill = clear_whole ? whole : whole.intersected(drawn_);
    const QRect rest = outside(drawn_, whole);
    if (!fill.isEmpty()) {
        Canvas& c = bitmap.canvas();
        // The brush is swapped for the face colour and restored, so later drawing keeps its own
        // brush.
        const Brush keep = c.brush;
        c.brush = Brush{face_, bsSolid};
        c.fill_rect(fill);
        c.brush = keep;
    }
    // Afterwards, drawn_ keeps only what lies outside the cleared area.
    drawn_ = rest;
}

void Tedit_image::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect r = event->rect();
    // The face fill first covers any part of the exposed area the bitmap does not reach.
    p.fillRect(r, QColor(to_rgb(button_face)));
    p.drawImage(r.topLeft(), bitmap.image(), r);
}

Tedit_form::Tedit_form(QWidget* parent) : Tform1(parent)
{
    setObjectName(QStringLiteral("edit_form"));
    // No border icons: the window closes through Enter only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(default_caption);
    colour = button_face;
    build_controls();
    // The client area reaches past the rightmost control by the margin the
    // leftmost column keeps; the scroll box follows the window's width.
    int rightmost = 0;
    // Only direct children of the client are measured, so buttons inside the trig panels count
    // through their panel. The rightmost is e at 448 + 24 = 472, which gives a width of 476.
    for (QWidget* w : client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != ScrollBox1)
            rightmost = std::max(rightmost, w->geometry().x() + w->geometry().width());
    resize(std::max(design_width, rightmost + scroll_left), design_height);
}

Tedit_form::~Tedit_form() = default;

QToolButton* Tedit_form::button(QWidget* parent, int left, int top, int width, const QString& face,
                                const QString& hint)
{
    // A null parent means the client area. Buttons never take focus, so keys reach FormKeyDown.
    auto* b = new QToolButton(parent ? parent : client());
    b->setGeometry(left, top, width, 24);
    b->setText(face);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    return b;
}

void Tedit_form::build_controls()
{
    MainMenu1 = new QMenuBar(this);
    File1 = MainMenu1->addMenu(QStringLiteral("File"));
    Open1 = File1->addAction(QStringLiteral("Open..."));
    Saveas1 = File1->addAction(QStringLiteral("Save as..."));
    Save1 = File1->addAction(QStringLiteral("Save"));
    connect(Open1, &QAction::triggered, this, [this] { Open1Click(); });
    connect(Saveas1, &QAction::triggered, this, [this] { File1Click(); });
    connect(Save1, &QAction::triggered, this, [this] { Save1Click(); });
    set_menu_bar(MainMenu1);

    ScrollBox1 = new QScrollArea(client());
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    // The contents are not resized by the scroll area; after_button sizes them to the formula's
    // box plus one pixel.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->move(scroll_left, scroll_top);
    scroll_contents = new QWidget;
    scroll_contents->setAutoFillBackground(true);
    scroll_contents->setStyleSheet(QStringLiteral("background:%1").arg(qss_colour(button_face)));
    Image1 = new Tedit_image(image_design_width, image_design_height, button_face, scroll_contents);
    Image1->setGeometry(0, 0, image_design_width, image_design_height);
    Image1->bitmap.canvas().brush = Brush{button_face, bsSolid};
    Shape1 = new QWidget(scroll_contents);
    // Shape1 is a one-pixel marker at the image's bottom-right corner. after_button moves it with
    // the image size.
    Shape1->setGeometry(image_design_width, image_design_height, 1, 1);
    Shape1->setStyleSheet(QStringLiteral("background:%1").arg(qss_colour(button_face)));
    scroll_contents->resize(image_design_width + 1, image_design_height + 1);
    ScrollBox1->setWidget(scroll_contents);

    auto click = [this](QToolButton* b, auto&& action) {
        // The action is moved into the connection, so each button owns its own copy.
        connect(b, &QToolButton::clicked, this, [action = std::forward<decltype(action)>(action)] { action(); });
    };
    auto glyph_button = [&](QWidget* parent, int left, int top, int width, const QString& face,
                            const QString& hint, int code) {
        QToolButton* b = button(parent, left, top, width, face, hint);
        click(b, [this, code] { normal_char(code); });
        return b;
    };

    // Row 1: 7 8 9, the structures, the trigonometric panels, logarithms, constants.
    n7 = glyph_button(nullptr, 4, 8, 24, "7", {}, 7);
    n8 = glyph_button(nullptr, 28, 8, 24, "8", {}, 8);
    n9 = glyph_button(nullptr, 52, 8, 24, "9", {}, 9);
    divide = button(nullptr, 80, 8, 24, QStringLiteral("/"), QStringLiteral("Divide (/)"));
    click(divide, [this] { divideClick(); });
    power = button(nullptr, 104, 8, 24, QStringLiteral("x\u207F"), QStringLiteral("Power (^)"));
    click(power, [this] { powerClick(); });
    root = button(nullptr, 128, 8, 24, QStringLiteral("\u221A"), QStringLiteral("Root (Ctrl r)"));
    click(root, [this] { rootClick(); });

    // All four panels share one place; settrig_buttons shows one at a time.
    auto panel = [this](int top) {
        auto* p = new QWidget(client());
        p->setGeometry(160, top, 135, 24);
        return p;
    };
    Panel1 = panel(8);
    Panel2 = panel(8);
    Panel3 = panel(8);
    Panel4 = panel(8);
    sin = glyph_button(Panel1, 0, 0, 45, "sin", "(Ctrl s)", glyph::sin);
    cos = glyph_button(Panel1, 45, 0, 45, "cos", "(Ctrl c)", glyph::cos);
    tan = glyph_button(Panel1, 90, 0, 45, "tan", "(Ctrl t)", glyph::tan);
    sinh = glyph_button(Panel2, 0, 0, 45, "sinh", "(Ctrl s)", glyph::sinh);
    cosh = glyph_button(Panel2, 45, 0, 45, "cosh", "(Ctrl c)", glyph::cosh);
    tanh = glyph_button(Panel2, 90, 0, 45, "tanh", "(Ctrl t)", glyph::tanh);
    arcsin = glyph_button(Panel3, 0, 0, 45, "sin\u207B\u00B9", "(Ctrl s)", glyph::arcsin);
    arccos = glyph_button(Panel3, 45, 0, 45, "cos\u207B\u00B9", "(Ctrl c)", glyph::arccos);
    arctan = glyph_button(Panel3, 90, 0, 45, "tan\u207B\u00B9", "(Ctrl t)", glyph::arctan);
    arcsinh = glyph_button(Panel4, 0, 0, 45, "sinh\u207B\u00B9", "(Ctrl s)", glyph::arsinh);
    arccosh = glyph_button(Panel4, 45, 0, 45, "cosh\u207B\u00B9", "(Ctrl c)", glyph::arcosh);
    arctanh = glyph_button(Panel4, 90, 0, 45, "tanh\u207B\u00B9", "(Ctrl t)", glyph::artanh);

    hyp = button(nullptr, 300, 8, 32, QStringLiteral("hyp"), QStringLiteral("Hyperbolic (Ctrl h)"));
    click(hyp, [this] { hypClick(); });
    inv = button(nullptr, 332, 8, 32, QStringLiteral("inv"), QStringLiteral("Inverse trig function (Ctrl i)"));
    click(inv, [this] { invClick(); });
    ln = glyph_button(nullptr, 368, 8, 24, "ln", "Natural log (Ctrl l)", glyph::ln);
    log = button(nullptr, 392, 8, 32, QStringLiteral("log"), QStringLiteral("Log (Ctrl g)"));
    click(log, [this] { logClick(); });
    pie = glyph_button(nullptr, 424, 8, 24, QStringLiteral("\u03C0"), "3.1415927 (Alt p)", glyph::pi);
    e = glyph_button(nullptr, 448, 8, 24, "e", "2.7182818 (e)", glyph::e);

    // Row 2: 4 5 6, operators and brackets, combinatorics, sums, relations.
    n4 = glyph_button(nullptr, 4, 32, 24, "4", {}, 4);
    n5 = glyph_button(nullptr, 28, 32, 24, "5", {}, 5);
    n6 = glyph_button(nullptr, 52, 32, 24, "6", {}, 6);
    times = button(nullptr, 80, 32, 24, QStringLiteral("\u00D7"), QStringLiteral("Multiply (*)"));
    click(times, [this] { timesClick(); });
    modulus = button(nullptr, 104, 32, 24, QStringLiteral("|x|"), QStringLiteral("Modulus (Ctrl m)"));
    click(modulus, [this] { modulusClick(); });
    factorial = glyph_button(nullptr, 128, 32, 24, "!", "Factorial (!)", glyph::factorial);
    openbracket = button(nullptr, 160, 32, 24, QStringLiteral("("), QStringLiteral("Open bracket"));
    click(openbracket, [this] { openbracketClick(); });
    closebracket = button(nullptr, 184, 32, 24, QStringLiteral(")"), QStringLiteral("Close bracket"));
    click(closebracket, [this] { closebracketClick(); });
    ncr = button(nullptr, 208, 32, 24, QStringLiteral("nCr"), QStringLiteral("Combinations (Shift c)"));
    click(ncr, [this] { ncrClick(); });
    npr = button(nullptr, 232, 32, 24, QStringLiteral("nPr"), QStringLiteral("Permutations (Shift p)"));
    click(npr, [this] { nprClick(); });
    int_button = glyph_button(nullptr, 256, 32, 24, "int", "Integer (Ctrl n)", glyph::int_part);
    sigma = button(nullptr, 280, 32, 24, QStringLiteral("\u03A3"), QStringLiteral("Iterated summation (Alt Shift s)"));
    click(sigma, [this] { sigmaClick(); });
    cappie = button(nullptr, 304, 32, 24, QStringLiteral("\u03A0"), QStringLiteral("Iterated multiply (Alt Shift p)"));
    click(cappie, [this] { cappieClick(); });
    lessthan = glyph_button(nullptr, 336, 32, 24, "<", "Less than [Shift ,]", glyph::less);
    greaterthan = glyph_button(nullptr, 360, 32, 24, ">", "Greater than [Shift .]", glyph::greater);
    lessthanorequal = glyph_button(nullptr, 384, 32, 24, QStringLiteral("\u2264"),
                                   "Less than or equal to [Ctrl Shift ,]", glyph::less_equal);
    greaterthanorequal = glyph_button(nullptr, 408, 32, 24, QStringLiteral("\u2265"),
                                      "Greater than or equal to [Ctrl Shift .]", glyph::greater_equal);
    equals = button(nullptr, 432, 32, 24, QStringLiteral("="), QStringLiteral("(=)"));
    click(equals, [this] { equalsClick(); });

    // Row 3: 1 2 3, minus and plus, the variables, derivatives, the cursor.
    n1 = glyph_button(nullptr, 4, 56, 24, "1", {}, 1);
    n2 = glyph_button(nullptr, 28, 56, 24, "2", {}, 2);
    n3 = glyph_button(nullptr, 52, 56, 24, "3", {}, 3);
    minus = button(nullptr, 80, 56, 24, QStringLiteral("-"), QStringLiteral("Subtract (-)"));
    click(minus, [this] { minusClick(); });
    plus = button(nullptr, 104, 56, 24, QStringLiteral("+"), QStringLiteral("Add (+)"));
    click(plus, [this] { plusClick(); });
    var_x = glyph_button(nullptr, 136, 56, 24, "x", "Cartesian equations", glyph::of_variable(variable_index::x));
    var_y = glyph_button(nullptr, 160, 56, 24, "y", "Cartesian equations", glyph::of_variable(variable_index::y));
    var_R = glyph_button(nullptr, 184, 56, 24, "R", "Polar coordinate radius (Shift r)",
                         glyph::of_variable(variable_index::R));
    var_theta = glyph_button(nullptr, 208, 56, 24, QStringLiteral("\u03B8"), "Polar coordinate angle (Alt q)",
                             glyph::of_variable(variable_index::theta));
    var_t = glyph_button(nullptr, 232, 56, 24, "t", "Parameter (t)", glyph::of_variable(variable_index::t));
    dybydx = glyph_button(nullptr, 264, 56, 32, "dy/dx", "For differential equations (Ctrl d)", glyph::dy_dx);
    d2ybydx2 = glyph_button(nullptr, 296, 56, 32, QStringLiteral("d\u00B2y"), "Second order D.E.s (Ctrl e)",
                            glyph::d2y_dx2);
    backward = button(nullptr, 336, 56, 24, QStringLiteral("\u2190"), QStringLiteral("Move cursor left"));
    click(backward, [this] { backwardClick(); });
    forwards = button(nullptr, 360, 56, 24, QStringLiteral("\u2192"), QStringLiteral("Move cursor right"));
    click(forwards, [this] { forwardsClick(); });
    back55 = button(nullptr, 384, 56, 24, QStringLiteral("["), QStringLiteral("Push back ([)"));
    click(back55, [this] { back55Click(); });
    jump = button(nullptr, 408, 56, 24, QStringLiteral("]"), QStringLiteral("Jump over (])"));
    click(jump, [this] { jumpClick(); });
    // The two formatting buttons show where the cursor goes.
    back55->setIcon(resources::button_picture("push_back"));
    jump->setIcon(resources::button_picture("jump_over"));
    for (QToolButton* b : {back55, jump})
        b->setIconSize(resources::button_picture_size);

    // Row 4: 0 and the point, the dummy variables, deleting, Enter.
    n0 = glyph_button(nullptr, 4, 80, 24, "0", {}, 0);
    decimal = glyph_button(nullptr, 28, 80, 24, ".", "Decimal point", glyph::decimal_point);
    QToolButton** dummies[] = {&dummy1, &dummy2, &dummy3, &dummy4, &dummy5, &dummy6, &dummy7, &dummy8};
    const char* dummy_names[] = {"a", "b", "c", "d", "i", "k", "r", "n"};
    // The dummy buttons go 24 pixels apart from x 136, so the eighth is at 304. Their letters
    // follow the key map's order.
    for (int i = 0; i < 8; ++i)
        *dummies[i] = glyph_button(nullptr, 136 + 24 * i, 80, 24, dummy_names[i], "Dummy variable",
                                   glyph::of_variable(variable_index::first_dummy + i));
    del = button(nullptr, 336, 80, 24, QStringLiteral("\u232B"), QStringLiteral("Delete previous character (backspace)"));
    click(del, [this] { delClick(); });
    SpeedButton1 = button(nullptr, 360, 80, 24, QStringLiteral("AC"), QStringLiteral("All clear (Ctrl backspace)"));
    click(SpeedButton1, [this] { ACClick(); });
    domain_enter = button(nullptr, 384, 80, 45, QStringLiteral("{1<x<2}"), {});
    enter = button(nullptr, 432, 80, 32, QStringLiteral("Enter"), QStringLiteral("Enter"));
    click(enter, [this] { enterClick(); });

    // This repeats NoFocus for every descendant button, including those in the panels, so keyboard
    // input always reaches the form.
    for (QToolButton* b : findChildren<QToolButton*>())
        b->setFocusPolicy(Qt::NoFocus);
}

void Tedit_form::FormCreate()
{
    Tform1::FormCreate();
    // after_button and FormPaint draw nothing until this surface exists.
    image_surface = std::make_unique<Tpapercanvas>(Image1->canvas(), true, 1.0L, 1.0L);
    canvas().font.name = "symbol";
    hyperbolic = false;
    inverse = false;
    settrig_buttons();
    FormResize();
}

void Tedit_form::set_caption(const QString& text)
{
    setWindowTitle(text);
}

void Tedit_form::set_entry_purpose(Tentry_purpose purpose)
{
    entry_purpose = purpose;
    // Other purposes leave the caption as it is.
    if (purpose == Tentry_purpose::second_parametric)
        set_caption(second_parametric_caption);
    else if (purpose == Tentry_purpose::edit)
        set_caption(edit_caption);
}

void Tedit_form::setup_form(Tform1* main, Tformula* f, int /*colour*/, Tform1* /*main_form*/)
{
    // Binding puts the cursor at the end of the formula. The cursor geometry is then taken from
    // the formula's origin, and the real place comes from the first after_button.
    create();
    bind_formula(main, f);
    // An equation file opened or saved belongs to the formula bound then;
    // the caption stops naming it.
    ++binding;
    file_box_tag.reset();
    if (!equation_file_caption.isEmpty() && caption() == equation_file_caption)
        set_caption(default_caption);
    // mrNone keeps the modal run going until enterClick sets mrOk.
    set_modal_result(mrNone);
    // display_form is set before layout.
    formula->display_form = this;
    formula->layout();
    cursor_left = formula->left;
    cursor_top = formula->top;
    cursor_width = 1;
    cursor_height = formula->base_size;
    // The picture of the formula used before goes: the window shows this one.
    if (image_surface) {
        erase_all();
        after_button();
    }
}

void Tedit_form::settrig_buttons()
{
    // Each of the four toggle combinations shows exactly one panel.
    Panel1->setVisible(!hyperbolic && !inverse);
    Panel2->setVisible(hyperbolic && !inverse);
    Panel3->setVisible(!hyperbolic && inverse);
    Panel4->setVisible(hyperbolic && inverse);
}

void Tedit_form::hypClick()
{
    hyperbolic = !hyperbolic;
    settrig_buttons();
    if (formula)
        after_button();
}

void Tedit_form::invClick()
{
    inverse = !inverse;
    settrig_buttons();
}

void Tedit_form::trig_function(int which)
{
    static constexpr int codes[4][3] = {
        {glyph::sin, glyph::cos, glyph::tan},
        {glyph::sinh, glyph::cosh, glyph::tanh},
        {glyph::arcsin, glyph::arccos, glyph::arctan},
        {glyph::arsinh, glyph::arcosh, glyph::artanh},
    };
    // The row is hyp + 2 × inv. For example, hyperbolic alone with which 1 gives cosh.
    normal_char(codes[(hyperbolic ? 1 : 0) + (inverse ? 2 : 0)][which]);
}

void Tedit_form::clear_image(int left, int top, int right, int bottom)
{
    Image1->clear(left, top, right, bottom);
}

void Tedit_form::draw_cursor()
{
    Canvas& c = Image1->canvas();
    const Pen keep = c.pen;
    c.pen = Pen{clBlack, 1, psSolid, pmCopy};
    // Draws a two-pixel-wide outline from y + 1 to y + h - 1; the caller's pen is restored.
    const int x = cursor_left, y = cursor_top, h = cursor_height;
    c.moveto(x, y + 1);
    c.lineto(x + 1, y + 1);
    c.lineto(x + 1, y + h - 1);
    c.lineto(x, y + h - 1);
    c.lineto(x, y + 1);
    c.pen = keep;
}

void Tedit_form::after_button()
{
    if (!formula || !image_surface)
        return;
    // Layout with the cursor gives both the box and the cursor's place, so it must come before any
    // sizing or drawing.
    const Tcursor_place place = layout_with_cursor(*formula, cursor);
    const Tbox& box = formula->box;
    const int w = std::max(0, box.width), h = std::max(0, box.height);
    Image1->resize(w, h);
    Shape1->move(w, h);
    scroll_contents->resize(w + 1, h + 1);
    Image1->show();
    // The cleared area reaches 50 pixels right of and 35 below the new box, to wipe ink left by a
    // longer earlier formula.
    clear_image(box.left, box.top, box.left + w + 50, box.top + h + 35);
    cursor_left = place.x;
    cursor_top = place.y;
    cursor_width = 1;
    cursor_height = place.height;
    // The cursor is drawn before the formula, and the buttons are updated last so they reflect the
    // new cursor.
    draw_cursor();
    formula->colour = clBlack;
    formula->draw(*image_surface);
    setjumpover();
    setback55();
}

// Recomputes the box before clearing; delClick passes 80 and 40 as the extra margins.
void Tedit_form::erase_formula(int extra_width, int extra_height)
{
    formula->update_box();
    const Tbox& box = formula->box;
    clear_image(box.left, box.top, box.left + box.width + extra_width, box.top + box.height + extra_height);
}

void Tedit_form::erase_all()
{
    // Clears from the formula's top edge down to the bitmap's bottom-right corner, across its full
    // width.
    clear_image(0, formula->top, Image1->bitmap.width(), Image1->bitmap.height());
}

void Tedit_form::setjumpover()
{
    // With no formula, both formatting buttons are disabled, and their keys with them.
    jump->setEnabled(formula && can_jump_over());
}

void Tedit_form::setback55()
{
    back55->setEnabled(formula && can_push_back());
}

void Tedit_form::FormPaint()
{
    Tform1::FormPaint();
    if (!formula || !image_surface)
        return;
    formula->colour = clBlack;
    // Unlike after_button, the cursor is drawn over the formula here.
    formula->draw(*image_surface);
    draw_cursor();
}

void Tedit_form::FormResize()
{
    const QRect outer = frameGeometry();
    // The scroll box follows the frame, less 14 and 154, never below zero. For example, a 476 ×
    // 251 frame gives 462 × 97.
    ScrollBox1->resize(std::max(0, outer.width() - 14), std::max(0, outer.height() - 154));
}

void Tedit_form::closeEvent(QCloseEvent* event)
{
    // Neither the window manager's close nor a close request ends the entry:
    // the window closes through Enter, which ends its modal run.
    event->ignore();
}

void Tedit_form::changeEvent(QEvent* event)
{
    Tform1::changeEvent(event);
    // Regaining activation redraws the bound formula.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && formula)
        after_button();
}
