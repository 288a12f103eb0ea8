/*
 * Builds and runs the transformation tool window: a row of mode buttons above panels that share
 * one place, which are swapped by hiding and showing them and resizing the window's height. The
 * panels are the slider with its limits and value box, the 2x2 matrix with apply and inverse, the
 * translation vector, and the colour and pen-width panel. Each command reaches the main window
 * through Form2: it sets the transform kind, tool mode and status text, or it moves, deletes or
 * recolours the selected edges in form.tangents. Control changes made by the program run inside
 * quiet_change so the slider and limit handlers skip them. Commands that transform keep a
 * Tentry_end alive for their whole body, and their work runs under guarded with a box number and a
 * message.
 */
#include "shapes/transformation_window.h"

#include "app/main_window.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "mathlib/maths95.h"
#include "mathlib/number_format.h"
#include "platform/colour_grid.h"
#include "plotwindow/papercanvas.h"
#include "resources/button_pictures.h"
#include "shapes/transformations.h"
#include "shapes/wire.h"
#include "tools/area_tool.h"
#include "tools/tangent.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Significant digits used whenever a slider value is written into Edit1 through format_general_qs.
constexpr int value_precision = 6;
// Slider positions run from 0 to slider_steps; slider_value and place_value map them linearly onto
// the spin-box limits, so each step is a hundredth of the range.
constexpr int slider_steps = 100;
// A determinant this small leaves the inverse as the identity.
constexpr extended singular_determinant = 1e-30L;
// Checked in Button1Click: a pen width outside these bounds throws EConvertError before any edge
// is changed.
constexpr int min_pen_width = 1, max_pen_width = 50;
// The pen-width grid starts at green.
constexpr int initial_colour_index = 2;
// The tool mode of shape entry and of select mode.
constexpr int entry_mode = 15;

// The second argument of every guarded and information_box call in this file.
const QString dash = QStringLiteral("-");

// A large bracket drawn beside a column of boxes.
class Bracket : public QWidget {
public:
    // When opening is true, the spine is drawn on the left with the arms pointing right; when
    // false, the shape is mirrored.
    Bracket(QWidget* parent, bool opening) : QWidget(parent), opening_(opening) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 2));
        const int w = width() - 2, h = height() - 2;
        // Example: for a width of 10, w is 8. An opening bracket has its spine at x 2 with arms
        // reaching to 8, and a closing one has its spine at 8 with arms back to 2.
        const int spine = opening_ ? 2 : w, tip = opening_ ? w : 2;
        painter.drawLine(spine, 1, spine, h);
        painter.drawLine(spine, 1, tip, 1);
        painter.drawLine(spine, h, tip, h);
    }

private:
    bool opening_;
};

// Rounded to the nearest whole number with halves to even, inside the
// limits' range.
int whole_limit(extended v)
{
    // Values at or beyond plus or minus limit_bound are clamped first, which also keeps the cast
    // to int in range.
    const extended bound = TForm12::limit_bound;
    if (v <= -bound)
        return -TForm12::limit_bound;
    if (v >= bound)
        return TForm12::limit_bound;
    const extended down = std::floor(v);
    const extended rest = v - down;
    extended r = down;
    // Examples: 2.5 has down 2 and rest 0.5; 2 is even, so it stays 2. 3.5 becomes 4. For -0.5,
    // down is -1 and fmod(-1, 2) is -1, which is nonzero, so the result is 0.
    if (rest > 0.5L || (rest == 0.5L && std::fmod(down, extended{2}) != 0))
        r = down + 1;
    return static_cast<int>(r);
}

// The real in an edit box, in the user's locale; EConvertError otherwise.
extended entry(const QLineEdit* edit) { return edit_to_real(edit->text()); }

// Shape entry ends before a set-up that makes images: setup_one_wire makes
// each image the shape being entered, so that further vertex clicks would
// add edges without a base to it. Left in place for the scope of a command.
class Tentry_end {
public:
    // ended_ is fixed at construction, so only a window that is in entry mode at that moment is
    // touched. The destructor clears current_wire again after the command's set-up, so an image
    // made meanwhile is not left as the wire being entered.
    explicit Tentry_end(TForm2& form) : form_(form), ended_(form.tool_mode == entry_mode)
    {
        if (ended_) {
            form_.current_wire = nullptr;
            form_.reset_arrow();
        }
    }
    ~Tentry_end()
    {
        if (ended_)
            form_.current_wire = nullptr;
    }
    Tentry_end(const Tentry_end&) = delete;
    Tentry_end& operator=(const Tentry_end&) = delete;

private:
    TForm2& form_;
    bool ended_;
};

} // namespace

