/*
 * Builds the display options dialog. A tab widget holds pages for graphs, tangents, tangent field,
 * text, axes, paper, polygons, scatter, chalk and shading, with OK, Cancel and Reset defaults
 * below. FormActivate copies the main window's pen widths and colours, font heights, digit counts,
 * spacings and flags into the widgets, and it runs on each show the program makes. OK reads every
 * field back, clamping the numbers to the setting_bounds ranges, then ends the dialog with OK;
 * Cancel ends it without writing anything. The paper page shows two colours through one grid:
 * dot_index_ and squares_index_ hold both, and the radio choice decides which one the grid shows
 * and edits.
 */
#include "app/display_options_dialog.h"

#include "app/dialog_rows.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "app/radio_group.h"
#include "app/settings_bounds.h"
#include "formula/formula.h"
#include "mathlib/colours.h"
#include "mathlib/error_unit.h"
#include "mathlib/maths95.h"
#include "mathlib/number_format.h"
#include "platform/colour_grid.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>

#include <cstdint>

namespace {

using dialog_rows::add_button;
using dialog_rows::add_page;
using dialog_rows::main_window;

// The three bottom buttons are each 110 wide, at x 20, 165 and 310.
constexpr int button_width = 110;
constexpr int edit_width = 50;

// Passed as guarded's second argument with each error code.
const QString no_more_info = QStringLiteral("-");

// The values follow the order of RadioGroup1's items: 0 simple axes, 1 dotted paper, 2 squared
// paper.
enum Paper_style : int { simple_axes, dotted_paper, squared_paper };

platform::ColourGrid* add_grid(QWidget* page, const char* name)
{
    auto* grid = new platform::ColourGrid(page);
    grid->setObjectName(QString::fromLatin1(name));
    grid->set_background_enabled(false);
    // Every grid sits at its page's top left, 128 square. The paper page's grid is then moved down
    // to make room for its caption.
    grid->setGeometry(8, 8, 128, 128);
    return grid;
}

QLineEdit* add_edit(QWidget* page, const char* name, int x, int y)
{
    return dialog_rows::add_edit(page, name, x, y, edit_width);
}

// A captioned edit right of a page's grid.
QLineEdit* add_field(QWidget* page, const char* name, const QString& caption, int y)
{
    // The caption starts at x 150 and is 150 wide, with the edit at x 310. The row therefore
    // starts right of the grid, which ends at 8 + 128.
    return dialog_rows::add_captioned_edit(page, name, caption, {150, 150, 310, edit_width}, y);
}

QLabel* add_label(QWidget* page, const QString& caption, int x, int y, int width = 90)
{
    auto* label = new QLabel(caption, page);
    label->setGeometry(x, y, width, 17);
    return label;
}

// A value outside the range is pulled to the nearer end. With a range of 1 .. 10, an entry of 25
// stores 10.
std::int32_t clamped(const QLineEdit& edit, Tint_range range)
{
    return clamp_int(edit_to_int(edit.text()), range.low, range.high);
}

void set_number(QLineEdit* edit, int value)
{
    edit->setText(QString::number(value));
}

void show_colour(platform::ColourGrid* grid, platform::Colour colour)
{
    grid->set_foreground_index(index_of_colour(colour));
}

} // namespace

