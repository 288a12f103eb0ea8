/*
 * Provides the text-box editor window, built from controls at fixed positions. It is opened
 * modally, either for a new box or on an existing one, and keeps a working style that its spin
 * edits, check boxes, font list and colour grids update. The memo's font and palette mirror that
 * style. Each time the editor is shown, FormShow loads the style from the edited box (or the
 * defaults), clamps it and pushes it into the controls. The buttons then create one box, create
 * one box per memo line, replace the edited box's lines and style, delete that box, or simply
 * close; each one ends by closing the editor. Access goes through edited(), which gives no box
 * once the edited one is no longer in the main window's textboxes.
 */
#include "tools/textbox_editor.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "mathlib/colours.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "platform/colour_grid.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "plotwindow/papercanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStringList>

namespace {

// Converts a platform colour value to a QColor through its red, green and blue parts; colour_of
// below converts back.
QColor qcolour(int colour) { return QColor(red_of(colour), green_of(colour), blue_of(colour)); }

int colour_of(const QColor& c) { return rgb_of(c.red(), c.green(), c.blue()); }

} // namespace

Ttextbox::Ttextbox(QWidget* parent) : QWidget(parent)
{
    setObjectName("textbox");
    setWindowTitle("textbox");

    const auto button = [this](QPushButton*& b, const char* name, const char* text, QRect at) {
        b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(at);
    };
    button(BitBtn1, "BitBtn1", "New Box", QRect(4, 4, 84, 26));
    button(Multiple_Boxes_btn, "Multiple_Boxes_btn", "Multiple Boxes", QRect(92, 4, 104, 26));
    button(BitBtn2, "BitBtn2", "Replace Old Box", QRect(200, 4, 116, 26));
    button(BitBtn4, "BitBtn4", "Delete", QRect(320, 4, 70, 26));
    button(BitBtn3, "BitBtn3", "Cancel", QRect(394, 4, 70, 26));

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    // The item order matches the indices of Tbox_textbox::font_name, so a combo index can be used
    // directly as a style font index.
    ComboBox1->addItems({"New Times Roman", "Arial", "Comic"});
    ComboBox1->setGeometry(4, 36, 140, 24);
    const auto check = [this](QCheckBox*& c, const char* name, const char* text, int left) {
        c = new QCheckBox(text, this);
        c->setObjectName(name);
        c->setGeometry(left, 36, 84, 24);
    };
    check(CheckBox1, "CheckBox1", "Bold", 150);
    check(CheckBox2, "CheckBox2", "Italic", 236);
    check(CheckBox3, "CheckBox3", "Underline", 322);

    const auto spin = [this](QSpinBox*& s, const char* name, const char* caption, int min, int max, QRect at) {
        auto* label = new QLabel(caption, this);
        // Only the rectangle's corner is used: the caption sits 2 pixels lower and the spin box 78
        // pixels to its right.
        label->setGeometry(at.left(), at.top() + 2, 76, 20);
        s = new QSpinBox(this);
        s->setObjectName(name);
        s->setRange(min, max);
        s->setGeometry(at.left() + 78, at.top(), 58, 24);
        s->setToolTip(caption);
    };
    // The spin ranges are the style's editor ranges, so any value a spin edit produces already
    // lies in range.
    spin(SpinEdit1, "SpinEdit1", "font height", Ttextbox_style::font_height_min, Ttextbox_style::font_height_max,
         QRect(4, 66, 0, 0));
    spin(SpinEdit2, "SpinEdit2", "frame width", Ttextbox_style::frame_width_min, Ttextbox_style::frame_width_max,
         QRect(150, 66, 0, 0));
    spin(SpinEdit3, "SpinEdit3", "side margin", 0, Ttextbox_style::margin_max, QRect(4, 96, 0, 0));
    spin(SpinEdit4, "SpinEdit4", "top margin", 0, Ttextbox_style::margin_max, QRect(150, 96, 0, 0));

    ColorGrid1 = new platform::ColourGrid(this);
    ColorGrid1->setObjectName("ColorGrid1");
    ColorGrid1->setGeometry(296, 64, 80, 58);
    ColorGrid1->setToolTip("Text (left click) and background (right click)");
    ColorGrid2 = new platform::ColourGrid(this);
    ColorGrid2->setObjectName("ColorGrid2");
    ColorGrid2->setGeometry(384, 64, 80, 58);
    // The second grid sets only the frame colour, so its background choice is turned off.
    ColorGrid2->set_background_enabled(false);
    ColorGrid2->setToolTip("Frame");

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The memo starts in font 0 at the default height, as a new box would.
    memo_font_.name = Tbox_textbox::font_name(0);
    memo_font_.height = Ttextbox_style{}.font_height;
    Memo1->setFont(platform::qfont(memo_font_));

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Multiple_Boxes_btn, &QPushButton::clicked, this, [this] { Multiple_Boxes_btnClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // Both signals of the first grid lead to one handler: its flag selects the text colour
    // (foreground) or the background colour.
    connect(ColorGrid1, &platform::ColourGrid::foreground_changed, this, [this] { ColorGrid1Change(true); });
    connect(ColorGrid1, &platform::ColourGrid::background_changed, this, [this] { ColorGrid1Change(false); });
    connect(ColorGrid2, &platform::ColourGrid::foreground_changed, this, [this] { ColorGrid2Change(); });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this] { SpinEdit2Change(); });
    connect(SpinEdit3, &QSpinBox::valueChanged, this, [this] { SpinEdit3Change(); });
    connect(SpinEdit4, &QSpinBox::valueChanged, this, [this] { SpinEdit4Change(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox3Click(); });

    // The memo's size depends on the window's size, so FormResize runs once after the first
    // resize.
    resize(designed_width, designed_height);
    FormResize();
}