// Places every control at fixed pixel positions within designed_width and connects the signals. It
// ends with FormCreate, which hides every panel but the slider panel.
TForm12::TForm12(QWidget* parent) : QWidget(parent)
{
    setObjectName("Form12");
    setWindowTitle("Transformation");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);

    // left advances by 23 for each button, so the buttons sit edge to edge; the extra 6 after the
    // seventh separates the mode buttons from the three command buttons.
    int left = 2;
    const auto button = [this, &left](QToolButton*& b, const char* name, const char* picture, const char* hint,
                                      bool mode) {
        b = new QToolButton(this);
        b->setObjectName(name);
        b->setIcon(resources::button_picture(picture));
        b->setIconSize(resources::button_picture_size);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        // Only the seven mode buttons are checkable; the delete and colour buttons act once per
        // click.
        b->setCheckable(mode);
        b->setGeometry(left, 2, 23, 24);
        left += 23;
    };
    button(SpeedButton1, "SpeedButton1", "rotate", "Rotate", true);
    button(SpeedButton2, "SpeedButton2", "reflect", "Reflect", true);
    button(SpeedButton3, "SpeedButton3", "enlarge", "Enlarge", true);
    button(SpeedButton4, "SpeedButton4", "stretch", "Stretch", true);
    button(SpeedButton5, "SpeedButton5", "shear", "Shear", true);
    button(SpeedButton6, "SpeedButton6", "matrix", "Matrix", true);
    button(SpeedButton7, "SpeedButton7", "translate", "Translate", true);
    left += 6;
    button(SpeedButton10, "SpeedButton10", "delete_selected_shapes", "Delete selected shapes", false);
    button(SpeedButton12, "SpeedButton12", "delete_unselected_shapes", "Delete unselected shapes", false);
    button(SpeedButton11, "SpeedButton11", "shape_colours", "Change shape colours", false);

    // One group: at most one mode button down, and a down button comes up
    // when clicked again.
    QToolButton* const modes[] = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,
                                  SpeedButton5, SpeedButton6, SpeedButton7};
    // Paired by index with modes, so clicking modes[i] runs mode_handlers[i].
    void (TForm12::*const mode_handlers[])() = {&TForm12::SpeedButton1Click, &TForm12::SpeedButton2Click,
                                                &TForm12::SpeedButton3Click, &TForm12::SpeedButton4Click,
                                                &TForm12::SpeedButton5Click, &TForm12::SpeedButton6Click,
                                                &TForm12::SpeedButton7Click};
    for (int i = 0; i < 7; ++i) {
        QToolButton* b = modes[i];
        const auto handler = mode_handlers[i];
        // down is the button's new checked state. Clearing the others with setChecked does not
        // emit their clicked signal, so their handlers do not run. The handler runs whether the
        // button went down or came up.
        connect(b, &QToolButton::clicked, this, [this, b, handler](bool down) {
            if (down) {
                for (QToolButton* other : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5,
                                           SpeedButton6, SpeedButton7})
                    if (other != b)
                        other->setChecked(false);
            }
            (this->*handler)();
        });
    }
    connect(SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });
    connect(SpeedButton12, &QToolButton::clicked, this, [this] { SpeedButton12Click(); });
    connect(SpeedButton11, &QToolButton::clicked, this, [this] { SpeedButton11Click(); });

    const auto panel = [this](QFrame*& p, const char* name, QRect at) {
        p = new QFrame(this);
        p->setObjectName(name);
        p->setFrameStyle(QFrame::Panel | QFrame::Raised);
        p->setGeometry(at);
    };
    const auto edit = [](QLineEdit*& e, QWidget* parent, const char* name, const char* text, QRect at) {
        e = new QLineEdit(QString::fromLatin1(text), parent);
        e->setObjectName(name);
        e->setGeometry(at);
    };
    const auto label = [](QWidget* parent, const char* text, QRect at) {
        auto* l = new QLabel(QString::fromLatin1(text), parent);
        l->setGeometry(at);
        return l;
    };

    // The slider panel.
    panel(Panel3, "Panel3", QRect(0, 28, designed_width, 72));
    Panel3->setToolTip("Transformation panel");
    TrackBar1 = new QSlider(Qt::Horizontal, Panel3);
    TrackBar1->setObjectName("TrackBar1");
    TrackBar1->setRange(0, slider_steps);
    TrackBar1->setTickInterval(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setGeometry(4, 2, designed_width - 8, 24);
    Label1 = label(Panel3, "Minimum", QRect(4, 28, 60, 14));
    Label1->setObjectName("Label1");
    Label2 = label(Panel3, "Maximum", QRect(176, 28, 60, 14));
    Label2->setObjectName("Label2");
    const auto spin = [this](QSpinBox*& s, const char* name, const char* hint, int min, int max, int value,
                             QRect at) {
        s = new QSpinBox(Panel3);
        s->setObjectName(name);
        s->setToolTip(hint);
        s->setRange(min, max);
        s->setValue(value);
        // The change counts when the user has finished typing.
        s->setKeyboardTracking(false);
        s->setGeometry(at);
    };
    // The minimum can reach at most limit_bound - 1 and the maximum at least -limit_bound + 1, so
    // limit_changed can always set the other box one step past it. They start at -250 and 250, the
    // rotate preset.
    spin(SpinEdit1, "SpinEdit1", "Minimum", -limit_bound, limit_bound - 1, -250, QRect(4, 44, 62, 22));
    spin(SpinEdit2, "SpinEdit2", "Maximum", -limit_bound + 1, limit_bound, 250, QRect(174, 44, 62, 22));
    edit(Edit1, Panel3, "Edit1", "0", QRect(72, 44, 70, 22));
    Edit1->setToolTip("Current value");
    SpeedButton13 = new QToolButton(Panel3);
    SpeedButton13->setObjectName("SpeedButton13");
    SpeedButton13->setIcon(resources::button_picture("enter_value"));
    SpeedButton13->setIconSize(resources::button_picture_size);
    SpeedButton13->setToolTip("Enter value");
    SpeedButton13->setGeometry(144, 44, 24, 22);
    // valueChanged also fires for changes made by the program, which is why those changes are
    // wrapped in quiet_change and the handlers check suppress_change.
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this] { SpinEdit2Change(); });
    connect(SpeedButton13, &QToolButton::clicked, this, [this] { SpeedButton13Click(); });
    // Pressing Return in Edit1 does the same as the enter-value button.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { SpeedButton13Click(); });

    // The matrix between brackets, in the slider panel's place, and its
    // two buttons below.
    panel(Panel1, "Panel1", QRect(0, 28, designed_width, 66));
    (new Bracket(Panel1, true))->setGeometry(60, 6, 10, 54);
    // The matrix boxes start at the identity: Edit2 and Edit3 are the top row (a, b), Edit4 and
    // Edit5 the bottom row (c, d), as apply_matrix reads them.
    edit(Edit2, Panel1, "Edit2", "1", QRect(74, 8, 44, 22));
    edit(Edit3, Panel1, "Edit3", "0", QRect(122, 8, 44, 22));
    edit(Edit4, Panel1, "Edit4", "0", QRect(74, 36, 44, 22));
    edit(Edit5, Panel1, "Edit5", "1", QRect(122, 36, 44, 22));
    (new Bracket(Panel1, false))->setGeometry(170, 6, 10, 54);
    // Panel4 sits at y 96, under the matrix panel; matrix_height leaves room for both.
    panel(Panel4, "Panel4", QRect(0, 96, designed_width, 32));
    SpeedButton9 = new QToolButton(Panel4);
    SpeedButton9->setObjectName("SpeedButton9");
    SpeedButton9->setText("Apply");
    SpeedButton9->setIcon(resources::button_picture("matrix_apply"));
    SpeedButton9->setIconSize(resources::button_picture_size);
    SpeedButton9->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton9->setToolTip("Apply the matrix");
    SpeedButton9->setGeometry(40, 4, 76, 24);
    SpeedButton8 = new QToolButton(Panel4);
    SpeedButton8->setObjectName("SpeedButton8");
    SpeedButton8->setText("Inverse");
    SpeedButton8->setIcon(resources::button_picture("matrix_inverse"));
    SpeedButton8->setIconSize(resources::button_picture_size);
    SpeedButton8->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton8->setToolTip("Apply the inverse matrix");
    SpeedButton8->setGeometry(124, 4, 76, 24);
    connect(SpeedButton9, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });

    // The translation vector under the slider panel.
    panel(Panel2, "Panel2", QRect(0, 102, designed_width, 66));
    label(Panel2, "Vector", QRect(8, 24, 48, 16));
    (new Bracket(Panel2, true))->setGeometry(86, 6, 10, 54);
    // The two components of the vector, both starting at 0; no handler in this file reads them.
    edit(Edit6, Panel2, "Edit6", "0", QRect(100, 8, 44, 22));
    edit(Edit7, Panel2, "Edit7", "0", QRect(100, 36, 44, 22));
    (new Bracket(Panel2, false))->setGeometry(148, 6, 10, 54);

    // Colour and pen width, in the slider panel's place.
    panel(Panel5, "Panel5", QRect(0, 28, designed_width, 137));
    label(Panel5, "Colour", QRect(8, 4, 60, 16));
    // Selecting a background colour is turned off; Button1Click reads only foreground_colour.
    ColorGrid1 = new platform::ColourGrid(Panel5);
    ColorGrid1->setObjectName("ColorGrid1");
    ColorGrid1->set_background_enabled(false);
    ColorGrid1->set_foreground_index(initial_colour_index);
    ColorGrid1->setGeometry(8, 22, 112, 108);
    label(Panel5, "Pen Width", QRect(132, 22, 80, 16));
    edit(Edit9, Panel5, "Edit9", "1", QRect(132, 40, 60, 22));
    Button1 = new QPushButton("Update", Panel5);
    Button1->setObjectName("Button1");
    Button1->setGeometry(132, 100, 80, 28);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    FormCreate();
}

