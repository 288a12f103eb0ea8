/*
 * Edits the main window's computation settings on four pages: line and implicit-equation scanning,
 * differential-equation step and method, angle units with array sizes and loop checking, and the
 * spacing of frequency bars. Each show that is not spontaneous loads every field from the main
 * window through FormActivate and clears its settings flag. Editing a field that affects graphs,
 * or clicking a radio group or the loop box, sets that flag again through set_changed. OK writes
 * the fields back in a fixed order, refusing an out-of-range value with an information box, and
 * closes the dialog either way. Focus on a watched field puts its explanation in Memo1, which the
 * Explain button shows by making the window taller.
 */
#include "app/environment_dialog.h"

#include "app/dialog_rows.h"
#include "app/main_window.h"
#include "app/radio_group.h"
#include "app/settings_bounds.h"
#include "app/startup.h"
#include "app/axes_dialog.h"
#include "mathlib/error_unit.h"
#include "mathlib/maths95.h"
#include "mathlib/number_format.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>

#include <stdexcept>

namespace {

using dialog_rows::add_button;
using dialog_rows::add_page;
using dialog_rows::main_window;

// This width is shared by OK, Cancel and Explain, which are placed 135 pixels apart.
constexpr int button_width = 90;

const QString no_more_info = QStringLiteral("-");
const QString explain_caption = QStringLiteral("Explain...");
// This is the caption Explain shows while Memo1 is visible.
const QString dont_explain_caption = QStringLiteral("Don\"t explain");

// This note is appended to the explanations of both array fields.
const QString array_note = QStringLiteral("\nChanging this value does not effect equations already entered.");

// The texts are indexed by RadioGroup2's item index: 0 Euler, 1 Runge-Kutta, 2 swapping, in the
// order the group lists its buttons.
const QString method_texts[] = {
    QStringLiteral("Single step Euler method - this method is simple and robust but not the most accurate."),
    QStringLiteral("Runge-Kutta method - this method is much more accurate but can suffer stability problems "
                   "when a curve has rapidly changing steep gradients."),
    QStringLiteral("Intelligent swapping method - this method only applies to second order differential "
                   "equations. This method combines the two methods above. Kurvex swaps from Runge-Kutta to "
                   "Euler when the gradient exceeds the value set by the swap parameter."),
};

// A field refused for its value; more_info names it and its range.
struct Out_of_bounds {
    // The text shown as the further information of box 601.
    QString more_info;
};

// A whole number outside range throws Out_of_bounds, whose message names the field and gives
// range.describe(); BitBtn1Click then stops writing at this field.
std::int32_t read_int(const QLineEdit& edit, const QString& name, Tint_range range)
{
    const int v = edit_to_int(edit.text());
    if (!range.contains(v))
        throw Out_of_bounds{QStringLiteral("%1 must be a whole number %2").arg(name, range.describe())};
    return v;
}

// There is no range check: the swap parameter and the integer latitude take any real number the
// edit reads.
extended read_real(const QLineEdit& edit)
{
    return edit_to_real(edit.text());
}

// Only values that setting_bounds::positive_ok accepts pass; the refusal quotes positive_text.
extended read_positive(const QLineEdit& edit, const QString& name)
{
    const extended v = edit_to_real(edit.text());
    if (!setting_bounds::positive_ok(v))
        throw Out_of_bounds{QStringLiteral("%1 must be %2").arg(name, QString::fromLatin1(setting_bounds::positive_text))};
    return v;
}

// An edit 100 wide after its caption of label_width.
QLineEdit* add_edit(QWidget* page, const char* name, const QString& caption, int x, int y, int label_width = 260)
{
    // The edit starts 8 pixels after its caption; for example, x 8 with the default label width of
    // 260 puts a 100-wide edit at x 276.
    return dialog_rows::add_captioned_edit(page, name, caption, {x, label_width, x + label_width + 8, 100}, y);
}

} // namespace