TDisplayOptionsForm::TDisplayOptionsForm(QWidget* parent) : QWidget(parent, dialog_rows::dialog_flags)
{
    setObjectName("DisplayOptionsForm");
    setWindowTitle("Display options");

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // Making it 8 narrower than the dialog leaves a 4-pixel margin on each side.
    PageControl1->setGeometry(4, 4, designed_width - 8, 280);
    PageControl1->setUsesScrollButtons(true);

    QWidget* page = add_page(PageControl1, "Graphs", QStringLiteral("Graphs"));
    ColorGrid1 = add_grid(page, "ColorGrid1");
    Edit1 = add_field(page, "Edit1", QStringLiteral("Line Width"), 8);

    page = add_page(PageControl1, "Tangents", QStringLiteral("Tangents"));
    ColorGrid2 = add_grid(page, "ColorGrid2");
    Edit2 = add_field(page, "Edit2", QStringLiteral("Line Width"), 8);

    page = add_page(PageControl1, "TangentField", QStringLiteral("Tangent field"));
    ColorGrid3 = add_grid(page, "ColorGrid3");
    Edit3 = add_field(page, "Edit3", QStringLiteral("Line width"), 8);
    Edit4 = add_field(page, "Edit4", QStringLiteral("Tangent field spacing"), 40);
    CheckBox1 = new QCheckBox(QStringLiteral("Do not display"), page);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(150, 72, 200, 20);

    page = add_page(PageControl1, "Text", QStringLiteral("Text"));
    add_label(page, QStringLiteral("Font Height"), 120, 8);
    add_label(page, QStringLiteral("Sig. Figs."), 220, 8);
    const QString rows[] = {QStringLiteral("Formulas"), QStringLiteral("Variables"), QStringLiteral("Coordinates"),
                            QStringLiteral("Areas"),    QStringLiteral("Angles"),    QStringLiteral("Lengths")};
    // Row captions sit at y 36, 64 and so on up to 176. That is 34 + 28 i plus 2, which lines them
    // up with the edits of the same row.
    for (int i = 0; i < 6; ++i)
        add_label(page, rows[i], 8, 34 + 28 * i + 2);
    Edit5 = add_edit(page, "Edit5", 120, 34);
    Edit6 = add_edit(page, "Edit6", 120, 62);
    Edit7 = add_edit(page, "Edit7", 120, 90);
    Edit15 = add_edit(page, "Edit15", 120, 118);
    Edit16 = add_edit(page, "Edit16", 120, 146);
    Edit17 = add_edit(page, "Edit17", 120, 174);
    // The digits column starts on the Variables row. The Formulas row has a font height edit only,
    // so nothing stands at x 220, y 34.
    Edit13 = add_edit(page, "Edit13", 220, 62);
    Edit14 = add_edit(page, "Edit14", 220, 90);
    Edit18 = add_edit(page, "Edit18", 220, 118);
    Edit19 = add_edit(page, "Edit19", 220, 146);
    Edit20 = add_edit(page, "Edit20", 220, 174);

    page = add_page(PageControl1, "Axes", QStringLiteral("Axes"));
    ColorGrid4 = add_grid(page, "ColorGrid4");
    Edit8 = add_field(page, "Edit8", QStringLiteral("Line width"), 8);
    Edit9 = add_field(page, "Edit9", QStringLiteral("Minimum label distance"), 40);
    auto* pi_caption = new QLabel(page);
    pi_caption->setObjectName("Label13");
    pi_caption->setTextFormat(Qt::RichText);
    // Rich text lets the p be drawn in the Symbol font, which shows it as pi.
    pi_caption->setText(QStringLiteral("<span style=\"font-family:'Symbol'\">p</span> scale"));
    pi_caption->setGeometry(150, 76, 150, 17);
    CheckBox2 = new QCheckBox(QStringLiteral("X-axis"), page);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox2->setGeometry(150, 98, 100, 20);
    CheckBox3 = new QCheckBox(QStringLiteral("Y-axis"), page);
    CheckBox3->setObjectName("CheckBox3");
    CheckBox3->setGeometry(150, 122, 100, 20);

    page = add_page(PageControl1, "Paper", QStringLiteral("Paper"));
    Label12 = add_label(page, QStringLiteral("Dot colour"), 8, 8, 128);
    Label12->setObjectName("Label12");
    ColorGrid5 = add_grid(page, "ColorGrid5");
    // Moved below the caption at y 8.
    ColorGrid5->move(8, 30);
    RadioGroup1 = new Tradio_group(
        QStringLiteral("Paper Style"),
        {QStringLiteral("Simple axes"), QStringLiteral("Dotted paper"), QStringLiteral("Squared paper")}, page);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1->setGeometry(150, 8, 160, 100);

    page = add_page(PageControl1, "Polygons", QStringLiteral("Polygons"));
    ColorGrid6 = add_grid(page, "ColorGrid6");
    Edit10 = add_field(page, "Edit10", QStringLiteral("Line width"), 8);

    page = add_page(PageControl1, "Scatter", QStringLiteral("Scatter"));
    ColorGrid7 = add_grid(page, "ColorGrid7");
    RadioGroup2 = new Tradio_group(QStringLiteral("Style"), {QStringLiteral("cross"), QStringLiteral("circle")}, page);
    RadioGroup2->setObjectName("RadioGroup2");
    RadioGroup2->setGeometry(150, 8, 120, 76);

    page = add_page(PageControl1, "Chalk", QStringLiteral("Chalk"));
    ColorGrid8 = add_grid(page, "ColorGrid8");
    Edit11 = add_field(page, "Edit11", QStringLiteral("Line width"), 8);

    page = add_page(PageControl1, "Shading", QStringLiteral("Shading"));
    Region = new Tradio_group(QStringLiteral("Region"),
                              {QStringLiteral("Shade false region"), QStringLiteral("Shade true region")}, page);
    Region->setObjectName("Region");
    Region->setGeometry(8, 8, 200, 76);
    add_label(page, QStringLiteral("Point spacing in shading"), 8, 98, 160);
    Edit12 = add_edit(page, "Edit12", 176, 96);

    // Opens on the graphs page; select_page can choose another.
    PageControl1->setCurrentIndex(graphs_page);

    BitBtn1 = add_button(this, "BitBtn1", QStringLiteral("OK"), 20, 294, button_width, QStyle::SP_DialogOkButton);
    // As the default button, OK is pressed by Enter.
    BitBtn1->setDefault(true);
    BitBtn2 = add_button(this, "BitBtn2", QStringLiteral("Cancel"), 165, 294, button_width,
                         QStyle::SP_DialogCancelButton);
    BitBtn3 = add_button(this, "BitBtn3", QStringLiteral("Reset defaults"), 310, 294, button_width,
                         QStyle::SP_CustomBase);

    connect(BitBtn1, &QPushButton::clicked, this, &TDisplayOptionsForm::BitBtn1Click);
    // Cancel writes nothing back, so the main window keeps its settings.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { platform::end_modal(*this, platform::mrCancel); });
    connect(BitBtn3, &QPushButton::clicked, this, &TDisplayOptionsForm::BitBtn3Click);
    connect(RadioGroup1, &Tradio_group::item_clicked, this, &TDisplayOptionsForm::RadioGroup1Click);
    // A pick on the shared paper grid is stored as the colour of the style the radio group shows.
    connect(ColorGrid5, &platform::ColourGrid::foreground_changed, this, &TDisplayOptionsForm::ColorGrid5Change);
    // Toggling a pi scale box marks the settings as changed at once, before OK.
    connect(CheckBox2, &QCheckBox::clicked, this, &TDisplayOptionsForm::CheckBox2Click);
    connect(CheckBox3, &QCheckBox::clicked, this, &TDisplayOptionsForm::CheckBox3Click);

    resize(designed_width, designed_height);
}