// ---- window events -----------------------------------------------------------------

void TForm12::FormCreate()
{
    // Panel3 stays visible, and created_height fits it under the buttons.
    Panel1->hide();
    Panel2->hide();
    // Out of sight until their commands show them: they share the slider
    // panel's place.
    Panel4->hide();
    Panel5->hide();
    set_height(created_height);
}

// Each program-driven show opens the window with the slider panel hidden, at bare_height, until a
// mode sets it up.
void TForm12::FormShow() { rubout_panel3(); }

void TForm12::FormClose()
{
    // Form2 is the main window; every handler here checks for null or runs under a caller that
    // did.
    if (!Form2)
        return;
    Form2->rubout_markers();
    Form2->centre_shown = false;
    Form2->invariant_shown = false;
    Form2->reset_arrow();
}

// setChecked(false) emits no clicked signal, so no mode handler runs while the buttons are
// cleared.
void TForm12::end_setup()
{
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6,
                           SpeedButton7})
        b->setChecked(false);
    hide_tool_panels();
    TrackBar1->setEnabled(true);
    rubout_panel3();
}

void TForm12::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only show events raised by the program run FormShow; a spontaneous one from the window
    // system leaves the panels as they are.
    if (!event->spontaneous())
        FormShow();
}

void TForm12::closeEvent(QCloseEvent* event)
{
    // The main window's markers are cleaned up before the base handler processes the close.
    FormClose();
    QWidget::closeEvent(event);
}