TEnvironmentForm::TEnvironmentForm(QWidget* parent) : QWidget(parent, dialog_rows::dialog_flags)
{
    setObjectName("EnvironmentForm");
    setWindowTitle("Environment Variables");

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // The tab control leaves a 4-pixel margin on each side and ends at y 230, above the buttons at
    // y 240.
    PageControl1->setGeometry(4, 4, designed_width - 8, 226);

    QWidget* parameters = add_page(PageControl1, "Parameters", QStringLiteral("Parameters"));
    Edit1 = add_edit(parameters, "Edit1", QStringLiteral("Scanning interval for line searches"), 8, 12);
    Edit3 = add_edit(parameters, "Edit3", QStringLiteral("Implicit equation scanning interval"), 8, 44);
    Edit4 = add_edit(parameters, "Edit4", QStringLiteral("Implicit equation step length"), 8, 76);
    Edit2 = add_edit(parameters, "Edit2", QStringLiteral("Integer rounding latitude"), 8, 108);

    QWidget* des = add_page(PageControl1, "DEs", QStringLiteral("D.E.s"));
    Edit6 = add_edit(des, "Edit6", QStringLiteral("Step length"), 8, 8, 150);
    // The item order here fixes the indices that method_texts and the Edit5 enabling rely on.
    RadioGroup2 = new Tradio_group(QStringLiteral("Method"),
                                   {QStringLiteral("Single step Euler"), QStringLiteral("Fourth order Rung-Kutta"),
                                    QStringLiteral("Intelligent Swapping")},
                                   des);
    RadioGroup2->setObjectName("RadioGroup2");
    RadioGroup2->setGeometry(8, 36, 200, 100);
    // Enabled only while item 2, the swapping method, is chosen.
    Edit5 = add_edit(des, "Edit5", QStringLiteral("Swap parameter [0,1]"), 8, 144, 150);
    Edit7 = add_edit(des, "Edit7", QStringLiteral("Loop latitude"), 8, 172, 150);

    QWidget* misc = add_page(PageControl1, "Miscellaneous", QStringLiteral("Miscellaneous"));
    RadioGroup1 = new Tradio_group(QStringLiteral("Angle units"), {QStringLiteral("Radians"), QStringLiteral("Degrees")},
                                   misc);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1->setGeometry(8, 4, 120, 70);
    auto* arrays = new QGroupBox(QStringLiteral("Arrays"), misc);
    arrays->setObjectName("GroupBox1");
    arrays->setGeometry(136, 4, 260, 70);
    Edit8 = add_edit(arrays, "Edit8", QStringLiteral("Initial size"), 8, 18, 90);
    Edit9 = add_edit(arrays, "Edit9", QStringLiteral("Increment"), 8, 44, 90);
    auto* loops = new QGroupBox(QStringLiteral("Loops"), misc);
    loops->setObjectName("GroupBox2");
    loops->setGeometry(8, 78, 388, 116);
    CheckBox1 = new QCheckBox(QStringLiteral("Check for loops"), loops);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(8, 18, 200, 20);
    // Memo2 always shows the note that matches CheckBox1, refreshed by show_loop_note.
    Memo2 = new QPlainTextEdit(loops);
    Memo2->setObjectName("Memo2");
    Memo2->setReadOnly(true);
    Memo2->setFocusPolicy(Qt::NoFocus);
    Memo2->setGeometry(8, 42, 372, 66);

    QWidget* scatter = add_page(PageControl1, "Scatter", QStringLiteral("Scatter"));
    Edit10 = add_edit(scatter, "Edit10", QStringLiteral("Pixel distance for Frequency Bars"), 8, 12);
    // The first page is current when the dialog is built; every later page change clears Memo1.
    PageControl1->setCurrentIndex(0);

    BitBtn1 = add_button(this, "BitBtn1", QStringLiteral("OK"), 30, 240, button_width, QStyle::SP_DialogOkButton);
    BitBtn1->setDefault(true);
    BitBtn2 = add_button(this, "BitBtn2", QStringLiteral("Cancel"), 165, 240, button_width,
                         QStyle::SP_DialogCancelButton);
    Explain = add_button(this, "Explain", explain_caption, 300, 240, button_width, QStyle::SP_CustomBase);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    // Memo1 starts hidden and lies below the buttons; ExplainClick reveals it by resizing the
    // window to explained_height.
    Memo1->setGeometry(8, 276, designed_width - 16, 92);
    Memo1->hide();

    connect(BitBtn1, &QPushButton::clicked, this, &TEnvironmentForm::BitBtn1Click);
    // Cancel closes with mrCancel and writes nothing back.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { platform::end_modal(*this, platform::mrCancel); });
    connect(Explain, &QPushButton::clicked, this, &TEnvironmentForm::ExplainClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TEnvironmentForm::PageControl1Change);
    connect(RadioGroup2, &Tradio_group::item_clicked, this, &TEnvironmentForm::RadioGroup2Click);
    connect(RadioGroup1, &Tradio_group::item_clicked, this, &TEnvironmentForm::radiogroup1Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TEnvironmentForm::CheckBox1Click);
    // Edits whose change calls for the graphs to be computed again.
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7})
        connect(edit, &QLineEdit::textEdited, this, &TEnvironmentForm::set_changed);
    // Focus into any of these edits reaches eventFilter and shows the field's explanation; Edit10
    // and CheckBox1 are not watched and show none.
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9})
        edit->installEventFilter(this);
    // Each radio button is watched by itself because focus lands on the button rather than the
    // group; eventFilter maps each button back to its group.
    for (Tradio_group* group : {RadioGroup1, RadioGroup2})
        for (int i = 0; i < group->count(); ++i)
            group->button(i)->installEventFilter(this);

    resize(designed_width, designed_height);
}

