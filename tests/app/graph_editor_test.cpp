/*
 * Checks the graph editor window opened on one graph through near_graph. It covers what the window
 * shows of the pen, what OK stores and what happens with a width it cannot read. It also covers
 * how its delete button removes live graphs, kept copies and parametric pairs together with their
 * tangents. open_on queues the editor as the next modal window with the work to run on it and
 * returns the modal result. step_a turns on Keep Old Graphs and steps the dummy variable a, so
 * graphs using a stay as copies next to newly plotted live ones. After each deletion the document
 * is written out and read back, to show that no graph was left without formula and owner.
 */
#include "app/graph_editor.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "files/document_file.h"
#include "main_window_fixture.h"
#include "mathlib/colours.h"
#include "platform/colour_grid.h"
#include "tools/tangent.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

namespace {

class GraphEditor : public support::MainWindowTest {
protected:
    int graphs() const { return form->pointsets.count(); }
    tpointset& graph(int i) { return form->pointsets[i]; }
    static TGraphColourForm& editor(QWidget& w) { return static_cast<TGraphColourForm&>(w); }

    // Opens the editor on graph i and works it; returns the modal result.
    int open_on(int i, support::ScriptedDialogs& script, support::ScriptedDialogs::WindowWork work,
                int result = platform::mrCancel)
    {
        // near_graph selects the graph the editor opens on, so it must be set before show_modal.
        form->near_graph = i;
        script.expect_modal("TGraphColourForm", std::move(work), result);
        return platform::show_modal(*GraphColourForm);
    }

    // Keep Old Graphs on, then one step of the dummy variable a: the graphs
    // using a are kept as copies and plotted anew.
    void step_a()
    {
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        if (!form->keep_old_graphs)
            form->Keepoldgraphs1Click();
        form->selected_var = form->variables.index_of("a");
        form->dummy_enabled(true);
        form->show_variable();
        // a is selected and its dummy controls are enabled before addbutton steps it.
        form->addbutton->click();
    }

    void add_tangent(tpointset& g)
    {
        // The tangent is placed at point index size/2, the middle of the graph's points.
        Ttangent::CreateAtPoint(form->tangents, g, g.x_values->size / 2, 0.5L, false, form->tangent_pen, *form);
    }

    void enter_pair(const std::string& x, const std::string& y)
    {
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        script.expect_modal("Tedit_form", support::enter(x));
        script.expect_modal("Tedit_form", support::enter(y));
        form->Formula1->trigger();
    }

