// What a lesson throws at the main window: resizing it very small and very
// large, deleting graphs while a staged repaint is under way, a repaint while
// a formula is being edited, and many new and delete cycles.
#include "app/main_window.h"
#include "app/pointset.h"
#include "app/startup.h"
#include "formula/editor_window.h"
#include "formula/formula.h"
#include "main_window_fixture.h"
#include "support/formula_builder.h"

#include <QAction>
#include <QEvent>

#include <gtest/gtest.h>

#include <functional>

#include <string>

namespace {

using support::enter;

class Robustness : public support::MainWindowTest {
protected:
    // Circles traced here would ask the closed-loop question at every replot.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        form->check_loops = false;
    }
    // Scripts the two entry windows that Formula1 opens, x first and then y, and lets information
    // boxes pass. The script object ends with the call, so its expectations cover only this one
    // command.
    void new_pair(const std::string& x, const std::string& y)
    {
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        script.expect_modal("Tedit_form", enter(x));
        script.expect_modal("Tedit_form", enter(y));
        form->Formula1->trigger();
    }
    // Delete1 acts on the graph in popup_graph, so that index is set before the command fires.
    // Information boxes raised by the deletion are allowed.
    void delete_graph(int i)
    {
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        form->popup_graph = i;
        form->Delete1->trigger();
    }
    int graphs() const { return form->pointsets.count(); }
    // Returns a reference into the live pointsets list, so re-read it after any add or delete.
    tpointset& graph(int i) { return form->pointsets[i]; }
};

TEST_F(Robustness, ResizingVerySmallAndVeryLarge)
{
    new_equation("y={sin}x");
    new_pair("x={cos}t", "y={sin}t");
    // One equation plus one parametric pair gives three pointsets, so each half of a pair counts
    // as its own graph.
    ASSERT_EQ(graphs(), 3);
    struct Size {
        int width, height;
    };
    // Degenerate sizes (0 x 0, 1 x 1) and one far larger than the screen come before the fixture's
    // own size, so the last pass restores the starting client area.
    for (const Size s : {Size{1, 1}, Size{0, 0}, Size{20, 39}, Size{30, 94}, Size{100, 30}, Size{2600, 1800},
                         Size{client_width, client_height}}) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        form->set_client_size(s.width, s.height);
        QCoreApplication::processEvents();
        // Once events are processed, the off-screen image has to match the new client area, even
        // at zero size.
        EXPECT_EQ(form->image().size(), QSize(form->client_width(), form->client_height()));
        // At each size it repaints, recalculates and cleans, then adds and removes a graph, so the
        // list operations run under that geometry too.
        form->repaint_now();
        form->refresh_calc(false);
        form->Clean1->trigger();
        idle_until_done();
        new_equation("y=x");
        ASSERT_EQ(graphs(), 4);
        // With four graphs, index 3 is the y=x just added, so the original three are left.
        delete_graph(3);
        EXPECT_EQ(graphs(), 3);
    }
    // Back at the start size the curves are traced across it again.
    form->refresh_calc(false);
    // The first curve's sample count follows the width, client_width + 1 samples, which shows it
    // was traced again at the restored size.
    EXPECT_EQ(graph(0).x_values->size, client_width + 1);
}

TEST_F(Robustness, DeletingGraphsAtEveryStageOfAStagedRepaint)
{
    // Stage 7 is where a finished repaint ends, as the assertion below checks, so every stage of
    // the staged repaint gets an interruption.
    for (int stage = 1; stage <= 7; ++stage) {
        SCOPED_TRACE(stage);
        // Each stage starts from an empty list, so deletion always finds the same four graphs.
        form->pointsets.clear();
        new_equation("y={sin}x");
        new_pair("x={cos}t", "y={sin}t");
        new_equation("y=ax");
        ASSERT_EQ(graphs(), 4);
        form->repaint_requested = true;
        form->AppIdle();
        // The repaint advances one step per AppIdle call until it reaches the target stage or
        // reports no work left.
        while (form->idle_stage < stage && form->AppIdle()) {
        }
        delete_graph(2);  // the y half: the whole pair goes
        // After the pair goes, the list is [sin x, ax], so deleting index 0 leaves only y=ax.
        delete_graph(0);
        idle_until_done();
        ASSERT_EQ(graphs(), 1);
        // fit_pointset has to move to the surviving graph rather than keep pointing at a deleted
        // one.
        EXPECT_EQ(form->fit_pointset, &graph(0));
        EXPECT_EQ(form->idle_stage, 7);
    }
}

