// The value boxes of the dummy variables, the "q=" panel, their z-order
// numbers, and freeing graphs together with the main window's references to
// them.
#include "app/main_window.h"

#include "app/box_var.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/number_format.h"
#include "plotwindow/papercanvas.h"

#include "platform/fonts.h"
#include "tools/tangent.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Cell height of the names in Label1 and Label4.
constexpr int label_font_height = 16;

// Greek names use the symbol font upright. Other names use Times New Roman in italic, and every
// name is black.
platform::Font name_font(const Tvariable& variable, int height)
{
    platform::Font font;
    font.name = variable.greek ? "symbol" : "times new roman";
    font.height = height;
    font.style = variable.greek ? 0u : unsigned(platform::fsItalic);
    font.colour = platform::clBlack;
    return font;
}

// Finds the variable by address, not by name. It returns -1 when the variable is not an item of
// the collection.
int index_of_variable(const Tvariables& collection, const Tvariable& variable)
{
    for (int k = 0; k < collection.count(); ++k)
        if (&collection[k] == &variable)
            return k;
    return -1;
}

} // namespace

// A variable is in use when some graph that owns its formula depends on the variable's index.
// Copies that share a formula are skipped, and a variable with no form or not in its form's
// collection counts as unused.
bool Tbox_var::in_use(const Tcollection<tpointset>& graphs) const
{
    const int k = form ? index_of_variable(form->variables, *this) : -1;
    if (k < 0)
        return false;
    for (int i = 0; i < graphs.count(); ++i) {
        const tpointset& graph = graphs[i];
        if (graph.owns_formula && graph.formula && graph.formula->depends_on_variable(k))
            return true;
    }
    return false;
}

// The old rectangle is first painted white at its old size, so a box that shrinks leaves no trace.
// Then the size is worked out again. With h = 15, a name 10 wide and a value part 40 wide, the
// width is 10 + 40 + 3 + 1 = 54. The height is the taller text plus 2.
void Tbox_var::draw(TForm2& main, Tpapercanvas& surface)
{
    if (!box)
        return;
    const int h = main.variable_font_height;
    const platform::Font font = name_font(*this, h);
    platform::Font plain = font;
    plain.style = 0;
    // A variable in error shows " error" in place of " = value". The value uses variable_digits.
    const std::string value_part =
        in_error ? std::string(" error") : " = " + format_general(get_value(), main.variable_digits);

    int name_width = 0, name_height = 0, value_width = 0, value_height = 0;
    text_extent(name_width, name_height, QString::fromStdString(name), font, main);
    text_extent(value_width, value_height, QString::fromStdString(value_part), plain, main);

    Tbox& b = *box;
    surface.set_pen(platform::clWhite, platform::pmCopy, platform::psSolid, 1);
    surface.set_brush(platform::clWhite, platform::bsSolid);
    surface.rectangle(b.left, b.top, b.left + b.width, b.top + b.height);
    b.width = name_width + value_width + h / 5 + 1;
    b.height = std::max(name_height, value_height) + 2;
    surface.set_pen(platform::clBlack, platform::pmCopy, platform::psSolid, 1);
    surface.rectangle(b.left, b.top, b.left + b.width, b.top + b.height);

    // The text goes on with a clear brush so the box's fill shows behind it. The solid brush is
    // restored afterwards.
    surface.set_brush(platform::clWhite, platform::bsClear);
    surface.set_font(font.name, font.height, font.style, font.colour);
    surface.textout(b.left + h / 5, b.top + 1, name);
    surface.set_font(plain.name, plain.height, plain.style, plain.colour);
    surface.textout(b.left + h / 5 + name_width, b.top + 1, value_part);
    surface.set_brush(platform::clWhite, platform::bsSolid);
}

// Only dummy variables have boxes drawn. A selected variable that no graph uses any more is
// deselected, and the dummy controls are then disabled.
void TForm2::show_all_variables(Tpapercanvas& surface)
{
    for (int k = variable_index::first_dummy; k < variables.count(); ++k) {
        auto& variable = static_cast<Tbox_var&>(variables[k]);
        if (variable.in_use(pointsets))
            variable.draw(*this, surface);
        else if (k == selected_var)
            selected_var = -1;
    }
    if (selected_var == -1)
        dummy_enabled(false);
}