    // The document as saved reads back, without box 999 for a graph left
    // with neither formula nor owner.
    void expect_document_reopens()
    {
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        const std::string text = document_text(*form);
        EXPECT_NO_THROW(read_document(*form, text, false));
        EXPECT_FALSE(script.information_box_shown(999));
    }
};

TEST_F(GraphEditor, ShowsThePenAndOkStoresIt)
{
    new_equation("y=x");
    support::ScriptedDialogs script;
    // The pen set here should show up in the editor as width text 3 and grid index 4.
    graph(0).pen.colour = colour_of_index(4);
    graph(0).pen.width = 3;
    open_on(0, script, [](QWidget& w) {
        EXPECT_EQ(editor(w).Edit1->text(), "3");
        EXPECT_EQ(editor(w).ColorGrid1->foreground_index(), 4);
    });
    // A colour outside the grid leaves it at the index it showed last; OK
    // gives that index's colour.
    graph(0).pen.colour = rgb_of(1, 2, 3);
    EXPECT_EQ(open_on(0, script,
                      [](QWidget& w) {
                          EXPECT_EQ(editor(w).ColorGrid1->foreground_index(), 4);
                          editor(w).BitBtn1->click();
                      }),
              platform::mrOk);
    EXPECT_EQ(graph(0).pen.colour, colour_of_index(4));
    EXPECT_EQ(graph(0).pen.width, 3);
}

TEST_F(GraphEditor, OkClampsTheWidthAndTakesThePickedColour)
{
    new_equation("y=x");
    const struct {
        const char* text;
        int width;
    } cases[] = {{"0", 1}, {"25", 10}, {"-4", 1}, {"7", 7}, {" 2 ", 2}};
    for (const auto& c : cases) {
        support::ScriptedDialogs script;
        open_on(0, script, [&](QWidget& w) {
            editor(w).Edit1->setText(c.text);
            // Colour 9 is picked every time, so OK must store it whatever width is typed.
            editor(w).ColorGrid1->pick_foreground(9);
            editor(w).BitBtn1->click();
        });
        EXPECT_EQ(graph(0).pen.width, c.width) << c.text;
        EXPECT_EQ(graph(0).pen.colour, colour_of_index(9)) << c.text;
    }
}

TEST_F(GraphEditor, UnreadableWidthKeepsTheEditorOpen)
{
    new_equation("y=x");
    graph(0).pen.width = 2;
    support::ScriptedDialogs script;
    const int result = open_on(0, script, [&](QWidget& w) {
        editor(w).Edit1->setText("abc");
        // The box is expected only now, because it is the OK click that raises box 910.
        script.expect_information_box(910);
        editor(w).BitBtn1->click();
        // After box 910 the editor stays open, so the modal result is the script's Cancel and the
        // old width 2 remains.
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(result, platform::mrCancel);
    EXPECT_EQ(script.information_box_numbers(), std::vector<int>{910});
    EXPECT_EQ(graph(0).pen.width, 2);
}

TEST_F(GraphEditor, DeletingALiveGraphAsksAndTakesItsCopiesAndLines)
{
    new_equation("y=2");
    new_equation("y=ax");
    step_a();
    // 0 y=2 untouched, 1 the kept y=ax, 2 the live y=ax.
    ASSERT_EQ(graphs(), 3);
    ASSERT_FALSE(graph(1).owns_formula);
    Tformula* other = graph(0).formula;
    add_tangent(graph(2));
    add_tangent(graph(0));
    ASSERT_EQ(form->tangents.count(), 4);

    support::ScriptedDialogs script;
    // The question is queued inside the window work, so it is expected only after the editor has
    // opened.
    const auto press_delete = [&](int answer) {
        return [&, answer](QWidget& w) {
            script.expect_question("This will remove the equation as well from the computer. Do you wish to proceed",
                                   answer);
            editor(w).BitBtn3->click();
        };
    };
    // Answering No leaves every graph and tangent in place, and the editor still ends with mrNo.
    EXPECT_EQ(open_on(2, script, press_delete(platform::mrNo)), platform::mrNo);
    EXPECT_EQ(graphs(), 3);
    EXPECT_EQ(form->tangents.count(), 4);

    // Yes removes the live y=ax together with its kept copy, which leaves y=2 alone at index 0
    // with the tangents that belong to it.
    EXPECT_EQ(open_on(2, script, press_delete(platform::mrYes)), platform::mrNo);
    script.verify();
    ASSERT_EQ(graphs(), 1);
    EXPECT_EQ(graph(0).formula, other);
    ASSERT_EQ(form->tangents.count(), 3);
    EXPECT_EQ(form->tangents[2].pointset, &graph(0));
    EXPECT_TRUE(script.information_boxes().empty());
    expect_document_reopens();
}

TEST_F(GraphEditor, AKeptCopyGoesAloneWithoutAQuestion)
{
    new_equation("y=ax");
    step_a();
    ASSERT_EQ(graphs(), 2);
    add_tangent(graph(0));
    add_tangent(graph(1));
    support::ScriptedDialogs script;
    // A kept copy is removed without a question, and the live graph that remains still owns its
    // formula.
    EXPECT_EQ(open_on(0, script, [](QWidget& w) { editor(w).BitBtn3->click(); }), platform::mrNo);
    ASSERT_EQ(graphs(), 1);
    EXPECT_TRUE(graph(0).owns_formula);
    ASSERT_EQ(form->tangents.count(), 3);
    EXPECT_EQ(form->tangents[2].pointset, &graph(0));
    EXPECT_TRUE(script.information_boxes().empty());
    expect_document_reopens();
}

TEST_F(GraphEditor, ParametricPairsWithKeptCopies)
{
    // Opened on the live first graph, the live y half or the kept first copy.
    const struct {
        const char* name;
        int index;
        bool asks;
        int left;
    } cases[] = {{"live first graph", 2, true, 0}, {"live y half", 3, true, 0}, {"kept copy", 0, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass frees the last graph, so the graphs still waiting to be freed keep their
        // indices.
        while (graphs() > 0)
            form->free_pointset(graph(graphs() - 1));
        enter_pair("x=at", "y=t");
        step_a();
        ASSERT_EQ(graphs(), 4);
        ASSERT_EQ(graph(2).partner, &graph(3));
        ASSERT_EQ(graph(0).partner, &graph(1));
        support::ScriptedDialogs script;
        open_on(c.index, script, [&](QWidget& w) {
            if (c.asks)
                script.expect_question(
                    "This will remove the equation as well from the computer. Do you wish to proceed",
                    platform::mrYes);
            editor(w).BitBtn3->click();
        });
        script.verify();
        ASSERT_EQ(graphs(), c.left);
        if (c.left == 2) {
            EXPECT_EQ(graph(0).partner, &graph(1));
            EXPECT_TRUE(graph(0).owns_formula);
            // param_pointset follows the live pair to its new index 0.
            EXPECT_EQ(form->param_pointset, &graph(0));
        } else {
            EXPECT_EQ(form->param_pointset, nullptr);
        }
        expect_document_reopens();
        // Turns Keep Old Graphs off, so step_a turns it on again in the next case.
        form->Keepoldgraphs1Click();
    }
}

} // namespace
