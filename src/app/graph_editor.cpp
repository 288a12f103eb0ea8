/*
 * Edits the pen of the graph that TForm2::near_graph names, and can delete that graph. Showing the
 * form reads the pen's width and colour into the edit and the colour grid. OK writes the clamped
 * width and the chosen colour back and closes with Ok. Delete closes with No. After a question it
 * removes a graph that owns its formula, together with its pair, kept copies and lines. A kept
 * copy and its partner go without a question. Every handler looks the graph up again through
 * edited_graph, and a missing graph raises an error inside guarded.
 */
#include "app/graph_editor.h"

#include "app/main_window.h"
#include "app/pointset.h"
#include "app/startup.h"
#include "mathlib/colours.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "mathlib/maths95.h"
#include "mathlib/number_format.h"
#include "platform/colour_grid.h"
#include "platform/dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr int grid_size = 16;

// The grid index holding exactly this colour, -1 for none.
int exact_index_of(int colour)
{
    // Only an exact match counts; a colour not in the 16 grid entries gives -1.
    for (int i = 0; i < grid_size; ++i)
        if (colour_of_index(i) == colour)
            return i;
    return -1;
}

} // namespace

TGraphColourForm::TGraphColourForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("GraphColourForm");
    setWindowTitle("Graph Editor");

    auto* thickness = new QLabel("Line Thickness", this);
    thickness->setGeometry(12, 12, 100, 20);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(120, 10, 60, 24);
    auto* colour = new QLabel("Line Colour", this);
    colour->setGeometry(12, 48, 100, 20);
    ColorGrid1 = new platform::ColourGrid(this);
    ColorGrid1->setObjectName("ColorGrid1");
    ColorGrid1->set_background_enabled(false);
    ColorGrid1->setGeometry(120, 46, 120, 96);

    const auto button = [this](QPushButton*& b, const char* name, const char* text, int left) {
        b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(left, 190, 84, 28);
    };
    button(BitBtn1, "BitBtn1", "OK", 12);
    button(BitBtn2, "BitBtn2", "Cancel", 106);
    button(BitBtn3, "BitBtn3", "&Delete", 200);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { platform::end_modal(*this, platform::mrCancel); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });

    resize(designed_width, designed_height);
}

void TGraphColourForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows made by the program load the pen; spontaneous ones, such as restoring the window,
    // leave the fields alone.
    if (!event->spontaneous())
        FormShow();
}

tpointset* TGraphColourForm::edited_graph() const
{
    // A missing main window, or a near_graph outside 0 to count minus 1, counts as no graph.
    if (!Form2 || Form2->near_graph < 0 || Form2->near_graph >= Form2->pointsets.count())
        return nullptr;
    return &Form2->pointsets[Form2->near_graph];
}

void TGraphColourForm::FormShow()
{
    guarded(912, "Error occured interpreting information", [this] {
        tpointset* graph = edited_graph();
        if (!graph)
            throw ERangeError("No graph to edit");
        Edit1->setText(QString::number(graph->pen.width));
        const int index = exact_index_of(graph->pen.colour);
        // A colour that is not one of the grid's leaves the grid's earlier selection in place.
        if (index >= 0)
            ColorGrid1->set_foreground_index(index);
    });
}

void TGraphColourForm::BitBtn1Click()
{
    guarded(910, "Error occured interpreting information", [this] {
        tpointset* graph = edited_graph();
        if (!graph)
            throw ERangeError("No graph to edit");
        // The edit's whole number is clamped, so for example 0 becomes 1 and 25 becomes 10.
        const int width = clamp_int(edit_to_int(Edit1->text()), min_width, max_width);
        graph->pen.width = width;
        graph->pen.colour = colour_of_index(ColorGrid1->foreground_index());
        platform::end_modal(*this, platform::mrOk);
    });
}

void TGraphColourForm::BitBtn3Click()
{
    guarded(911, "Error occured deleting graph", [this] {
        tpointset* graph = edited_graph();
        if (graph && Form2) {
            // A graph that does not own its formula is a kept copy and goes without asking; an
            // owner is deleted only when the answer is Yes.
            if (!graph->owns_formula)
                delete_kept_copy(*Form2, *graph);
            else if (platform::dialogs().question(
                         "This will remove the equation as well from the computer. Do you wish to proceed",
                         "Delete") == platform::mrYes)
                delete_live_graph(*Form2, *graph);
        }
    });
    // Closes with No even after an error or a No answer, since it sits outside guarded.
    platform::end_modal(*this, platform::mrNo);
}

void TGraphColourForm::delete_live_graph(TForm2& form, tpointset& graph)
{
    // Both halves of a pair go, each with its kept copies and their lines;
    // the y half's copies first, so that no copy names a freed first graph.
    tpointset* first = graph.is_partner && graph.first_of_pair ? graph.first_of_pair : &graph;
    tpointset* second = first->partner;
    // near_graph is cleared before freeing so that no command sees an index of a freed graph.
    form.near_graph = -1;
    for (tpointset* half : {second, first}) {
        if (!half)
            continue;
        form.delete_non_current_pointsets(*half);
        form.delete_ps_tangents(*half);
    }
    for (tpointset* half : {second, first})
        if (half)
            form.free_pointset(*half);
    form.show_all_variables(*form.screen_canvas);
}

void TGraphColourForm::delete_kept_copy(TForm2& form, tpointset& graph)
{
    // Starts from the x half as in delete_live_graph, but frees only the pair itself; it deletes
    // no other kept copies.
    tpointset* first = graph.is_partner && graph.first_of_pair ? graph.first_of_pair : &graph;
    tpointset* second = first->partner;
    form.near_graph = -1;
    for (tpointset* half : {first, second})
        if (half)
            form.delete_ps_tangents(*half);
    for (tpointset* half : {second, first})
        if (half)
            form.free_pointset(*half);
    form.show_all_variables(*form.screen_canvas);
}