void TEnvironmentForm::set_changed()
{
    // Does nothing while Form2 is null.
    if (Form2)
        Form2->settings_changed = true;
}

// Fields are loaded page by page. setText does not emit textEdited, so loading calls no
// set_changed; the flag is cleared only after everything has loaded.
void TEnvironmentForm::FormActivate()
{
    guarded(600, no_more_info, QStringLiteral("Error occured loading values from main window"), [this] {
        const TForm2& f = main_window();
        Edit1->setText(QString::number(f.scan_interval));
        Edit3->setText(QString::number(f.implicit_scan_interval));
        // Real settings are shown with 15 significant digits; the integer rounding latitude is
        // shown with 3.
        Edit4->setText(format_general_qs(f.implicit_step_length, 15));
        Edit2->setText(format_general_qs(f.integer_latitude, 3));
        Edit6->setText(format_general_qs(f.de_step_length, 15));
        RadioGroup2->set_item_index(f.de_method);
        Edit5->setText(format_general_qs(f.swap_parameter, 15));
        // Method 2 is the only one that uses the swap parameter.
        Edit5->setEnabled(f.de_method == 2);
        Edit7->setText(format_general_qs(f.loop_latitude, 15));
        RadioGroup1->set_item_index(f.angle_in_degrees ? 1 : 0);
        Edit8->setText(QString::number(f.array_initial_size));
        Edit9->setText(QString::number(f.array_increment));
        CheckBox1->setChecked(f.check_loops);
        show_loop_note();
        Edit10->setText(QString::number(f.frequency_bar_spacing));
        // Cleared last, so the dialog starts with no pending change and only the user's own edits
        // or clicks set the flag.
        main_window().settings_changed = false;
        Memo1->clear();
    });
}

