/*
 * Lets the user edit the main window's x and y view ranges, its theta range and its t range
 * through eight edit fields, which FormActivate fills from Form2 at each show the program asks
 * for. OKbuttonClick reads the fields back group by group, settling each group as soon as it is
 * read: bounds are put in order, then checked for overflow or, for theta, widened. If the box is
 * ticked, the t range is also copied to every parametric graph, and the axes are redrawn before
 * the modal run ends with mrOk. set_view_ranges puts the same ordering and overflow check in front
 * of any other view.
 */
#include "app/axes_dialog.h"

#include "app/main_window.h"
#include "app/pointset.h"
#include "app/startup.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"
#include "mathlib/number_format.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "plotwindow/axes_window.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <utility>

namespace {

// Significant digits used when a stored range value is written into its edit field.
constexpr int shown_digits = 6;

// A caption with theta in the symbol font after it, one blank apart.
void theta_caption(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    const QFontMetrics metrics = label->fontMetrics();
    // The text is measured without its blanks and one blank's width is added, so theta starts one
    // blank after the caption whether or not the caption ends in a blank, as "Minimum " does and
    // "Maximum" does not.
    const int width = metrics.horizontalAdvance(text.trimmed()) + metrics.horizontalAdvance(QLatin1Char(' '));
    label->setGeometry(left, top, width, 20);
    platform::Font symbol;
    symbol.name = "symbol";
    symbol.height = -13;
    auto* theta = new QLabel(platform::symbol_to_unicode("q"), parent);
    theta->setFont(platform::qfont(symbol));
    theta->setGeometry(left + width, top, 16, 20);
}

} // namespace

TAxesForm::TAxesForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("AxesForm");
    setWindowTitle("Axes");

    // Both helpers place their widget at fixed pixel positions inside its group box; edit also
    // sets the object name, through which Qt's findChild can reach the field.
    const auto edit = [](QWidget* group, QLineEdit*& e, const char* name, int left, int top) {
        e = new QLineEdit(group);
        e->setObjectName(name);
        e->setGeometry(left, top, 70, 22);
    };
    const auto caption = [](QWidget* group, const char* text, int left, int top) {
        auto* label = new QLabel(text, group);
        label->setGeometry(left, top, 76, 20);
    };

    auto* cartesian = new QGroupBox("Cartesian coordinates", this);
    cartesian->setGeometry(8, 4, 314, 78);
    caption(cartesian, "Minimum x", 8, 22);
    edit(cartesian, Edit1, "Edit1", 84, 20);
    caption(cartesian, "Maximum x", 160, 22);
    edit(cartesian, Edit2, "Edit2", 236, 20);
    caption(cartesian, "Minimum y", 8, 50);
    edit(cartesian, Edit3, "Edit3", 84, 48);
    caption(cartesian, "maximum y", 160, 50);
    edit(cartesian, Edit4, "Edit4", 236, 48);

    auto* polar = new QGroupBox(this);
    polar->setGeometry(8, 86, 314, 52);
    Label9 = new QLabel(polar);
    Label9->setObjectName("Label9");
    Label9->setGeometry(8, 2, 220, 16);
    // Radians until FormActivate sets the caption from the main window's angle setting.
    set_polar_caption(false);
    theta_caption(polar, "Minimum ", 8, 24);
    edit(polar, Edit5, "Edit5", 84, 22);
    theta_caption(polar, "Maximum", 160, 24);
    edit(polar, Edit6, "Edit6", 236, 22);

    auto* parametric = new QGroupBox("Parametric coordinates", this);
    parametric->setGeometry(8, 142, 314, 98);
    caption(parametric, "Minimum t", 8, 22);
    edit(parametric, Edit7, "Edit7", 84, 20);
    caption(parametric, "Maximum t", 160, 22);
    edit(parametric, Edit8, "Edit8", 236, 20);
    CheckBox1 = new QCheckBox("Set current parametric graphs", parametric);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(8, 50, 290, 20);
    // Ticked at first, so OK copies the t range to parametric graphs unless the user clears the
    // box.
    CheckBox1->setChecked(true);
    auto* rest = new QLabel("to these values", parametric);
    rest->setGeometry(28, 70, 200, 20);

    OKbutton = new QPushButton("OK", this);
    OKbutton->setObjectName("OKbutton");
    OKbutton->setGeometry(72, 256, 84, 28);
    cancelbutton = new QPushButton("Cancel", this);
    cancelbutton->setObjectName("cancelbutton");
    cancelbutton->setGeometry(172, 256, 84, 28);
    connect(OKbutton, &QPushButton::clicked, this, [this] { OKbuttonClick(); });
    connect(cancelbutton, &QPushButton::clicked, this, [this] { cancelbuttonClick(); });

    resize(designed_width, designed_height);
}