// ---- opening -----------------------------------------------------------------------

int Ttextbox::open_new(TForm2& form)
{
    // The editor is placed 30 pixels right of and below the main window's frame corner. Replace
    // and Delete are disabled, and edited_box is cleared before show_modal, so FormShow starts the
    // style from the defaults.
    form_ = &form;
    move(form.frameGeometry().topLeft() + QPoint(30, 30));
    Memo1->clear();
    BitBtn2->setEnabled(false);
    BitBtn4->setEnabled(false);
    edited_box = nullptr;
    return platform::show_modal(*this);
}

int Ttextbox::open_on(TForm2& form, Tbox_textbox& box)
{
    form_ = &form;
    // The memo is filled before the modal show. FormShow then takes the style from this box, and
    // Replace and Delete are enabled. Unlike open_new, the editor's position is not changed.
    set_memo_lines(box.lines);
    edited_box = &box;
    BitBtn2->setEnabled(true);
    BitBtn4->setEnabled(true);
    return platform::show_modal(*this);
}

TForm2& Ttextbox::main_form() const
{
    // The window given at opening takes precedence over the global Form2. With neither, the call
    // throws, so no button handler can act on a null window.
    TForm2* form = form_ ? form_ : Form2;
    if (!form)
        throw ERangeError("The text-box editor has no main window");
    return *form;
}

Tbox_textbox* Ttextbox::edited() const
{
    if (!edited_box)
        return nullptr;
    // A box freed after the editor was opened is no longer in textboxes. Such a box yields
    // nullptr, and Replace and Delete then leave it alone.
    return main_form().textboxes.index_of_item(edited_box) >= 0 ? edited_box : nullptr;
}

void Ttextbox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void Ttextbox::FormShow()
{
    try {
        const Tbox_textbox* box = edited();
        // Both a stored box's style and the defaults pass through limit_to_editor_ranges before
        // any control sees them.
        style = box ? box->style() : Ttextbox_style{};
        style.limit_to_editor_ranges();
        // The spin edits and check boxes run their events: the working style
        // takes their ranges. The grids and the combo box only show the
        // style, so a colour outside the grid and the font index stay.
        const Ttextbox_style shown = style;
        const auto set_spin = [](QSpinBox* spin, int value) {
            // Signals are blocked while the value is set, so each change handler runs exactly
            // once, through the explicit call that follows.
            const QSignalBlocker quiet(spin);
            spin->setValue(value);
        };
        const auto set_check = [](QCheckBox* check, bool value) {
            const QSignalBlocker quiet(check);
            check->setChecked(value);
        };
        set_spin(SpinEdit1, shown.font_height);
        SpinEdit1Change();
        ColorGrid1->set_foreground_index(index_of_colour(shown.text_colour));
        ColorGrid1->set_background_index(index_of_colour(shown.back_colour));
        {
            const QSignalBlocker quiet(ComboBox1);
            // An index the list does not hold shows no selection (-1). ComboBox1Change does not
            // run here, so style.font_index keeps the stored value.
            ComboBox1->setCurrentIndex(shown.font_index >= 0 && shown.font_index < ComboBox1->count()
                                           ? shown.font_index
                                           : -1);
        }
        ColorGrid2->set_foreground_index(index_of_colour(shown.frame_colour));
        set_spin(SpinEdit2, shown.frame_width);
        SpinEdit2Change();
        set_spin(SpinEdit3, shown.margin_x);
        SpinEdit3Change();
        set_spin(SpinEdit4, shown.margin_y);
        SpinEdit4Change();
        set_check(CheckBox1, shown.bold);
        set_check(CheckBox2, shown.italic);
        set_check(CheckBox3, shown.underline);
        form_update_font();
        show_memo_style();
    } catch (const EFatalError&) {
        throw;
    } catch (...) {
        style.font_height = Ttextbox_style{}.font_height;
    }
    // The memo takes the focus whether or not the setup succeeded.
    Memo1->setFocus();
}