void TEnvironmentForm::BitBtn1Click()
{
    try {
        TForm2& f = main_window();
        const bool degrees = RadioGroup1->item_index() == 1;
        if (degrees != f.angle_in_degrees) {
            // Changing the unit converts the polar angle limits so they keep their meaning; for
            // example, a theta_max of π radians times 180/π becomes 180 degrees.
            const extended factor = degrees ? 180 / extended_pi : extended_pi / 180;
            f.theta_min *= factor;
            f.theta_max *= factor;
            // The axes dialog's caption is updated only when that dialog exists and has a child
            // named Label9.
            if (AxesForm)
                if (auto* label = AxesForm->findChild<QLabel*>(QStringLiteral("Label9")))
                    label->setText(degrees ? QStringLiteral("Polar coordinates (degrees)")
                                           : QStringLiteral("Polar coordinates (radians)"));
        }
        // The unit is stored before any field is read, so a field refused later does not undo it.
        f.angle_in_degrees = degrees;

        // Fields are written one at a time in this order; the first refused or unreadable one ends
        // the writing, and the fields written before it keep their new values.
        f.scan_interval = read_int(*Edit1, QStringLiteral("Scanning interval for line searches"),
                                   setting_bounds::scan_interval);
        f.implicit_scan_interval = read_int(*Edit3, QStringLiteral("Implicit equation scanning interval"),
                                            setting_bounds::implicit_scan_interval);
        f.implicit_step_length = read_positive(*Edit4, QStringLiteral("Implicit equation step length"));
        f.de_step_length = read_positive(*Edit6, QStringLiteral("Differential equation step length"));
        f.swap_parameter = read_real(*Edit5);
        const int method = RadioGroup2->item_index();
        // A method index outside setting_bounds::de_method is refused before de_method is written.
        if (!setting_bounds::de_method.contains(method))
            throw Out_of_bounds{QStringLiteral("Choose a differential equation method")};
        f.de_method = method;
        f.integer_latitude = read_real(*Edit2);
        f.loop_latitude = read_positive(*Edit7, QStringLiteral("Loop latitude"));
        f.array_initial_size = read_int(*Edit8, QStringLiteral("Initial array size"), setting_bounds::array_initial_size);
        f.array_increment = read_int(*Edit9, QStringLiteral("Array increment"), setting_bounds::array_increment);
        // The frequency-bar spacing has no range check.
        f.frequency_bar_spacing = edit_to_int(Edit10->text());
        f.check_loops = CheckBox1->isChecked();
    } catch (const EFatalError&) {
        // EFatalError is passed on to the caller; every other std::exception only shows box 601.
        throw;
    } catch (const Out_of_bounds& refused) {
        information_box(601, refused.more_info, QStringLiteral("Error occured updating main window values"));
    } catch (const std::exception&) {
        information_box(601, no_more_info, QStringLiteral("Error occured updating main window values"));
    }
    // Reached after a refusal too, so the dialog closes with mrOk and any field not yet written
    // keeps its old value.
    platform::end_modal(*this, platform::mrOk);
}

void TEnvironmentForm::ExplainClick()
{
    // Showing or hiding the memo, the window height and the button caption always change together.
    if (Memo1->isHidden()) {
        Memo1->show();
        resize(width(), explained_height);
        Explain->setText(dont_explain_caption);
    } else {
        Memo1->hide();
        resize(width(), designed_height);
        Explain->setText(explain_caption);
    }
}

