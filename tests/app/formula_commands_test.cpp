/*
 * Drives the main window's formula commands through scripted modal dialogs and checks the document
 * they leave behind. It checks which graphs exist and the formula kind of each, which graph is
 * current for fitting, differential equations or parametric entry, where label boxes land and what
 * the canvas shows. new_equation is used to enter a single formula. ScriptedDialogs queues the
 * modal windows a command is expected to open, in order, each with work to run on it, and verify
 * is called after the triggering command. The helpers read the pointset collection by index, so
 * the indices shift whenever a graph is deleted.
 */
#include "app/box_var.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "app/startup.h"
#include "formula/editor_window.h"
#include "formula/formula.h"
#include "formula/password_dialogs.h"
#include "main_window_fixture.h"
#include "support/formula_builder.h"
#include "support/glyph_notation.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using support::enter;

class FormulaCommands : public support::MainWindowTest {
protected:
    // The pairs entered here are circles; the closed-loop question is the
    // tracer's and is tested with it.
    void SetUp() override
    {
        // The base SetUp must run first, because form, which it provides, is used on the next
        // line.
        MainWindowTest::SetUp();
        form->check_loops = false;
    }
    int graphs() const { return form->pointsets.count(); }
    tpointset& graph(int i) { return form->pointsets[i]; }
    // A graph without a formula reads as -1, so a kind check on it fails instead of dereferencing
    // null.
    int kind(int i) { return graph(i).formula ? graph(i).formula->formula_kind : -1; }
};

TEST_F(FormulaCommands, NewExplicitEquationIsPlottedAndSelectedForFitting)
{
    // A single explicit equation yields one graph that owns its formula and becomes the fitting
    // graph, with parametric entry left at state 0.
    new_equation("y=2x");
    ASSERT_EQ(graphs(), 1);
    EXPECT_EQ(kind(0), formula_kind::y_of_x);
    EXPECT_TRUE(graph(0).owns_formula);
    EXPECT_EQ(form->fit_pointset, &graph(0));
    EXPECT_EQ(form->param_entry_state, 0);
    EXPECT_EQ(graph(0).formula->display_form, form);
    EXPECT_EQ(graph(0).pen, form->graph_pen);
    // Its label box: red frame (the fitting graph).
    const Tbox& box = graph(0).formula->box;
    // The box's top-left pixel is its frame, which is red because this graph is the fitting graph.
    EXPECT_EQ(form->canvas().pixel(box.left, box.top), platform::clRed);
}

TEST_F(FormulaCommands, NewDifferentialEquationBecomesTheCurrentOne)
{
    // The whole window is painted again at once only when the current
    // differential equation was of first order.
    struct Case {
        const char* keys;
        int kind;
        bool current;
        bool repainted;
    };
    // The cases run in order on one window and share its state. The repaint flag follows the
    // order: {dydx}=x finds no current equation (false), {d2ydx2}=x follows a first-order one
    // (true), and {dydx}=y follows a second-order one (false). After that, both y= cases follow
    // the first-order {dydx}=y (true).
    const Case cases[] = {
        {"{dydx}=x", formula_kind::first_order_de, true, false},
        {"{d2ydx2}=x", formula_kind::second_order_de, true, true},
        {"{dydx}=y", formula_kind::first_order_de, true, false},
        {"y=x", formula_kind::y_of_x, false, true},
        {"y=2x", formula_kind::y_of_x, false, true},
    };
    // current tracks the most recent differential equation, so the y_of_x cases leave de_pointset
    // on the {dydx}=y graph.
    tpointset* current = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::vector<std::string> calls;
        form->canvas().record = &calls;
        new_equation(c.keys);
        form->canvas().record = nullptr;
        tpointset& added = graph(graphs() - 1);
        ASSERT_EQ(kind(graphs() - 1), c.kind);
        if (c.current)
            current = &added;
        EXPECT_EQ(form->de_pointset, current);
        // A whole-window repaint appears as a fill_rect from 0,0 spanning the client size. rfind
        // at position 0 tests for that prefix.
        const std::string whole = "fill_rect 0 0 " + std::to_string(client_width) + " " +
                                  std::to_string(client_height) + " ";
        EXPECT_EQ(std::any_of(calls.begin(), calls.end(), [&](const std::string& call) {
                      return call.rfind(whole, 0) == 0;
                  }),
                  c.repainted);
    }
    // Its label box is framed green.
    const Tbox& box = form->de_pointset->formula->box;
    // The frames are checked on a fresh picture, with the current equation's box framed green.
    form->repaint_now();
    EXPECT_EQ(form->canvas().pixel(box.left, box.top), platform::clGreen);
}