// The width is always designed_width; only the height varies with the shown panels.
void TForm12::set_height(int height) { resize(designed_width, height); }

void TForm12::hide_tool_panels()
{
    // Panel3 is left alone; callers hide it separately when needed.
    Panel1->hide();
    Panel2->hide();
    Panel4->hide();
    Panel5->hide();
}

// ---- the slider ----------------------------------------------------------------------

void TForm12::show_panel3()
{
    // Panel2 is left as it is, because translation shows it together with the slider. The captions
    // are restored in case another command changed them.
    Panel1->hide();
    Panel4->hide();
    Panel5->hide();
    Label1->setText("Minimum");
    Label2->setText("Maximum");
    Panel3->show();
    set_height(slider_height);
}

void TForm12::rubout_panel3()
{
    Panel3->hide();
    set_height(bare_height);
}

void TForm12::quiet_change(const std::function<void()>& change)
{
    // The previous flag is restored rather than false, so nested calls, such as set_trackbar's
    // around place_value's, keep handlers muted until the outer call ends. On an exception it is
    // restored before rethrowing.
    const bool was = suppress_change;
    suppress_change = true;
    try {
        change();
    } catch (...) {
        suppress_change = was;
        throw;
    }
    suppress_change = was;
}

extended TForm12::slider_value(int position) const
{
    const extended min = SpinEdit1->value(), max = SpinEdit2->value();
    // Example: with limits -1 and 4, position 40 gives -1 + 40 * 5 / 100 = 1. That is why the
    // enlarge and stretch presets use position 40, and rotate and translate use 50 to get 0.
    return min + position * (max - min) / slider_steps;
}