void TDisplayOptionsForm::FormActivate()
{
    // Any failure while loading is reported under code 701 with this message.
    guarded(701, no_more_info, QStringLiteral("Error occured loading values from main window"), [this] {
        TForm2& f = main_window();
        set_number(Edit1, f.graph_pen.width);
        set_number(Edit2, f.tangent_pen.width);
        set_number(Edit3, f.tangent_field_pen.width);
        set_number(Edit4, f.tangent_field_spacing);
        set_number(Edit5, f.formula_font_height);
        set_number(Edit6, f.variable_font_height);
        set_number(Edit7, f.coordinate_font_height);
        set_number(Edit15, f.area_font_height);
        set_number(Edit16, f.angle_font_height);
        set_number(Edit17, f.length_font_height);
        set_number(Edit13, f.variable_digits);
        set_number(Edit14, f.coordinate_digits);
        set_number(Edit18, f.area_digits);
        set_number(Edit19, f.angle_digits);
        set_number(Edit20, f.length_digits);
        set_number(Edit8, f.axes_pen.width);
        set_number(Edit9, f.min_label_distance);
        set_number(Edit10, f.shape_pen.width);
        set_number(Edit11, f.chalk_pen.width);
        set_number(Edit12, f.shading_spacing);
        show_colour(ColorGrid1, f.graph_pen.colour);
        show_colour(ColorGrid2, f.tangent_pen.colour);
        show_colour(ColorGrid3, f.tangent_field_pen.colour);
        show_colour(ColorGrid4, f.axes_pen.colour);
        show_colour(ColorGrid6, f.shape_pen.colour);
        show_colour(ColorGrid7, f.scatter_pen.colour);
        show_colour(ColorGrid8, f.chalk_pen.colour);
        // Both paper colours are kept as indices, because ColorGrid5 can show only one of them at
        // a time.
        dot_index_ = index_of_colour(f.dotted_paper_pen.colour);
        squares_index_ = index_of_colour(f.squared_paper_pen.colour);
        // The paper style starts at dotted paper. RadioGroup1Click then sets the caption and loads
        // the dot colour into the shared grid.
        RadioGroup1->set_item_index(dotted_paper);
        RadioGroup1Click();
        // Item 0 is cross and item 1 is circle.
        RadioGroup2->set_item_index(f.scatter_cross ? 0 : 1);
        CheckBox2->setChecked(f.x_pi_scale);
        CheckBox3->setChecked(f.y_pi_scale);
        // The box reads "Do not display", so its state is the inverse of show_tangent_field.
        CheckBox1->setChecked(!f.show_tangent_field);
        // Cleared after the widgets are filled, so only later actions such as the pi scale boxes
        // or Reset defaults set it.
        f.settings_changed = false;
        Region->set_item_index(f.shade_true_region ? 1 : 0);
    });
}