void TAxesForm::set_polar_caption(bool degrees)
{
    Label9->setText(degrees ? "Polar coordinates (degrees)" : "Polar coordinates (radians)");
}

void TAxesForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TAxesForm::FormActivate()
{
    // Without a main window the fields keep whatever text they already hold.
    guarded(901, "Error occured loading values from main window", [this] {
        if (!Form2)
            return;
        const TForm2& form = *Form2;
        set_polar_caption(form.angle_in_degrees);
        // Each field is paired with the value it shows, Edit1 to Edit8 in order, so one loop fills
        // them all.
        const std::pair<QLineEdit*, extended> fields[] = {
            {Edit1, form.x_min},     {Edit2, form.x_max},     {Edit3, form.y_min}, {Edit4, form.y_max},
            {Edit5, form.theta_min}, {Edit6, form.theta_max}, {Edit7, form.t_min}, {Edit8, form.t_max},
        };
        for (const auto& [edit, value] : fields)
            edit->setText(format_general_qs(value, shown_digits));
    });
}

void TAxesForm::settle_view(TForm2& form)
{
    if (form.x_min > form.x_max)
        std::swap(form.x_min, form.x_max);
    if (form.y_min > form.y_max)
        std::swap(form.y_min, form.y_max);
    // The swaps come first, so the overflow check always sees min no greater than max on both
    // axes.
    TForm3::check_overflow(form.x_min, form.x_max, form.y_min, form.y_max);
}

void TAxesForm::settle_theta(TForm2& form)
{
    if (form.theta_min > form.theta_max)
        std::swap(form.theta_min, form.theta_max);
    // Example: theta 2 to 2, or a reversed pair that the swap has ordered to equal ends, becomes 2
    // to 2 + least_theta_width; a range already wide enough is left alone.
    if (form.theta_max - form.theta_min < least_theta_width)
        form.theta_max = form.theta_min + least_theta_width;
}

void TAxesForm::settle_t(TForm2& form)
{
    if (form.t_min > form.t_max)
        std::swap(form.t_min, form.t_max);
    TForm2::check_T_overflow(form.t_min, form.t_max);
}

void TAxesForm::OKbuttonClick()
{
    if (!Form2)
        return;
    TForm2& form = *Form2;
    guarded(
        900, "Some values have been entered in error",
        [&] {
            // Each group is read and settled before the next is read, so a faulty field in a later
            // group finds the earlier groups already ordered and checked.
            form.x_min = edit_to_real(Edit1->text());
            form.x_max = edit_to_real(Edit2->text());
            form.y_min = edit_to_real(Edit3->text());
            form.y_max = edit_to_real(Edit4->text());
            settle_view(form);
            form.theta_min = edit_to_real(Edit5->text());
            form.theta_max = edit_to_real(Edit6->text());
            settle_theta(form);
            form.t_min = edit_to_real(Edit7->text());
            form.t_max = edit_to_real(Edit8->text());
            settle_t(form);
            // Only graphs whose formula kind is parametric_x or parametric_y take the t range;
            // graphs with no formula are skipped.
            if (CheckBox1->isChecked())
                for (int i = 0; i < form.pointsets.count(); ++i) {
                    tpointset& graph = form.pointsets[i];
                    if (graph.formula && (graph.formula->formula_kind == formula_kind::parametric_x ||
                                          graph.formula->formula_kind == formula_kind::parametric_y)) {
                        graph.t_min = form.t_min;
                        graph.t_max = form.t_max;
                    }
                }
        },
        [&] {
            // What was stored before the faulty field must still be usable.
            settle_view(form);
            // Theta and t are settled again too, since a fault between reading a minimum and its
            // maximum can leave that pair reversed.
            settle_theta(form);
            settle_t(form);
        });
    // The axes are redrawn from the stored ranges before the modal run ends, so the main window
    // shows them when the dialog closes.
    form.out_axes();
    platform::end_modal(*this, platform::mrOk);
}

void TAxesForm::cancelbuttonClick()
{
    // Cancel stores nothing; the fields are refilled from the main window at the next show.
    platform::end_modal(*this, platform::mrCancel);
}

// Orders its own copies of the bounds, so view changes only when check_overflow accepts them; on
// refusal it returns false and view keeps its old ranges and axes.
bool TAxesForm::set_view_ranges(TForm3& view, extended x_min, extended x_max, extended y_min, extended y_max)
{
    if (x_min > x_max)
        std::swap(x_min, x_max);
    if (y_min > y_max)
        std::swap(y_min, y_max);
    if (!TForm3::check_overflow(x_min, x_max, y_min, y_max))
        return false;
    view.x_min = x_min;
    view.x_max = x_max;
    view.y_min = y_min;
    view.y_max = y_max;
    // Redrawn only after all four bounds are stored, so the axes never show a half-updated range.
    view.out_axes();
    return true;
}