// ---- the memo ------------------------------------------------------------------------

std::vector<std::string> Ttextbox::memo_lines() const
{
    const QString text = Memo1->toPlainText();
    std::vector<std::string> lines;
    if (text.isEmpty())
        return lines;
    // A single trailing newline adds no line: "a\nb\n" gives "a" and "b". A lone "\n" gives one
    // empty line, and empty text gives no lines.
    QStringList parts = text.split(QLatin1Char('\n'));
    if (parts.size() > 1 && parts.back().isEmpty())
        parts.removeLast();
    lines.reserve(std::size_t(parts.size()));
    for (const QString& part : parts)
        lines.push_back(part.toStdString());
    return lines;
}

void Ttextbox::set_memo_lines(const std::vector<std::string>& lines)
{
    QStringList parts;
    for (const std::string& line : lines)
        parts << QString::fromStdString(line);
    // Joins the lines with newlines, the inverse of memo_lines for lines that hold no newline
    // themselves.
    Memo1->setPlainText(parts.join(QLatin1Char('\n')));
}

platform::Colour Ttextbox::memo_text_colour() const { return colour_of(Memo1->palette().color(QPalette::Text)); }

platform::Colour Ttextbox::memo_back_colour() const { return colour_of(Memo1->palette().color(QPalette::Base)); }

void Ttextbox::show_memo_style()
{
    QPalette palette = Memo1->palette();
    // The memo shows the text and background colours chosen for the box.
    palette.setColor(QPalette::Text, qcolour(style.text_colour));
    palette.setColor(QPalette::Base, qcolour(style.back_colour));
    Memo1->setPalette(palette);
    memo_font_.colour = style.text_colour;
    Memo1->setFont(platform::qfont(memo_font_));
}

void Ttextbox::form_update_font()
{
    // Reads the check boxes rather than the style. Their click handlers set the style first, so
    // the two agree.
    unsigned font_style = 0;
    if (CheckBox1->isChecked())
        font_style |= platform::fsBold;
    if (CheckBox2->isChecked())
        font_style |= platform::fsItalic;
    if (CheckBox3->isChecked())
        font_style |= platform::fsUnderline;
    memo_font_.style = font_style;
    Memo1->setFont(platform::qfont(memo_font_));
}

void Ttextbox::FormResize()
{
    // The memo fills the window less fixed allowances, and a window smaller than these gives size
    // 0 rather than a negative size.
    Memo1->setGeometry(memo_left, memo_top, std::max(0, width() - memo_width_allowance),
                       std::max(0, height() - memo_height_allowance));
}

void Ttextbox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

// ---- the style's controls -------------------------------------------------------------

void Ttextbox::ColorGrid1Change(bool foreground)
{
    if (foreground)
        style.text_colour = ColorGrid1->foreground_colour();
    else
        style.back_colour = ColorGrid1->background_colour();
    show_memo_style();
}

// The frame colour has no effect on the memo, so nothing is redrawn.
void Ttextbox::ColorGrid2Change() { style.frame_colour = ColorGrid2->foreground_colour(); }

void Ttextbox::SpinEdit1Change()
{
    style.font_height = SpinEdit1->value();
    memo_font_.height = style.font_height;
    Memo1->setFont(platform::qfont(memo_font_));
}

