/*
 * Builds the Quick Help window: a tab for each help page, each page being rows of text with
 * pictures of buttons, and often an example drawing, above an OK button that ends the window's
 * modal run with mrOk. pages holds all content as static data built on first use, and its order is
 * the tab order. make_page turns one Page into a widget, laying each line out left to right and
 * placing the image that example_picture paints at the fixed picture size below the rows.
 */
#include "app/quick_help.h"

#include "platform/dialogs.h"
#include "resources/button_pictures.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// A piece of a line: text, or a button as its window shows it: a picture
// of the tool bars or a key of the entry window, which shows its glyph.
struct Piece {
    // kind chooses how face is used: text shown as it is, a picture name looked up among the
    // button pictures, or a glyph written on a blank button.
    enum Kind { text, picture, key } kind;
    const char* face; // the text, the picture's name or the key's glyph
    // Becomes the button's tooltip; make_page never reads it for a text piece.
    const char* hint = "";
};

// Braced initialisation follows the member order kind, face, hint, so say leaves hint empty.
Piece say(const char* text) { return {Piece::text, text}; }
Piece button(const char* picture, const char* hint) { return {Piece::picture, picture, hint}; }
Piece key(const char* glyph, const char* hint) { return {Piece::key, glyph, hint}; }

// none means the page gets no picture; every other value has its own case in example_picture.
enum class Example { none, formula, solving, area, length, angle, scatter, transformation };

struct Page {
    const char* title;
    std::vector<std::vector<Piece>> lines;
    Example example;
};

const Piece new_equation = button("new_equation", "Enter new equation");

// Built once, on the first call, as a function-local static and returned by reference, so every
// call sees the same pages.
const std::vector<Page>& pages()
{
    static const std::vector<Page> all = {
        {"Equations",
         {{new_equation, say("Press this button to bring up the formula entry window")},
          {say("To enter in your formula you just press which ever buttons you want")},
          {say("The only problems you may encounter are using the 'jump over' and 'push back' formatting buttons"),
           button("jump_over", "Jump over (])"), button("push_back", "Push back ([)")},
          {say("To help with this try entering in the following formula")},
          {say("using these buttons")}},
         Example::formula},
        {"Solving",
         {{button("solve", "Solve two equations"), say("To find the intersection of two lines press this button")},
          {say("Then click on the two lines")},
          {say("This works for curves tangents normals axes and polygon edges.")}},
         Example::solving},
        {"Areas",
         {{button("area", "Area between curves"), say("To find an area enclosed on a graph press this button")},
          {say("Then select each corner of the region by clicking both lines whose intersection produces that")},
          {say("corner. As below")}},
         Example::area},
        {"Lengths",
         {{button("length", "Length of line"), say("To find the length of a chord press this button")},
          {say("Then select both ends of the chord by clicking both lines on each end that define that point")},
          {say("Make sure that your second and third clicks are on the same line or you will get the distance "
               "between")},
          {say("the two points. The example below calculates the length of the red line between the two blue "
               "lines.")}},
         Example::length},
        {"Angles",
         {{button("angle", "Angle between two lines"), say("To find the angle between two lines click this button")},
          {say("Then click both lines between which you want to measure the angle")},
          {say("The angle will be given anti-clockwise from the first line to the second line")},
          {say("To change from radians to degrees or visa-versa, just right click the box with the angle in it and")},
          {say("choose from the popup menu")}},
         Example::angle},
        {"Scatter",
         {{button("scatter_add", "Enter new scatter point"), say("To enter in scatter diagram points click this button")},
          {say("Then click anywhere on the screen")},
          {say("To delete a scatter point press this button"), button("scatter_delete", "Delete scatter point"),
           say("and then click on the scatter point")},
          {say("To move a scatter point click this button"), button("scatter_move", "Move scatter point"),
           say("and then just drag the scatter point where you want.")},
          {button("scatter_window", "Show scatter window"), say("To bring up the scatter window press this button")},
          {button("fit_graph", "Optimize (Powell's conjugate gradient method)"),
           say("To optimize your currently selected (in a red box) curve to fit the scatter points press this "
               "button")},
          {say("Your formula must include dummy variables for this to work")}},
         Example::scatter},
        {"Transformations",
         {{button("shape", "Enter a shape"), say("To enter a polygon just press this button")},
          {say("Then click on the screen where you want your vertices to be.")},
          {button("rotate", "Rotate"), button("reflect", "Reflect"), button("enlarge", "Enlarge"),
           button("stretch", "Stretch"), button("shear", "Shear"),
           say("The buttons on the transformation window allow you to do whatever transformation you want")},
          {say("Invariant points and invariant lines are defined just by clicking on the screen")},
          {say("The scale factor is changed by dragging the trackbar in the transformation window")},
          {button("select", "Select mode"),
           say("To select or unselect a polygon just click it with the left mouse button")}},
         Example::transformation},
        {"Variables",
         {{say("To enter a Cartesian equation you must use the"), key("x", "Cartesian equations"), say("and"), key("y", "Cartesian equations"),
           say("buttons to enter your variables")},
          {say("To enter Polar coordinates you need to use the"), key("R", "Polar coordinate radius (Shift r)"), say("and"),
           key("\u03b8", "Polar coordinate angle (Alt q)"), say("buttons to enter your variables")},
          {say("To enter a Parametric equation you need to use the"), key("t", "Parameter (t)"), say("button")},
          {say("For first oder D.E.s use the"), key("dy/dx", "For differential equations (Ctrl d)"), say("button")},
          {say("For second order D.E.s use the"), key("d\u00b2y", "Second order D.E.s (Ctrl e)"), say("button")},
          {say("Any other variables you enter will be regarded as dummy variables which can be used to view")},
          {say("families of curves")}},
         Example::none},
    };
    return all;
}