void TForm12::place_value(extended v)
{
    const extended min = SpinEdit1->value(), max = SpinEdit2->value();
    // Cut off, and a value beyond the limits' range at the slider's end.
    const extended p = std::trunc((v - min) * slider_steps / (max - min));
    const int position = p <= 0 ? 0 : p >= slider_steps ? slider_steps : static_cast<int>(p);
    quiet_change([&] {
        TrackBar1->setValue(position);
        Edit1->setText(format_general_qs(v, value_precision));
    });
}

bool TForm12::set_trackbar(extended v)
{
    // Example: with limits -1 and 4 and v 7.3, the maximum becomes whole_limit(7.8) = 8, then the
    // position is trunc(8.3 * 100 / 9) = 92. The limits are widened inside quiet_change, so
    // limit_changed neither runs nor transforms.
    return guarded(515, dash, QStringLiteral("Error occured setting up trackbar"), [this, v] {
        quiet_change([&] {
            if (v < SpinEdit1->value())
                SpinEdit1->setValue(std::min(whole_limit(v - 0.5L), SpinEdit1->maximum()));
            if (v > SpinEdit2->value())
                SpinEdit2->setValue(std::max(whole_limit(v + 0.5L), SpinEdit2->minimum()));
        });
        place_value(v);
    });
}

void TForm12::reset_trackbar()
{
    // Rotation, shear and translation are reset to 0, enlargement and stretch to 1. With
    // reflection or matrix mode, or no mode button down, the slider is left unchanged.
    if (SpeedButton1->isChecked())
        set_trackbar(0);
    else if (SpeedButton3->isChecked() || SpeedButton4->isChecked())
        set_trackbar(1);
    else if (SpeedButton5->isChecked() || SpeedButton7->isChecked())
        set_trackbar(0);
}

void TForm12::set_preset(Tslider_preset preset)
{
    struct Settings {
        int minimum, maximum;
        const char* value; // nullptr: Edit1 unchanged
        int position;
    };
    // Zero-initialised, so a preset with no case sets both limits and the position to 0.
    Settings s{};
    switch (preset) {
    case Tslider_preset::rotate: s = {-250, 250, "0", 50}; break;
    case Tslider_preset::enlarge: s = {-1, 4, "1", 40}; break;
    case Tslider_preset::stretch: s = {-1, 4, nullptr, 40}; break;
    case Tslider_preset::shear: s = {-2, 3, "0", 40}; break;
    case Tslider_preset::translate: s = {-5, 5, nullptr, 50}; break;
    }
    quiet_change([&] {
        SpinEdit1->setValue(s.minimum);
        SpinEdit2->setValue(s.maximum);
        // A null value keeps the user's last entry for stretch and translate.
        if (s.value)
            Edit1->setText(QString::fromLatin1(s.value));
        TrackBar1->setEnabled(true);
        TrackBar1->setRange(0, slider_steps);
        TrackBar1->setTickInterval(1);
        TrackBar1->setValue(s.position);
    });
}

void TForm12::show_preset(Tslider_preset preset)
{
    show_panel3();
    set_preset(preset);
}