// Does nothing unless selected_var is a valid index. The name label gets the variable's font, with
// a blank on each side.
void TForm2::show_variable()
{
    if (!variables.valid_index(selected_var))
        return;
    auto& variable = static_cast<Tbox_var&>(variables[selected_var]);
    const platform::Font font = name_font(variable, label_font_height);
    Label1->setFont(platform::qfont(font));
    Label1->setText(" " + platform::font_text(font, QString::fromStdString(variable.name)) + " ");
    {
        // Shown, not typed: the edits' change handlers must not read the
        // rounded text back into the step and factor.
        const QSignalBlocker block_step(Edit2), block_factor(Edit3);
        // The step and factor are shown with 5 significant digits.
        Edit2->setText(format_general_qs(variable.step, 5));
        Edit3->setText(format_general_qs(variable.factor, 5));
    }
    variable.draw(*this, *screen_canvas);
}

// Opens only for a dummy variable that has a box. The panel's left edge is the box's left, held so
// the panel stays inside the window. With a window 800 wide, a panel 200 wide and a box at 700,
// the panel goes to 600.
void TForm2::open_value_panel(int k)
{
    if (!variables.valid_index(k) || k < variable_index::first_dummy)
        return;
    auto& variable = static_cast<Tbox_var&>(variables[k]);
    if (!variable.box)
        return;
    selected_var = k;
    dummy_enabled(true);
    show_variable();
    Panel4->move(std::min(width() - Panel4->width(), variable.box->left), variable.box->top);
    platform::Font font;
    font.name = variable.greek ? "symbol" : "times new roman";
    font.height = label_font_height;
    Label4->setFont(platform::qfont(font));
    Label4->setText(platform::font_text(font, QString::fromStdString(variable.name)) + "=");
    Edit1->setText(format_general_qs(variable.get_value(), variable_digits));
    Panel4->show();
    Panel4->raise();
    Edit1->setFocus();
}

// Each box used by the formula takes the next tag, in index order. This leaves it above every box
// tagged earlier, and next_tag grows by one per box.
void TForm2::put_new_vars_on_top(const Tformula& formula)
{
    for (int k = variable_index::first_dummy; k < variables.count(); ++k) {
        auto& variable = static_cast<Tbox_var&>(variables[k]);
        if (variable.box && formula.uses_variable(k))
            variable.box->tag = next_tag++;
    }
}

// For a graph that owns an assignment formula, the first glyph's code minus variable_0 is the
// assigned variable's index. An index outside the dummy range gives -1, as does an empty formula
// or another formula kind.
int TForm2::assigned_variable_of(const tpointset& graph) const
{
    const Tformula* formula = graph.formula;
    if (!graph.owns_formula || !formula || formula->formula_kind != formula_kind::assignment ||
        formula->hyglif_count == 0)
        return -1;
    const int k = formula->hyglif_at(0).code - glyph::variable_0;
    return k >= variable_index::first_dummy && variables.valid_index(k) ? k : -1;
}

// Every pointer the window holds to the graph is nulled before pointsets.free removes it.
void TForm2::free_pointset(tpointset& graph)
{
    if (param_pointset == &graph)
        param_pointset = nullptr;
    if (de_pointset == &graph)
        de_pointset = nullptr;
    if (fit_pointset == &graph)
        fit_pointset = nullptr;
    if (plot_pointset == &graph)
        plot_pointset = nullptr;
    // Lines that still touch the graph keep no reference to it.
    for (int i = 0; i < tangents.count(); ++i)
        if (tangents[i].pointset == &graph)
            tangents[i].pointset = nullptr;
    // A variable whose assignment goes is no longer in error and takes back
    // its earlier value.
    const int k = assigned_variable_of(graph);
    if (k >= 0)
        static_cast<Tbox_var&>(variables[k]).take_back_value();
    pointsets.free(graph);
}

// Frees every other graph that shares this graph's formula without owning it. Its tangents go
// first, and the walk runs from the last index down.
void TForm2::delete_non_current_pointsets(tpointset& graph)
{
    for (int i = pointsets.count() - 1; i >= 0; --i) {
        tpointset& copy = pointsets[i];
        if (&copy == &graph || copy.owns_formula || copy.formula != graph.formula)
            continue;
        delete_ps_tangents(copy);
        free_pointset(copy);
    }
}