// Maps world coordinates -3 .. 3 by -2 .. 2 into the picture.
struct Frame {
    int width, height;
    // Example: in a 240 by 160 image, (0, 0) maps to (120, 80) and (3, 2) to (240, 0); y is
    // negated because image rows grow downwards.
    QPointF at(double x, double y) const { return {width / 2.0 + x * width / 6.0, height / 2.0 - y * height / 4.0}; }
};

void draw_axes(QPainter& p, const Frame& f)
{
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(f.at(-3, 0), f.at(3, 0));
    p.drawLine(f.at(0, -2), f.at(0, 2));
}

template <typename F>
QPainterPath curve(const Frame& f, F fn, double from = -3, double to = 3)
{
    // Samples fn at 121 evenly spaced x from from to to, both ends included, joined by straight
    // segments; the first sample starts the path.
    QPainterPath path;
    const int steps = 120;
    for (int i = 0; i <= steps; ++i) {
        const double x = from + (to - from) * i / steps;
        if (i == 0)
            path.moveTo(f.at(x, fn(x)));
        else
            path.lineTo(f.at(x, fn(x)));
    }
    return path;
}

QImage example_picture(Example example, int width, int height)
{
    // Every picture starts as a white image of the asked size, and each case paints its scene in
    // world coordinates through Frame.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Frame f{width, height};
    const auto parabola = [](double x) { return x * x / 2 - 1.5; };
    const auto line = [](double x) { return x / 2; };
    switch (example) {
    case Example::none:
        break;
    case Example::formula: {
        // y = (x + 1) / (x - 2): a fraction whose numerator is left with "jump over".
        QFont font("Liberation Serif");
        font.setPixelSize(22);
        font.setItalic(true);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRectF(10, height / 2.0 - 14, 50, 28), Qt::AlignVCenter, "y =");
        // Numerator and denominator sit centred in the same 110-pixel column, above and below the
        // fraction bar drawn at mid-height.
        p.drawText(QRectF(60, height / 2.0 - 40, 110, 28), Qt::AlignHCenter, "x + 1");
        p.drawLine(QPointF(64, height / 2.0), QPointF(166, height / 2.0));
        p.drawText(QRectF(60, height / 2.0 + 4, 110, 28), Qt::AlignHCenter, "x - 2");
        break;
    }
    case Example::solving: {
        draw_axes(p, f);
        p.setPen(QPen(Qt::blue, 2));
        p.drawPath(curve(f, parabola));
        p.setPen(QPen(Qt::red, 2));
        p.drawPath(curve(f, line));
        p.setPen(Qt::black);
        p.setBrush(Qt::black);
        // Where the line meets the parabola: x/2 = x²/2 - 1.5 gives x² - x - 3 = 0, so x = (1 ±
        // √13)/2, about -1.30 and 2.30, each marked with a dot on the line.
        for (double x : {(1 - std::sqrt(13.0)) / 2, (1 + std::sqrt(13.0)) / 2})
            p.drawEllipse(f.at(x, line(x)), 3, 3);
        break;
    }
    case Example::area: {
        draw_axes(p, f);
        const double a = (1 - std::sqrt(13.0)) / 2, b = (1 + std::sqrt(13.0)) / 2;
        // The region between the same crossings: along the line from a to b, then back along the
        // parabola from b to a, closed and filled before both curves are drawn so they stay on top
        // of the fill.
        QPainterPath closed = curve(f, line, a, b);
        for (int i = 120; i >= 0; --i) {
            const double x = a + (b - a) * i / 120;
            closed.lineTo(f.at(x, parabola(x)));
        }
        closed.closeSubpath();
        p.fillPath(closed, QColor(160, 255, 160));
        p.setPen(QPen(Qt::blue, 2));
        p.drawPath(curve(f, parabola));
        p.setPen(QPen(Qt::red, 2));
        p.drawPath(curve(f, line));
        break;
    }
    case Example::length: {
        draw_axes(p, f);
        p.setPen(QPen(Qt::blue, 2));
        // Two vertical blue lines at x = ±1.5 and the red chord of y = x/2 running between them.
        p.drawLine(f.at(-1.5, -2), f.at(-1.5, 2));
        p.drawLine(f.at(1.5, -2), f.at(1.5, 2));
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(f.at(-1.5, line(-1.5)), f.at(1.5, line(1.5)));
        break;
    }
    case Example::angle: {
        draw_axes(p, f);
        p.setPen(QPen(Qt::blue, 2));
        p.drawLine(f.at(-3, -1.5), f.at(3, 1.5));
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(f.at(-1, -2), f.at(1, 2));
        p.setPen(QPen(Qt::darkGreen, 1));
        const QPointF o = f.at(0, 0);
        // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock: this
        // arc of radius 25 pixels round the origin runs from 27 to 63 degrees.
        p.drawArc(QRectF(o.x() - 25, o.y() - 25, 50, 50), 27 * 16, 36 * 16);
        break;
    }
    case Example::scatter: {
        draw_axes(p, f);
        p.setPen(Qt::black);
        const double xs[] = {-2.5, -1.7, -0.8, 0.2, 1.1, 1.9, 2.6};
        const double dy[] = {0.2, -0.15, 0.1, -0.2, 0.15, -0.1, 0.05};
        for (int i = 0; i < 7; ++i) {
            // Points scattered about y = 1.2 · x/2 by the small offsets in dy, each drawn as a
            // cross 7 pixels wide, under the red line they were scattered about.
            const QPointF c = f.at(xs[i], line(xs[i]) * 1.2 + dy[i]);
            p.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
            p.drawLine(c + QPointF(0, -3), c + QPointF(0, 3));
        }
        p.setPen(QPen(Qt::red, 1));
        p.drawPath(curve(f, [&](double x) { return line(x) * 1.2; }));
        break;
    }
    case Example::transformation: {
        draw_axes(p, f);
        const QPointF object[] = {f.at(0.5, 0.5), f.at(2, 0.5), f.at(0.5, 1.6)};
        // The same triangle with each x negated, its reflection in the y axis.
        const QPointF image_[] = {f.at(-0.5, 0.5), f.at(-2, 0.5), f.at(-0.5, 1.6)};
        p.setPen(QPen(Qt::blue, 2));
        p.drawPolygon(object, 3);
        p.setPen(QPen(Qt::red, 2));
        p.drawPolygon(image_, 3);
        break;
    }
    }
    return image;
}