void TForm12::TrackBar1Change()
{
    // Moves made by the program arrive with suppress_change set and are dropped here, so only a
    // user's drag transforms.
    if (suppress_change || !Form2)
        return;
    guarded(507, dash, QStringLiteral("Error occured in transformation"), [this] {
        TForm2& form = *Form2;
        // The green path is erased and shape entry is ended before the new value is shown and
        // passed to update_transform.
        green_path::erase_shown(form);
        const Tentry_end entry_end(form);
        const extended x = slider_value(TrackBar1->value());
        Edit1->setText(format_general_qs(x, value_precision));
        form.update_transform(x);
    });
}

void TForm12::limit_changed(bool minimum_changed)
{
    TForm2& form = *Form2;
    green_path::erase_shown(form);
    const Tentry_end entry_end(form);
    quiet_change([&] {
        // Keeps the minimum strictly below the maximum by moving the box that was not edited.
        // Example: typing 300 as the minimum while the maximum is 250 sets the maximum to 301.
        if (SpinEdit1->value() >= SpinEdit2->value()) {
            if (minimum_changed)
                SpinEdit2->setValue(SpinEdit1->value() + 1);
            else
                SpinEdit1->setValue(SpinEdit2->value() - 1);
        }
    });
    const extended min = SpinEdit1->value(), max = SpinEdit2->value();
    // Throws EConvertError when Edit1 does not parse, and then no transform happens. Otherwise the
    // value is clamped into the new limits before it is placed and applied.
    extended v = entry(Edit1);
    v = v < min ? min : v > max ? max : v;
    place_value(v);
    form.update_transform(v);
}

void TForm12::SpinEdit1Change()
{
    if (suppress_change || !Form2)
        return;
    guarded(508, dash, QStringLiteral("Error occured changing limit values"), [this] { limit_changed(true); });
}

void TForm12::SpinEdit2Change()
{
    if (suppress_change || !Form2)
        return;
    guarded(509, dash, QStringLiteral("Error occured changing limit values"), [this] { limit_changed(false); });
}

void TForm12::SpeedButton13Click()
{
    if (!Form2)
        return;
    TForm2& form = *Form2;
    green_path::erase_shown(form);
    extended v = 0;
    // A value that does not parse shows box 516 and returns before Tentry_end exists, so shape
    // entry continues.
    if (!try_edit_to_real(Edit1->text(), v)) {
        information_box(516, dash, QStringLiteral("Invalid entry"));
        return;
    }
    const Tentry_end entry_end(form);
    // The result is ignored, so update_transform still runs if setting up the slider failed.
    set_trackbar(v);
    guarded(517, dash, QStringLiteral("Error occured updating polygons"), [&] { form.update_transform(v); });
}

// ---- mode buttons --------------------------------------------------------------------

void TForm12::setup_mode(int mode, int kind, const QString& status)
{
    // Shared by enlargement, stretch and shear. The slider stays hidden here; show_preset shows it
    // once the centre or line has been clicked.
    TForm2& form = *Form2;
    rubout_panel3();
    form.set_status_text(2, status);
    TrackBar1->setEnabled(true);
    hide_tool_panels();
    // The mode goes to set_cursor and the kind to transform_type; delete_empty_wires runs last,
    // after the new kind is set.
    form.set_cursor(mode);
    form.transform_type = kind;
    form.delete_empty_wires();
}

void TForm12::SpeedButton1Click()
{
    if (!Form2)
        return;
    // Rotation repeats setup_mode's steps inline, with mode 16 and kind 1.
    guarded(500, dash, QStringLiteral("Error occured setting up rotation"), [this] {
        Form2->rubout_markers();
        TForm2& form = *Form2;
        rubout_panel3();
        form.set_status_text(2, QStringLiteral("Click Centre of Rotation"));
        hide_tool_panels();
        form.set_cursor(16);
        form.transform_type = 1;
        form.delete_empty_wires();
    });
}

void TForm12::SpeedButton2Click()
{
    if (!Form2)
        return;
    guarded(501, dash, QStringLiteral("Error occured setting up reflection"), [this] {
        TForm2& form = *Form2;
        form.rubout_markers();
        rubout_panel3();
        // Reflection marks the wires as changed and calls check_base_wires before the invariant
        // line is chosen; it uses no slider.
        form.wires_changed = true;
        form.delete_empty_wires();
        form.check_base_wires();
        form.set_status_text(2, QStringLiteral("Click Invariant Line"));
        hide_tool_panels();
        form.set_cursor(17);
        form.transform_type = 2;
    });
}