TEST_F(FormulaCommands, NothingEnteredLeavesTheDocumentAsItWas)
{
    const int tag = form->next_tag;
    // An empty entry adds no graph and leaves no pending new_formula, yet it still uses up one
    // tag.
    new_equation("");
    EXPECT_EQ(graphs(), 0);
    EXPECT_EQ(form->new_formula, nullptr);
    // Only the discarded formula's box took a number.
    EXPECT_EQ(form->next_tag, tag + 1);
}

TEST_F(FormulaCommands, NewEquationMayUseEveryVariableButT)
{
    support::ScriptedDialogs script;
    // The flags are checked inside the entry window, while they are set for this entry. In
    // ParametricPairInTwoSteps, t becomes allowed for the y half.
    script.expect_modal("Tedit_form", [&](QWidget& w) {
        for (int k = 0; k < form->variables.count(); ++k) {
            SCOPED_TRACE(form->variables[k].name);
            EXPECT_EQ(form->variables[k].allowed, k != variable_index::t);
        }
        // Pressing enter ends the modal window, so the click returns.
        static_cast<Tedit_form&>(w).enterClick();
    });
    form->SpeedButton14->click();
}

TEST_F(FormulaCommands, LabelBoxPlacement)
{
    struct Case {
        int owners;
        int client_height;
        int top;
    };
    // Each owning graph pushes the box down 30 pixels from 60. With 5 owners and height 600 it
    // lands at 60 + 5*30 = 210, but with height 250 the same 5 owners give 170, so the window
    // height caps the position.
    for (const Case c : {Case{0, 600, 60}, Case{5, 600, 210}, Case{5, 250, 170}, Case{1, 250, 90}}) {
        SCOPED_TRACE(std::to_string(c.owners) + " graphs, height " + std::to_string(c.client_height));
        // Clearing the collection for each case makes the count of owners start from zero.
        form->pointsets.clear();
        form->set_client_size(client_width, c.client_height);
        // Lets the resize settle before place_label_box reads the client size.
        QCoreApplication::processEvents();
        for (int i = 0; i < c.owners + 2; ++i) {
            tpointset& g = tpointset::Create(form->pointsets, 4, 4, form->graph_pen, true);
            // Two copies that do not own a formula do not count.
            g.owns_formula = i < c.owners;
        }
        // The formula stands alone, outside every pointset, so only the graphs created above are
        // counted.
        Tformula formula(0, 0, form->formula_font_height, form, form, &form->variables, form, nullptr);
        set_formula(formula, "y=x");
        form->place_label_box(formula);
        EXPECT_EQ(formula.box.top, c.top);
        // The box sits against the right edge of the frame, with a 5-pixel margin.
        EXPECT_EQ(formula.box.left, form->frameGeometry().width() - formula.box.width - 5);
        EXPECT_GT(formula.box.width, 10);
        // The formula's text is inset 2 pixels from its box on both axes.
        EXPECT_EQ(formula.left, formula.box.left + 2);
        EXPECT_EQ(formula.top, formula.box.top + 2);
    }
}

TEST_F(FormulaCommands, SecondLabelBoxGoesBelowTheFirst)
{
    new_equation("y=x");
    new_equation("y=2x");
    ASSERT_EQ(graphs(), 2);
    EXPECT_EQ(graph(0).formula->box.top, 60);
    // The second box is 30 pixels below the first, the same step that LabelBoxPlacement shows.
    EXPECT_EQ(graph(1).formula->box.top, 90);
}

TEST_F(FormulaCommands, ParametricPairInTwoSteps)
{
    support::ScriptedDialogs script;
    script.expect_modal("Tedit_form", enter("x={cos}t"));
    script.expect_modal("Tedit_form", [&](QWidget& w) {
        // Entry state 2 means the y half is being asked for, and it returns to 0 once the pair is
        // complete.
        EXPECT_EQ(form->param_entry_state, 2);
        EXPECT_EQ(w.windowTitle(), "Parametric equation: y=");
        // For the y half, x and R are barred and t is allowed.
        EXPECT_FALSE(form->variables[variable_index::x].allowed);
        EXPECT_TRUE(form->variables[variable_index::y].allowed);
        EXPECT_TRUE(form->variables[variable_index::t].allowed);
        EXPECT_FALSE(form->variables[variable_index::R].allowed);
        enter("y={sin}t")(w);
    });
    // A single trigger of Formula1 runs both entry windows one after the other.
    form->Formula1->trigger();
    script.verify();
    ASSERT_EQ(graphs(), 2);
    EXPECT_EQ(kind(0), formula_kind::parametric_x);
    EXPECT_EQ(kind(1), formula_kind::parametric_y);
    // The pair is linked forward through partner and backward through first_of_pair.
    EXPECT_EQ(graph(0).partner, &graph(1));
    EXPECT_EQ(graph(1).first_of_pair, &graph(0));
    EXPECT_TRUE(graph(1).is_partner);
    EXPECT_EQ(graph(0).t_min, form->t_min);
    EXPECT_EQ(graph(0).t_max, form->t_max);
    EXPECT_EQ(form->param_entry_state, 0);
    EXPECT_EQ(edit_form->windowTitle(), "Formula entry window");
    // The y half's label box counts the first graph.
    EXPECT_EQ(graph(0).formula->box.top, 60);
    EXPECT_EQ(graph(1).formula->box.top, 90);
}