// A text piece of a line: on one line as wide as its text while the line
// has room, wrapped under itself where it has not.
class LineText : public QLabel {
public:
    explicit LineText(const QString& text, QWidget* parent) : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }

    QSize sizeHint() const override
    {
        // The whole text on one line, plus one pixel, with the height that width needs; as word
        // wrap is on, a narrower width from the layout wraps it instead.
        const int width = fontMetrics().horizontalAdvance(text()) + 1;
        return {width, heightForWidth(width)};
    }
};

QWidget* make_page(const Page& page)
{
    // Every row, label and button is a child of the page widget, so whoever takes the returned
    // widget takes them all with it.
    auto* widget = new QWidget;
    widget->setObjectName(page.title);
    auto* rows = new QVBoxLayout(widget);
    rows->setSpacing(2);
    for (const std::vector<Piece>& pieces : page.lines) {
        auto* row = new QWidget(widget);
        row->setObjectName("line");
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        for (const Piece& piece : pieces) {
            if (piece.kind == Piece::text) {
                layout->addWidget(new LineText(QString::fromUtf8(piece.face), row));
            } else {
                // A picture of the button; it does nothing.
                auto* b = new QToolButton(row);
                if (piece.kind == Piece::picture) {
                    b->setIcon(resources::button_picture(piece.face));
                    b->setIconSize(resources::button_picture_size);
                } else {
                    b->setText(QString::fromUtf8(piece.face));
                }
                b->setToolTip(piece.hint);
                // Keeps the picture buttons out of keyboard focus, and the fixed height keeps icon
                // and glyph buttons the same height.
                b->setFocusPolicy(Qt::NoFocus);
                b->setFixedHeight(24);
                layout->addWidget(b);
            }
        }
        // The stretch after each row packs its pieces to the left instead of spreading them across
        // the width.
        layout->addStretch();
        rows->addWidget(row);
    }
    if (page.example != Example::none) {
        auto* picture = new QLabel(widget);
        picture->setObjectName("example");
        picture->setPixmap(QPixmap::fromImage(
            example_picture(page.example, Tquickhelp::picture_width, Tquickhelp::picture_height)));
        rows->addWidget(picture);
    }
    // The final stretch holds the rows and picture at the top of the tab.
    rows->addStretch();
    return widget;
}

} // namespace

Tquickhelp::Tquickhelp(QWidget* parent) : QWidget(parent)
{
    setObjectName("quickhelp");
    setWindowTitle("Quick Help");

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // Fixed geometry in a designed_width by designed_height window: the tabs are inset 4 pixels
    // and leave 48 at the bottom, where OK, 84 by 28, sits centred 38 pixels above the bottom
    // edge.
    PageControl1->setGeometry(4, 4, designed_width - 8, designed_height - 48);
    for (const Page& page : pages())
        PageControl1->addTab(make_page(page), page.title);

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(designed_width / 2 - 42, designed_height - 38, 84, 28);
    // Clicking OK ends the window's modal run with mrOk through the platform dialog helper.
    connect(OKButton, &QPushButton::clicked, this, [this] { platform::end_modal(*this, platform::mrOk); });

    resize(designed_width, designed_height);
}