void TDisplayOptionsForm::BitBtn1Click()
{
    namespace b = setting_bounds;
    guarded(702, no_more_info, QStringLiteral("Error occured interpreting given information"), [this] {
        TForm2& f = main_window();
        // Each number is clamped to its bounds rather than rejected.
        f.graph_pen.width = clamped(*Edit1, b::pen_width);
        f.tangent_pen.width = clamped(*Edit2, b::pen_width);
        f.tangent_field_pen.width = clamped(*Edit3, b::pen_width);
        f.shape_pen.width = clamped(*Edit10, b::pen_width);
        f.chalk_pen.width = clamped(*Edit11, b::chalk_width);
        f.shading_spacing = clamped(*Edit12, b::shading_spacing);
        f.tangent_field_spacing = clamped(*Edit4, b::tangent_field_spacing);
        f.formula_font_height = clamped(*Edit5, b::formula_font_height);
        // The new formula height goes to every pointset that has a formula, with font.height
        // stored negated. Pointsets without a formula are skipped.
        for (int i = 0; i < f.pointsets.count(); ++i)
            if (Tformula* formula = f.pointsets[i].formula) {
                formula->base_size = f.formula_font_height;
                formula->font.height = -f.formula_font_height;
            }
        f.variable_font_height = clamped(*Edit6, b::font_height);
        f.coordinate_font_height = clamped(*Edit7, b::font_height);
        f.area_font_height = clamped(*Edit15, b::font_height);
        f.angle_font_height = clamped(*Edit16, b::font_height);
        f.length_font_height = clamped(*Edit17, b::font_height);
        f.variable_digits = clamped(*Edit13, b::digits);
        f.coordinate_digits = clamped(*Edit14, b::digits);
        f.area_digits = clamped(*Edit18, b::digits);
        f.angle_digits = clamped(*Edit19, b::digits);
        f.length_digits = clamped(*Edit20, b::digits);
        f.axes_pen.width = clamped(*Edit8, b::pen_width);
        f.min_label_distance = clamped(*Edit9, b::label_distance);

        f.graph_pen.colour = ColorGrid1->foreground_colour();
        f.tangent_pen.colour = ColorGrid2->foreground_colour();
        f.tangent_field_pen.colour = ColorGrid3->foreground_colour();
        f.shape_pen.colour = ColorGrid6->foreground_colour();
        f.scatter_pen.colour = ColorGrid7->foreground_colour();
        // The scatter brush takes the pen's colour, so points are filled in their outline colour.
        f.scatter_brush.colour = ColorGrid7->foreground_colour();
        f.chalk_pen.colour = ColorGrid8->foreground_colour();
        f.axes_pen.colour = ColorGrid4->foreground_colour();
        // The paper colours come from the kept indices, not from ColorGrid5, which shows only one
        // of them.
        f.dotted_paper_pen.colour = colour_of_index(dot_index_);
        f.squared_paper_pen.colour = colour_of_index(squares_index_);
        f.x_pi_scale = CheckBox2->isChecked();
        f.y_pi_scale = CheckBox3->isChecked();
        f.show_tangent_field = !CheckBox1->isChecked();
        // Item 0, cross, sets scatter_cross.
        f.scatter_cross = RadioGroup2->item_index() == 0;
        f.shade_true_region = Region->item_index() == 1;
    });
    platform::end_modal(*this, platform::mrOk);
}