TEST_F(Robustness, RepeatedNewAndDeleteCycles)
{
    const int first_tag = form->next_tag;
    for (int cycle = 0; cycle < 12; ++cycle) {
        SCOPED_TRACE(cycle);
        new_equation("y=ax+b");
        new_pair("x=a{cos}t", "y={sin}t");
        // "c=2" adds one pointset and the empty entry adds none, so 1 + 2 + 1 gives the four
        // graphs checked below.
        new_equation("c=2");
        new_equation("");
        idle_until_done();
        ASSERT_EQ(graphs(), 4);
        // The first label's top stays at 60 on every cycle, so repeated adds and deletes do not
        // shift the formula layout.
        EXPECT_EQ(graph(0).formula->box.top, 60);
        // Deleting from the end keeps each index valid as the list shrinks.
        while (graphs() > 0)
            delete_graph(graphs() - 1);
        idle_until_done();
        EXPECT_EQ(form->fit_pointset, nullptr);
        EXPECT_EQ(form->param_entry_state, 0);
    }
    EXPECT_EQ(graphs(), 0);
    // Tags keep rising across cycles; the count only has to exceed the starting value.
    EXPECT_GT(form->next_tag, first_tag);
}

TEST_F(Robustness, RepaintWhileAFormulaIsEditedLeavesItToTheEntryWindow)
{
    new_equation("y=x");
    // The label's box is copied before editing so its position can be compared after the entry
    // window closes.
    const Tbox label = graph(0).formula->box;
    support::ScriptedDialogs script;
    // This runs while the entry window is modal, so every main-window call below happens
    // underneath it.
    script.expect_modal("Tedit_form", [&](QWidget& w) {
        auto& entry = static_cast<Tedit_form&>(w);
        Tformula& f = *graph(0).formula;
        const int left = f.left, top = f.top;
        // The main window repaints (a resize, an exposed part) under the entry window.
        form->repaint_now();
        form->Clean1->trigger();
        // The formula must stay attached to the entry window through the repaint and clean, at the
        // same position.
        EXPECT_EQ(f.display_form, &entry);
        EXPECT_EQ(f.left, left);
        EXPECT_EQ(f.top, top);
        enter("{AC}y=2x")(w);
    });
    form->popup_graph = 0;
    form->EditFormula1->trigger();
    script.verify();
    ASSERT_EQ(graphs(), 1);
    // Once closed, the formula is displayed by the main window again, at the label's original
    // corner.
    EXPECT_EQ(graph(0).formula->display_form, form);
    EXPECT_EQ(graph(0).formula->box.left, label.left);
    EXPECT_EQ(graph(0).formula->box.top, label.top);
    EXPECT_EQ(form->canvas().pixel(label.left, label.top), platform::clRed);
}

TEST_F(Robustness, EntryWindowHoldsNoFormulaOnceClosed)
{
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"new equation", [&] { new_equation("y=x"); }},
        {"nothing entered", [&] { new_equation(""); }},
        {"parametric pair", [&] { new_pair("x={cos}t", "y={sin}t"); }},
        {"pair abandoned", [&] { new_pair("x={cos}t", ""); }},
        {"formula emptied", [&] {
             new_equation("y=x");
             support::ScriptedDialogs script;
             script.expect_modal("Tedit_form", enter("{AC}"));
             form->popup_graph = graphs() - 1;
             form->EditFormula1->trigger();
         }},
        {"graph deleted", [&] {
             new_equation("y=x");
             delete_graph(graphs() - 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        // After every kind of ending, including abandoned and emptied entries, the entry window
        // must hold no formula.
        EXPECT_EQ(edit_form->formula, nullptr);
        // Events that reach the closed window late touch no formula.
        QEvent activation(QEvent::ActivationChange);
        QCoreApplication::sendEvent(edit_form, &activation);
        edit_form->repaint_now();
        QCoreApplication::processEvents();
    }
}

} // namespace