void TEnvironmentForm::field_entered(QWidget* field)
{
    // Each watched field maps to its own explanation; the method group instead shows the text of
    // the chosen method, and any other widget leaves Memo1 as it is.
    QString text;
    if (field == Edit1)
        text = QStringLiteral("Scanning interval for line searches - this is the initial interval measured roughly in "
                              "pixels which Kurvex scans a line to find the closest point.");
    else if (field == Edit3)
        text = QStringLiteral("Implicit equation initial scan - this is the size in pixels of the grid Kurvex scans "
                              "to find solution to implicit equations");
    else if (field == Edit4)
        text = QStringLiteral("Implicit equation step length - this is length of the line in pixels drawn on each "
                              "iteration of the implicit equation routine");
    else if (field == Edit2)
        text = QStringLiteral("Integer rounding latitude - this is the latitude allowed by function such as Int and "
                              "nCr which require integer values before they will reject a value as not being an "
                              "integer.");
    else if (field == Edit6)
        text = QStringLiteral("Differential equation step length - this is length of the line in pixels drawn on "
                              "each iteration of the differential equation routine");
    else if (field == Edit5)
        text = QStringLiteral("The swap parameter is used in the intelligent swapping method. It is the gradient "
                              "above which Kurvex will swap from Runge-Kutta to Euler");
    else if (field == Edit7)
        text = QStringLiteral("Loop latitude - this value helps Kurvex determine whether it has found a closed loop "
                              "or not. If the current point lies within loop latitude*step length of the first point "
                              "then Kurvex will assume it has found a closed loop. It only applies to differential "
                              "equations where accuracy can deteriorate over a curve.");
    else if (field == Edit8)
        text = QStringLiteral("Inital array size for storing graphs points. If this size is exceeded when drawing the "
                              "graph of an implicit equation or a differential equation then you will be prompted if "
                              "you wish to increase the array size.")
               + array_note;
    else if (field == Edit9)
        text = QStringLiteral("Amount by which arrays increase in size when full, should you wish to continue "
                              "plotting the graph.")
               + array_note;
    else if (field == RadioGroup1)
        text = QStringLiteral("Angle measure used by trigonometry functions");
    else if (field == RadioGroup2) {
        diff_method_explain();
        return;
    } else
        return;
    Memo1->setPlainText(text);
}

void TEnvironmentForm::PageControl1Change()
{
    // Clearing the memo keeps it from describing a field on a page that is no longer shown.
    Memo1->clear();
}

void TEnvironmentForm::RadioGroup2Click()
{
    set_changed();
    // Edit5 follows the choice because only method 2 uses the swap parameter.
    Edit5->setEnabled(RadioGroup2->item_index() == 2);
    diff_method_explain();
}

void TEnvironmentForm::radiogroup1Click()
{
    // A change of angle unit counts as a settings change, the same as an edit.
    set_changed();
}

void TEnvironmentForm::CheckBox1Click()
{
    set_changed();
    // The loop note changes with the box, even before OK is pressed.
    show_loop_note();
}

void TEnvironmentForm::diff_method_explain()
{
    const int method = RadioGroup2->item_index();
    // Nothing is shown for an index outside 0 to 2, so the memo keeps its old text.
    if (method >= 0 && method <= 2)
        Memo1->setPlainText(method_texts[method]);
}

void TEnvironmentForm::show_loop_note()
{
    // The text shown depends only on the current state of CheckBox1.
    Memo2->setPlainText(CheckBox1->isChecked()
                            ? QStringLiteral("Kurvex will prompt you if you wish to stop when it finds a closed loop "
                                             "in either the Parametric equations or the Polar coordinates routine.")
                            : QStringLiteral("WARNING: Switching this off may mean that some curves overlap "
                                             "themselves which will cause problems in the area and length routines."));
}

void TEnvironmentForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a show that the program requests reloads the fields; a spontaneous show from the window
    // system keeps whatever has been typed.
    if (!event->spontaneous())
        FormActivate();
}

bool TEnvironmentForm::eventFilter(QObject* watched, QEvent* event)
{
    // A radio button is replaced by its parent widget, so field_entered can compare it with
    // RadioGroup1 and RadioGroup2.
    if (event->type() == QEvent::FocusIn) {
        QWidget* field = qobject_cast<QWidget*>(watched);
        if (auto* button = qobject_cast<QRadioButton*>(watched))
            field = button->parentWidget();
        field_entered(field);
    }
    // The event is handed on to the base class, so the field still takes focus.
    return QWidget::eventFilter(watched, event);
}