TEST_F(FormulaCommands, EmptySecondEquationAbandonsThePair)
{
    support::ScriptedDialogs script;
    script.expect_modal("Tedit_form", enter("x={cos}t"));
    script.expect_modal("Tedit_form", enter(""));
    form->Formula1->trigger();
    script.verify();
    // The x half entered in the first step is dropped as well, and the window title is restored.
    EXPECT_EQ(graphs(), 0);
    EXPECT_EQ(form->param_entry_state, 0);
    EXPECT_EQ(edit_form->windowTitle(), "Formula entry window");
    // The next equation is an ordinary one.
    new_equation("y=x");
    ASSERT_EQ(graphs(), 1);
    EXPECT_EQ(kind(0), formula_kind::y_of_x);
}

TEST_F(FormulaCommands, AssignmentLivesInAGraphOfItsOwn)
{
    new_equation("a=2");
    ASSERT_EQ(graphs(), 1);
    EXPECT_EQ(kind(0), formula_kind::assignment);
    // An assignment graph holds no points and is drawn in the black pen.
    EXPECT_EQ(graph(0).x_values->size, 0);
    EXPECT_EQ(graph(0).pen, form->black_pen);
    // a is the first dummy variable and now holds 2.
    EXPECT_EQ(form->changed_var, variable_index::first_dummy);
    EXPECT_EQ(form->variables[variable_index::first_dummy].get_value(), 2);
    ASSERT_NE(graph(0).var_snapshot, nullptr);
    // The snapshot holds one entry for each variable.
    EXPECT_EQ(graph(0).var_snapshot->size, form->variables.count());
    EXPECT_EQ(form->fit_pointset, nullptr);
}

TEST_F(FormulaCommands, RepeatedAssignmentIsReported)
{
    new_equation("a=2");
    support::ScriptedDialogs script;
    script.expect_modal("Tedit_form", enter("a=3"));
    // Box 193 reports the repeat. a keeps its first value, yet a second graph is still added.
    script.expect_information_box(193);
    form->Formula1->trigger();
    script.verify();
    EXPECT_EQ(graphs(), 2);
    EXPECT_EQ(form->variables[variable_index::first_dummy].get_value(), 2);
}