void Ttextbox::SpinEdit2Change() { style.frame_width = SpinEdit2->value(); }

void Ttextbox::SpinEdit3Change() { style.margin_x = SpinEdit3->value(); }

void Ttextbox::SpinEdit4Change() { style.margin_y = SpinEdit4->value(); }

void Ttextbox::ComboBox1Change()
{
    // The activated signal fires only for a user's pick, so the index here is one of the three
    // font entries.
    style.font_index = ComboBox1->currentIndex();
    memo_font_.name = Tbox_textbox::font_name(style.font_index);
    Memo1->setFont(platform::qfont(memo_font_));
}

void Ttextbox::CheckBox1Click()
{
    style.bold = CheckBox1->isChecked();
    form_update_font();
}

void Ttextbox::CheckBox2Click()
{
    style.italic = CheckBox2->isChecked();
    form_update_font();
}

void Ttextbox::CheckBox3Click()
{
    style.underline = CheckBox3->isChecked();
    form_update_font();
}

// ---- the buttons ----------------------------------------------------------------------

void Ttextbox::close_editor()
{
    // Outside a modal run end_modal fails, and the editor is then just hidden.
    if (!platform::end_modal(*this, platform::mrOk))
        hide();
}

void Ttextbox::BitBtn1Click()
{
    TForm2& form = main_form();
    // The box goes at the fixed new-box place in the working style, takes the window's next tag
    // and is drawn straight onto the screen canvas.
    Tbox_textbox& box =
        Tbox_textbox::Create(form.textboxes, new_box_left, new_box_top, memo_lines(), style, form, form.next_tag);
    box.draw(*form.screen_canvas);
    close_editor();
}

void Ttextbox::Multiple_Boxes_btnClick()
{
    TForm2& form = main_form();
    // Each memo line becomes its own box at the same place, with its own tag. An empty memo
    // creates no box.
    for (const std::string& line : memo_lines()) {
        Tbox_textbox& box =
            Tbox_textbox::Create(form.textboxes, new_box_left, new_box_top, {line}, style, form, form.next_tag);
        box.draw(*form.screen_canvas);
    }
    close_editor();
}

namespace {

// The box's rectangle grown by its frame width, as a drop repaints it.
QRect repaint_area(const Tbox_textbox& box)
{
    // The rectangle is grown by the frame width on every side. A box at (100, 50), 40 x 20, with
    // frame 2 gives (96, 46), 50 x 30.
    const int f = box.frame_width;
    return QRect(box.box.left - 2 * f, box.box.top - 2 * f, box.box.width + 5 * f, box.box.height + 5 * f);
}

} // namespace

void Ttextbox::BitBtn2Click()
{
    TForm2& form = main_form();
    if (Tbox_textbox* box = edited()) {
        // The area is taken before the box changes, because draw resizes the box to its new lines.
        // The old area is refreshed first, then the box is drawn over it with its new size.
        const QRect old = repaint_area(*box);
        box->lines = memo_lines();
        box->style() = style;
        form.refresh_box(old.left(), old.top(), old.width(), old.height());
        box->draw(*form.screen_canvas);
    }
    close_editor();
}

void Ttextbox::BitBtn4Click()
{
    TForm2& form = main_form();
    if (Tbox_textbox* box = edited()) {
        const QRect old = repaint_area(*box);
        // Freed before the repaint, which would draw it again.
        form.textboxes.free(*box);
        form.refresh_box(old.left(), old.top(), old.width(), old.height());
    }
    // Cleared whether or not the box was still present, so a later open_new or open_on starts
    // without a stale pointer.
    edited_box = nullptr;
    close_editor();
}

// Cancel closes the editor without changing any box.
void Ttextbox::BitBtn3Click() { close_editor(); }

// ---- the main window's command -----------------------------------------------------------

void TForm2::SpeedButton20Click()
{
    // The green mark is rubbed out before the editor opens.
    if (green_shown)
        rubout_green();
    guarded(
        167, QStringLiteral("-"), QStringLiteral("Error occured setting up text box"),
        [this] {
            // A missing editor raises an error inside guarded under error number 167. The second
            // action resets the arrow cursor.
            if (!textbox)
                throw ERangeError("The text-box editor is missing");
            textbox->open_new(*this);
        },
        [this] { reset_arrow(); });
}