void TDisplayOptionsForm::BitBtn3Click()
{
    // Without a main window there are no defaults to restore.
    if (!Form2)
        return;
    // FormActivate reloads the restored defaults into the widgets. settings_changed is set after
    // that call, because FormActivate clears it.
    Form2->setdefaults9();
    FormActivate();
    Form2->settings_changed = true;
}

void TDisplayOptionsForm::RadioGroup1Click()
{
    guarded(700, no_more_info, QStringLiteral("Error occured setting paper attributes"), [this] {
        // The index picks both the caption and which kept colour the shared grid shows. For simple
        // axes the grid is disabled and keeps its last colour.
        switch (RadioGroup1->item_index()) {
        case simple_axes:
            Label12->setText(QStringLiteral("Not available"));
            ColorGrid5->setEnabled(false);
            break;
        case dotted_paper:
            Label12->setText(QStringLiteral("Dot colour"));
            ColorGrid5->setEnabled(true);
            ColorGrid5->set_foreground_index(dot_index_);
            break;
        default:
            Label12->setText(QStringLiteral("Squares colour"));
            ColorGrid5->setEnabled(true);
            ColorGrid5->set_foreground_index(squares_index_);
            break;
        }
    });
}

void TDisplayOptionsForm::ColorGrid5Change()
{
    // Only dotted paper writes dot_index_; any other style writes squares_index_.
    if (RadioGroup1->item_index() == dotted_paper)
        dot_index_ = ColorGrid5->foreground_index();
    else
        squares_index_ = ColorGrid5->foreground_index();
}

void TDisplayOptionsForm::CheckBox2Click()
{
    if (Form2)
        Form2->settings_changed = true;
}

void TDisplayOptionsForm::CheckBox3Click()
{
    if (Form2)
        Form2->settings_changed = true;
}

void TDisplayOptionsForm::select_page(Page page)
{
    // The Page value is used directly as the tab index, so it must follow the order in which the
    // pages were added.
    PageControl1->setCurrentIndex(page);
}

void TDisplayOptionsForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example when the window is restored.
    // Only a show made by the program reloads the fields, so edits not yet applied survive.
    if (!event->spontaneous())
        FormActivate();
}