TEST_F(FormulaCommands, FailuresAreReportedWithTheirBoxTexts)
{
    struct Case {
        const char* name;
        std::function<void(support::ScriptedDialogs&)> run;
        int number;
        const char* message;
        const char* more_info;
    };
    const Case cases[] = {
        {"repeated assignment",
         [&](support::ScriptedDialogs& script) {
             script.expect_modal("Tedit_form", enter("b=2"));
             form->Formula1->trigger();
             script.expect_modal("Tedit_form", enter("b=3"));
             form->Formula1->trigger();
         },
         193, "Circular reference or repeat declaration in dummy variables",
         "You need to edit one or more of your dummy variable assignments to rectify this"},
        {"deleting a graph that is gone",
         [&](support::ScriptedDialogs&) {
             // A popup index three past the end makes the delete fail, which is reported as box
             // 1001.
             form->popup_graph = graphs() + 3;
             form->Delete1->trigger();
         },
         1001, "Error occured deleting graph", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::ScriptedDialogs script;
        // Boxes are collected as they come, so the count and the texts can be checked afterwards.
        script.allow_information_boxes();
        c.run(script);
        ASSERT_EQ(script.information_boxes().size(), 1u);
        const auto& box = script.information_boxes().front();
        EXPECT_EQ(box.number, c.number);
        EXPECT_EQ(box.message, c.message);
        EXPECT_EQ(box.more_info, c.more_info);
    }
}

TEST_F(FormulaCommands, EditReopensUntilTheKindMatches)
{
    new_equation("y=x");
    ASSERT_EQ(graphs(), 1);
    const Tbox before = graph(0).formula->box;
    support::ScriptedDialogs script;
    // x = y is of another kind: the window comes back.
    script.expect_modal("Tedit_form", enter("{AC}x=y"));
    script.expect_modal("Tedit_form", [&](QWidget& w) {
        EXPECT_EQ(w.windowTitle(), "Formula entry window (formula must be of same type as original)");
        enter("{AC}y=3x")(w);
    });
    // popup_graph selects the graph that the edit and delete commands act on.
    form->popup_graph = 0;
    form->EditFormula1->trigger();
    script.verify();
    ASSERT_EQ(graphs(), 1);
    EXPECT_EQ(kind(0), formula_kind::y_of_x);
    EXPECT_EQ(edit_form->windowTitle(), "Formula entry window");
    // The edited formula keeps the label box position it had before.
    EXPECT_EQ(graph(0).formula->box.left, before.left);
    EXPECT_EQ(graph(0).formula->box.top, before.top);
    EXPECT_EQ(graph(0).formula->display_form, form);
}

TEST_F(FormulaCommands, EmptyingAFormulaDeletesItsGraphs)
{
    new_equation("y=x");
    new_equation("y=2x");
    support::ScriptedDialogs script;
    // The formula is left empty, which deletes graph 0 instead of editing it.
    script.expect_modal("Tedit_form", enter("{AC}"));
    form->popup_graph = 0;
    form->EditFormula1->trigger();
    script.verify();
    ASSERT_EQ(graphs(), 1);
    EXPECT_EQ(kind(0), formula_kind::y_of_x);
    // The fitting graph now points at the surviving graph at its new index, 0.
    EXPECT_EQ(form->fit_pointset, &graph(0));
}

TEST_F(FormulaCommands, DeletingEitherHalfDeletesThePair)
{
    for (int half : {0, 1}) {
        SCOPED_TRACE(half);
        form->pointsets.clear();
        new_equation("y=x");
        support::ScriptedDialogs script;
        script.expect_modal("Tedit_form", enter("x={cos}t"));
        script.expect_modal("Tedit_form", enter("y={sin}t"));
        form->Formula1->trigger();
        script.verify();
        ASSERT_EQ(graphs(), 3);
        // param_pointset is set by hand to the x half, so the test can see the delete clear it.
        form->param_pointset = &graph(1);
        // half 0 selects the x half at index 1, and half 1 selects the y half at index 2.
        form->popup_graph = 1 + half;
        form->Delete1->trigger();
        ASSERT_EQ(graphs(), 1);
        EXPECT_EQ(kind(0), formula_kind::y_of_x);
        EXPECT_EQ(form->param_pointset, nullptr);
    }
}

TEST_F(FormulaCommands, DeleteClearsTheCurrentGraphs)
{
    new_equation("y=x");
    ASSERT_EQ(form->fit_pointset, &graph(0));
    const Tbox box = graph(0).formula->box;
    form->popup_graph = 0;
    form->Delete1->trigger();
    EXPECT_EQ(graphs(), 0);
    EXPECT_EQ(form->fit_pointset, nullptr);
    // The corner of the label box is white again, because the label is gone from the picture.
    EXPECT_EQ(form->canvas().pixel(box.left, box.top), platform::clWhite);
}

TEST_F(FormulaCommands, PopupItemsFollowTheFormulasShownFlag)
{
    new_equation("y=x");
    form->open_formula_popup(0, 100, 100);
    EXPECT_TRUE(form->EditFormula1->isEnabled());
    EXPECT_EQ(form->HideEquation1->text(), "Hide Equation");
    form->PopupMenu5->hide();

    // An empty password: both dialogs need only OK.
    support::ScriptedDialogs script;
    // Hiding an equation asks for a password to be set and then entered. With nothing typed, OK in
    // each dialog is enough.
    script.expect_modal("setpassform", [](QWidget&) { setpassform->BitBtn1->click(); })
        .expect_modal("passwordform", [](QWidget&) { passwordform->BitBtn1->click(); });
    form->HideEquation1->trigger();
    EXPECT_FALSE(graph(0).formula->shown);
    form->open_formula_popup(0, 100, 100);
    // Editing is disabled while the equation is hidden, and the menu item's text switches to Show.
    EXPECT_FALSE(form->EditFormula1->isEnabled());
    EXPECT_EQ(form->HideEquation1->text(), "Show Equation");
    form->PopupMenu5->hide();

    // The same action shows the equation again, and no dialog is queued for it.
    form->HideEquation1->trigger();
    EXPECT_TRUE(graph(0).formula->shown);
}

TEST_F(FormulaCommands, DummyVariablesOfANewFormulaComeToTheFront)
{
    // The first two dummy variables are box variables, so the cast reaches their boxes and tags.
    auto& a = static_cast<Tbox_var&>(form->variables[variable_index::first_dummy]);
    auto& b = static_cast<Tbox_var&>(form->variables[variable_index::first_dummy + 1]);
    new_equation("y=ax");
    // The formula's own box took a number first, then a.
    EXPECT_GT(a.box->tag, graph(0).formula->box.tag);
    EXPECT_TRUE(a.in_use(form->pointsets));
    // b does not appear in the formula, so it is not in use.
    EXPECT_FALSE(b.in_use(form->pointsets));
}

} // namespace