void TForm12::SpeedButton3Click()
{
    if (!Form2)
        return;
    guarded(502, dash, QStringLiteral("Error occured setting up enlargement"), [this] {
        Form2->rubout_markers();
        setup_mode(18, 4, QStringLiteral("Click Centre of Enlargement"));
    });
}

void TForm12::SpeedButton4Click()
{
    if (!Form2)
        return;
    guarded(503, dash, QStringLiteral("Error occured setting up stretch"), [this] {
        Form2->rubout_markers();
        setup_mode(19, 5, QStringLiteral("Click Invariant Line"));
    });
}

void TForm12::SpeedButton5Click()
{
    if (!Form2)
        return;
    guarded(504, dash, QStringLiteral("Error occured setting up shear"), [this] {
        Form2->rubout_markers();
        setup_mode(20, 7, QStringLiteral("Click Invariant Line"));
    });
}

void TForm12::SpeedButton6Click()
{
    if (!Form2)
        return;
    guarded(505, dash, QStringLiteral("Error occured setting up matrix"), [this] {
        TForm2& form = *Form2;
        form.rubout_markers();
        green_path::erase_shown(form);
        const Tentry_end entry_end(form);
        form.transform_type = 9;
        // setup_new_wires runs after Tentry_end has ended shape entry, for the reason given at
        // that class.
        form.setup_new_wires();
        set_height(matrix_height);
        Panel3->hide();
        Panel2->hide();
        Panel5->hide();
        Panel1->show();
        Panel4->show();
        form.delete_empty_wires();
    });
}

void TForm12::SpeedButton7Click()
{
    if (!Form2)
        return;
    guarded(506, dash, QStringLiteral("Error occured setting up translation"), [this] {
        TForm2& form = *Form2;
        form.rubout_markers();
        green_path::erase_shown(form);
        const Tentry_end entry_end(form);
        TrackBar1->setEnabled(true);
        form.transform_type = 10;
        form.setup_new_wires();
        Panel1->hide();
        Panel4->hide();
        Panel5->hide();
        Label1->setText("Minimum");
        Label2->setText("Maximum");
        Panel2->show();
        Panel3->show();
        // The translate preset gives -5 to 5 at position 50, which is the value 0; Edit1 keeps its
        // text.
        set_preset(Tslider_preset::translate);
        set_height(matrix_height);
        form.delete_empty_wires();
    });
}

// ---- matrix --------------------------------------------------------------------------

void TForm12::apply_matrix(bool inverse)
{
    TForm2& form = *Form2;
    green_path::erase_shown(form);
    const Tentry_end entry_end(form);
    // Empty wires are removed and base wires are checked once, before any edge moves.
    form.delete_empty_wires();
    form.wires_changed = true;
    form.repaint_requested = true;
    form.check_base_wires();
    for (int i = 0; i < form.tangents.count(); ++i) {
        Ttangent& edge = form.tangents[i];
        if (!edge.wire || !edge.selected)
            continue;
        // Read for every edge: a box that does not parse stops here, with
        // the edges before moved.
        extended a = entry(Edit2), b = entry(Edit3), c = entry(Edit4), d = entry(Edit5);
        // The inverse uses the 2x2 adjugate over det. Example: a 2, b 0, c 0, d 1 gives det 2 and
        // an inverse of (0.5, 0; 0, 1), so an end at (4, 3) moves to (2, 3).
        if (inverse) {
            const extended det = a * d - b * c;
            // A determinant this close to zero turns the inverse into the identity, so the edges
            // stay where they are.
            if (std::fabs(det) < singular_determinant) {
                a = d = 1;
                b = c = 0;
            } else {
                const extended ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
                a = ia;
                b = ib;
                c = ic;
                d = id;
            }
        }
        // The new ends come from the edge's current ends, so repeated clicks compose the matrix
        // again each time.
        const extended x1 = a * edge.x1 + b * edge.y1, y1 = c * edge.x1 + d * edge.y1;
        const extended x2 = a * edge.x2 + b * edge.y2, y2 = c * edge.x2 + d * edge.y2;
        // Edges already moved keep their new place; this edge and the later ones are not moved.
        if (is_bad_number(x1) || is_bad_number(y1) || is_bad_number(x2) || is_bad_number(y2))
            throw EMathError("Floating point overflow");
        move_edge_to(form, edge, x1, y1, x2, y2);
    }
}

void TForm12::SpeedButton9Click()
{
    if (!Form2)
        return;
    guarded(510, dash, QStringLiteral("Error occured operating matrix"), [this] { apply_matrix(false); });
}

void TForm12::SpeedButton8Click()
{
    if (!Form2)
        return;
    guarded(511, dash, QStringLiteral("Error occured operating matrix"), [this] { apply_matrix(true); });
}

// ---- shape commands ------------------------------------------------------------------

void TForm12::delete_shapes(bool selected)
{
    TForm2& form = *Form2;
    green_path::erase_shown(form);
    form.repaint_requested = true;
    form.reset_arrow();
    // Edges without a wire are skipped; among the rest, only those whose selected state equals the
    // argument are removed.
    Tcollection<Ttangent>& lines = form.tangents;
    // Iterating backwards keeps free(i) from shifting edges that have not been visited yet.
    for (int i = lines.count() - 1; i >= 0; --i) {
        Ttangent& edge = lines[i];
        if (!edge.wire || edge.selected != selected)
            continue;
        edge.hide_handles();
        edge.erase(*form.screen_canvas);
        // Clears the wire's pointer before the edge is freed, so the wire does not point at freed
        // memory until set_first_lines re-points it.
        if (edge.wire->first_edge == &edge)
            edge.wire->first_edge = nullptr;
        lines.free(i);
    }
    // Wires are freed backwards for the same reason, after all of their edges.
    for (int i = form.wires.count() - 1; i >= 0; --i)
        if (form.wires[i].selected == selected)
            form.free_wire(form.wires[i]);
    // A shape left with part of its edges keeps a valid first edge.
    set_first_lines(form.wires, form.tangents);
    // The slider goes back to the current kind's neutral value without transforming the shapes
    // that remain.
    reset_trackbar();
    form.reset_base_wires();
}

void TForm12::SpeedButton10Click()
{
    if (!Form2)
        return;
    guarded(512, dash, QStringLiteral("Error occured deleting selected polygons"), [this] { delete_shapes(true); });
}

void TForm12::SpeedButton12Click()
{
    if (!Form2)
        return;
    guarded(514, dash, QStringLiteral("Error occured deleting unselected polygons"),
            [this] { delete_shapes(false); });
}

void TForm12::SpeedButton11Click()
{
    if (!Form2)
        return;
    // Shows the colour panel alone without changing the mode buttons, and not under guarded.
    green_path::erase_shown(*Form2);
    Form2->reset_arrow();
    Panel1->hide();
    Panel2->hide();
    Panel3->hide();
    Panel4->hide();
    Panel5->show();
    set_height(colour_height);
}

void TForm12::Button1Click()
{
    if (!Form2)
        return;
    guarded(513, dash, QStringLiteral("Error occured setting up new pen attributes"), [this] {
        // Text that is not an integer throws from edit_to_int, which guarded reports.
        const int width = edit_to_int(Edit9->text());
        if (width < min_pen_width || width > max_pen_width)
            throw EConvertError("'" + Edit9->text().toStdString() + "' is not a pen width from " +
                                std::to_string(min_pen_width) + " to " + std::to_string(max_pen_width));
        // One pen, solid and in copy mode, is copied into each selected edge that has a wire;
        // unselected edges keep their pens.
        platform::Pen pen;
        pen.colour = ColorGrid1->foreground_colour();
        pen.width = width;
        pen.style = platform::psSolid;
        pen.mode = platform::pmCopy;
        TForm2& form = *Form2;
        for (int i = 0; i < form.tangents.count(); ++i) {
            Ttangent& line = form.tangents[i];
            if (line.wire && line.selected)
                line.pen = pen;
        }
        form.repaint_now();
    });
}
