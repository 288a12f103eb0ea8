/*
 * Drives the main window through its dummy variables. The tests cover selecting a variable and
 * stepping it with the four tool buttons by its step and factor, and the step and factor edits.
 * They also cover the value panel, assignment graphs solved in passes by update_dummy, variables
 * left in error by a failing assignment, Keep Old Graphs and freeing graphs. The fixture's helpers
 * reach into window state: box_text reads back what a value box draws through the canvas's call
 * record, and mark_unplotted sets shade_dx to -1 so that a later replot shows as a non-negative
 * offset. Tests check values, snapshots, information box numbers and pixels.
 */
#include "app/box_var.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "main_window_fixture.h"
#include "mathlib/number_format.h"
#include "platform/fonts.h"
#include "support/glyph_notation.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The value the failing-assignment tests expect a variable to hold while it is in error.
constexpr extended error_marker = 9.8759394378L;

class DummyVariables : public support::MainWindowTest {
protected:
    int graphs() const { return form->pointsets.count(); }
    tpointset& graph(int i) { return form->pointsets[i]; }
    int index(const std::string& name) const { return form->variables.index_of(name); }
    Tbox_var& variable(const std::string& name)
    {
        return static_cast<Tbox_var&>(form->variables[index(name)]);
    }
    extended value(const std::string& name) { return variable(name).get_value(); }

    // Every graph, through the main window's references.
    void clear_graphs()
    {
        // The last graph is freed each time, so no index has to be adjusted as the collection
        // shrinks.
        while (graphs() > 0)
            form->free_pointset(graph(graphs() - 1));
    }

    // A left press on the value box selects the variable.
    void select(const std::string& name)
    {
        // show_variable reads selected_var, so it is set and the controls are enabled first.
        form->selected_var = index(name);
        form->dummy_enabled(true);
        form->show_variable();
    }

    // An assignment graph straight from glyph notation, as a document holds it.
    tpointset& assignment(const std::string& notation)
    {
        // Unlike new_equation, nothing here solves the assignment or replots another graph, so
        // tests call update_dummy themselves to watch the passes.
        auto formula = form->create_entry_formula();
        set_formula(*formula, notation);
        formula->formula_kind = formula_kind::assignment;
        int err = 0;
        formula->compile(err);
        EXPECT_EQ(err, 0) << notation;
        tpointset& g = tpointset::Create(form->pointsets, 1, 1, form->black_pen, true);
        // The graph takes over the formula from the unique pointer.
        g.formula = formula.release();
        // The snapshot holds the variable values at the moment the graph is added.
        form->refill_snapshot(g);
        return g;
    }

    // The text the variable's value box writes: its name and value parts.
    std::string box_text(const std::string& name)
    {
        std::vector<std::string> calls;
        // While record points at calls, the canvas appends each drawing call as a line of text.
        form->canvas().record = &calls;
        variable(name).draw(*form, *form->screen_canvas);
        // Cleared before calls goes out of scope, so later drawing does not write into a dead
        // vector.
        form->canvas().record = nullptr;
        std::string text;
        for (const std::string& call : calls) {
            if (call.rfind("textout ", 0) != 0)
                continue;
            // The text starts after the two coordinates that follow "textout ". In "textout 12 40
            // a brush=", the search from index 8 finds the space at 10, then the one at 13, so the
            // piece is "a". Name and value pieces are drawn separately and joined here, as in "a =
            // 3".
            const std::size_t start = call.find(' ', call.find(' ', 8) + 1) + 1;
            text += call.substr(start, call.find(" brush=") - start);
        }
        return text;
    }

    // Graphs replotted since this mark get fresh shading offsets.
    void mark_unplotted()
    {
        for (int i = 0; i < graphs(); ++i)
            graph(i).shade_dx = -1;
    }
    // Non-negative only if the graph was replotted after mark_unplotted.
    bool replotted(int i) { return graph(i).shade_dx >= 0; }

    // Runs action with every information box recorded.
    std::vector<support::InformationBoxRecord> boxes_of(const std::function<void()>& action)
    {
        support::ScriptedDialogs script;
        // Information boxes are allowed instead of failing the test, and each one shown during
        // action is returned in order.
        script.allow_information_boxes();
        action();
        return script.information_boxes();
    }
};

// ---- the tool buttons, edits and the "q=" panel -------------------------------------

TEST_F(DummyVariables, PlusTwiceGivesThreeAndTheCurveReachesIt)
{
    // a starts at 1 with step 1, so two presses of plus give 3, and a sin x then peaks at 3.
    new_equation("y=a{sin}x");
    ASSERT_EQ(graphs(), 1);
    select("a");
    EXPECT_EQ(form->Label1->text(), " a ");
    form->addbutton->click();
    form->addbutton->click();
    EXPECT_EQ(value("a"), 3);
    EXPECT_EQ(form->changed_var, index("a"));
    EXPECT_EQ(box_text("a"), "a = 3");
    const Trealdata& y = *graph(0).y_values;
    // Enough points that one lies near x = π/2. The sampled peak may fall short of 3 but can never
    // exceed it.
    ASSERT_GT(y.size, 100);
    extended top = y[0];
    for (int i = 0; i < y.size; ++i)
        top = std::max(top, y[i]);
    EXPECT_NEAR(static_cast<double>(top), 3.0, 0.01);
    EXPECT_LE(top, 3);
}

TEST_F(DummyVariables, ToolButtonsChangeTheSelectedVariable)
{
    new_equation("y=ax");
    struct Case {
        QToolButton* TForm2::*button;
        const char* hint;
        extended start, step, factor, result;
    };
    // Start, step and factor are chosen so that each result is exact: 1 + 0.5, 1 − 0.25, 1.5 × 3
    // and 3 ÷ 4.
    const Case cases[] = {
        {&TForm2::addbutton, "Add to dummy variable", 1, 0.5L, 2, 1.5L},
        {&TForm2::takebutton, "Subtract from dummy variable", 1, 0.25L, 2, 0.75L},
        {&TForm2::timesButton, "Multiply dummy variable by", 1.5L, 1, 3, 4.5L},
        {&TForm2::dividebutton, "Divide dummy variable by", 3, 1, 4, 0.75L},
    };
    select("a");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        QToolButton* button = form->*c.button;
        EXPECT_EQ(button->toolTip(), c.hint);
        EXPECT_TRUE(button->isEnabled());
        variable("a").set_value(c.start);
        variable("a").step = c.step;
        variable("a").factor = c.factor;
        button->click();
        EXPECT_EQ(value("a"), c.result);
        // The graph is plotted with the new value.
        ASSERT_NE(graph(0).var_snapshot, nullptr);
        EXPECT_EQ((*graph(0).var_snapshot)[index("a")], c.result);
    }
}

TEST_F(DummyVariables, OneDividedByTwoThreeTimes)
{
    new_equation("y=ax");
    select("a");
    // The factor starts at 2, so 1 becomes 0.5, 0.25, then 0.125, which the value box shows in
    // full.
    for (int i = 0; i < 3; ++i)
        form->dividebutton->click();
    EXPECT_EQ(value("a"), 0.125L);
    EXPECT_EQ(box_text("a"), "a = 0.125");
}

TEST_F(DummyVariables, ButtonsWithNothingSelectedShowTheirBoxes)
{
    struct Case {
        std::function<void(TForm2&)> click;
        int number;
    };
    // The click handlers are called directly because the buttons are disabled while no variable is
    // selected, and a disabled button ignores click().
    const Case cases[] = {{[](TForm2& w) { w.addbuttonClick(); }, 124},
                          {[](TForm2& w) { w.takebuttonClick(); }, 125},
                          {[](TForm2& w) { w.timesButtonClick(); }, 126},
                          {[](TForm2& w) { w.dividebuttonClick(); }, 127}};
    new_equation("y=ax");
    EXPECT_EQ(form->selected_var, -1);
    EXPECT_FALSE(form->addbutton->isEnabled());
    EXPECT_FALSE(form->Edit2->isEnabled());
    EXPECT_EQ(form->Label1->text(), "_");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const auto boxes = boxes_of([&] { c.click(*form); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].number, c.number);
        EXPECT_EQ(boxes[0].message, "Unable to change dummy variable");
        EXPECT_EQ(boxes[0].more_info, "This maybe that your dummy variable is assigned to in another expression or "
                                      "there is no dummy variable selected.");
        EXPECT_EQ(value("a"), 1);
    }
}

TEST_F(DummyVariables, DividingByAZeroFactorFails)
{
    new_equation("y=ax");
    select("a");
    // A factor of 0 makes divide fail with the same box, 127, and a stays at 1.
    variable("a").factor = 0;
    const auto boxes = boxes_of([&] { form->dividebutton->click(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].number, 127);
    EXPECT_EQ(value("a"), 1);
}

TEST_F(DummyVariables, StepAndFactorEdits)
{
    new_equation("y=ax");
    select("a");
    EXPECT_EQ(form->Edit2->text(), "1");
    EXPECT_EQ(form->Edit3->text(), "2");
    struct Case {
        QLineEdit* TForm2::*edit;
        const char* text;
        extended step, factor;
    };
    // Text that does not parse as a number, such as "0.5x", "" and "ten", leaves the setting as it
    // was, so each row inherits the previous values. "-3E-1" gives -0.3.
    const Case cases[] = {
        {&TForm2::Edit2, "0.5", 0.5L, 2},   {&TForm2::Edit2, "0.5x", 0.5L, 2}, {&TForm2::Edit2, "", 0.5L, 2},
        {&TForm2::Edit2, "-3E-1", -0.3L, 2}, {&TForm2::Edit3, "10", -0.3L, 10},  {&TForm2::Edit3, "ten", -0.3L, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        (form->*c.edit)->setText(c.text);
        EXPECT_EQ(variable("a").step, c.step);
        EXPECT_EQ(variable("a").factor, c.factor);
    }
    // The step is still -0.3, so plus lowers a to 0.7, computed the same way in long double.
    form->addbutton->click();
    EXPECT_EQ(value("a"), 1 - 0.3L);
}

TEST_F(DummyVariables, ShowingAVariableKeepsItsStepExact)
{
    new_equation("y=ax");
    variable("a").step = 0.123456789L;
    select("a");
    // The edit shows five significant figures, but selecting does not write that rounded text back
    // into step.
    EXPECT_EQ(form->Edit2->text(), "0.12346");
    EXPECT_EQ(variable("a").step, 0.123456789L);
}

TEST_F(DummyVariables, ValuePanelSetsTheVariable)
{
    new_equation("y=bx");
    // Opening the panel selects b and places the panel at the top of b's value box.
    form->open_value_panel(index("b"));
    EXPECT_TRUE(form->Panel4->isVisible());
    EXPECT_EQ(form->selected_var, index("b"));
    EXPECT_TRUE(form->addbutton->isEnabled());
    EXPECT_EQ(form->Label4->text(), "b=");
    EXPECT_EQ(form->Edit1->text(), "1");
    EXPECT_EQ(form->Panel4->y(), variable("b").box->top);

    // OK sets b, hides the panel, marks b as changed and replots y = b x with the new value.
    form->Edit1->setText("2.5");
    form->BitBtn1->click();
    EXPECT_FALSE(form->Panel4->isVisible());
    EXPECT_EQ(value("b"), 2.5L);
    EXPECT_EQ(form->changed_var, index("b"));
    EXPECT_EQ((*graph(0).var_snapshot)[index("b")], 2.5L);
}

TEST_F(DummyVariables, ValuePanelRefusesANonNumber)
{
    new_equation("y=bx");
    form->open_value_panel(index("b"));
    // A comma and a letter give box 158; b stays 1 and no graph is replotted.
    form->Edit1->setText("2,5q");
    mark_unplotted();
    const auto boxes = boxes_of([&] { form->BitBtn1->click(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].number, 158);
    EXPECT_EQ(boxes[0].message, "Error occured setting new dummy variable value");
    EXPECT_EQ(boxes[0].more_info, "Make sure you have entered only only legal characters.");
    EXPECT_EQ(value("b"), 1);
    EXPECT_FALSE(replotted(0));
}

TEST_F(DummyVariables, GreekNameInTheLabelIsTranslated)
{
    new_equation("y={alt-a}x");
    // {alt-a} gives a Greek variable named "a" alongside the Latin a, so it is found by its greek
    // flag among the dummy variables.
    int k = -1;
    for (int i = variable_index::first_dummy; i < form->variables.count(); ++i)
        if (form->variables[i].greek && form->variables[i].name == "a")
            k = i;
    ASSERT_GE(k, 0);
    form->selected_var = k;
    form->dummy_enabled(true);
    form->show_variable();
    // The label shows it as α in the symbol family, upright.
    EXPECT_EQ(form->Label1->text(), QString::fromUtf8(" \u03b1 "));
    EXPECT_EQ(form->Label1->font().family(), platform::font_family("symbol"));
    EXPECT_FALSE(form->Label1->font().italic());
    // A Latin name is italic Times New Roman.
    select("a");
    EXPECT_EQ(form->Label1->text(), " a ");
    EXPECT_EQ(form->Label1->font().family(), platform::font_family("times new roman"));
    EXPECT_TRUE(form->Label1->font().italic());
}

TEST_F(DummyVariables, SummationCounterHasNoValueBox)
{
    new_equation("y={sum}n=1]5]nx");
    ASSERT_EQ(graphs(), 1);
    // n is the summation's counter. The formula uses it, but it does not count as in use, so the
    // window draws no value box for it.
    EXPECT_TRUE(graph(0).formula->uses_variable(index("n")));
    EXPECT_FALSE(variable("n").in_use(form->pointsets));
    for (const auto& box : form->z_order_boxes())
        EXPECT_FALSE(box.kind == TForm2::box_kind::variable_value && box.index == index("n"));
}

// ---- solving the assignments ---------------------------------------------------------

TEST_F(DummyVariables, AssignmentsInDependencyOrder)
{
    new_equation("c=2b");
    // c = 2 b is solved at once, with b still 1.
    EXPECT_EQ(value("c"), 2);
    // b = a + 1 is added after c = 2 b, so one pass solves b and a second pass solves c, giving b
    // = 2 and c = 4.
    new_equation("b=a+1");
    EXPECT_EQ(form->dummy_passes, 2);
    EXPECT_EQ(value("b"), 2);
    EXPECT_EQ(value("c"), 4);
    // Stepping a runs through both.
    select("a");
    // a = 2 gives b = 3 and then c = 6.
    form->addbutton->click();
    EXPECT_EQ(value("b"), 3);
    EXPECT_EQ(value("c"), 6);
}

TEST_F(DummyVariables, RepeatedAndCircularAssignments)
{
    struct Case {
        const char* what;
        std::vector<const char*> assignments;
        int passes;
    };
    // Each set makes update_dummy fail, and no variable moves off 5, not even d in the last set,
    // whose d = 2 stands alone. The pass count is one for a pair or a self-reference, none for two
    // assignments to b, and two for the three-way circle.
    const Case cases[] = {
        {"a pair", {"b=a+1", "a=b"}, 1},
        {"itself", {"a=a+1"}, 1},
        {"a repeat", {"b=2", "b=3"}, 0},
        {"three round", {"a=c", "b=a", "c=b", "d=2"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_graphs();
        // Every variable is reset to 5, so any value written by the failed solve would show.
        for (const char* name : {"a", "b", "c", "d"})
            variable(name).set_value(5);
        new_equation("y=ax");
        for (const char* notation : c.assignments)
            assignment(notation);
        mark_unplotted();
        // Marks a as changed, as a button press would, before solving.
        form->changed_var = index("a");
        EXPECT_FALSE(form->update_dummy());
        EXPECT_EQ(form->dummy_passes, c.passes);
        for (const char* name : {"a", "b", "c", "d"})
            EXPECT_EQ(value(name), 5) << name;
        EXPECT_FALSE(replotted(0));
    }
}

TEST_F(DummyVariables, CircleIsReportedAndDeletingOneHalfMendsIt)
{
    new_equation("y=bx");
    new_equation("b=a+1");
    EXPECT_EQ(value("b"), 2);
    support::ScriptedDialogs script;
    // a = b closes a circle with b = a + 1. Box 193 is shown, yet the graph is still added and a
    // keeps 1.
    script.expect_modal("Tedit_form", support::enter("a=b"));
    script.expect_information_box(193);
    form->Formula1->trigger();
    script.verify();
    ASSERT_EQ(graphs(), 3);
    EXPECT_EQ(value("a"), 1);

    select("a");
    // This press reports the circle again but still raises a to 2, which is why one more press
    // after the delete gives 3.
    const auto boxes = boxes_of([&] { form->addbutton->click(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].number, 193);
    EXPECT_EQ(boxes[0].message, "Circular reference or repeat declaration in dummy variables");

    // Delete a = b; stepping a then solves b again and replots y = b x.
    form->popup_graph = 2;
    form->Delete1->trigger();
    ASSERT_EQ(graphs(), 2);
    select("a");
    mark_unplotted();
    EXPECT_TRUE(boxes_of([&] { form->addbutton->click(); }).empty());
    EXPECT_EQ(value("a"), 3);
    // b = a + 1 = 4 once a is 3.
    EXPECT_EQ(value("b"), 4);
    EXPECT_TRUE(replotted(0));
}

TEST_F(DummyVariables, PassesEndOnceAPassSolvesNothing)
{
    // A chain entered last link first needs one pass a link.
    struct Case {
        const char* what;
        std::vector<const char*> assignments;
        int passes;
        extended e;
    };
    // With a = 1 each link adds 1, so e ends at 5. Entered forward, every link finds its right
    // side solved within one pass. Entered in reverse, each pass solves only the next link, four
    // passes in all. With no assignments, e keeps 1 and no pass runs.
    const Case cases[] = {
        {"forward chain", {"b=a+1", "c=b+1", "d=c+1", "e=d+1"}, 1, 5},
        {"reverse chain", {"e=d+1", "d=c+1", "c=b+1", "b=a+1"}, 4, 5},
        {"none", {}, 0, 1},
    };
    // e is added as a dummy variable for the fifth link of the chains.
    Tbox_var::Create(form->variables, "e", false, variable_kind::dummy, 1, 2, 400, *form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_graphs();
        for (const char* notation : c.assignments)
            assignment(notation);
        variable("e").set_value(1);
        EXPECT_TRUE(form->update_dummy());
        EXPECT_EQ(form->dummy_passes, c.passes);
        EXPECT_EQ(value("e"), c.e);
    }
}

TEST_F(DummyVariables, AssignmentToAVariableThatIsNoDummyFails)
{
    // x, y and the derivative are not dummy variables. Assigning to any of them makes update_dummy
    // fail, and b = 2 among the same graphs is not applied either.
    for (const char* notation : {"x=2", "y=2", "{dydx}=2"}) {
        SCOPED_TRACE(notation);
        clear_graphs();
        assignment("b=2");
        assignment(notation);
        EXPECT_FALSE(form->update_dummy());
        EXPECT_EQ(value("b"), 1);
    }
}

TEST_F(DummyVariables, FailingAssignmentMarksItsVariableInError)
{
    new_equation("y=bx");
    new_equation("y=x");
    ASSERT_GT(graph(0).x_values->size, 0);
    // With a = 1 this is ln 0, so b goes into error.
    new_equation("b={ln}(a-1)");
    EXPECT_TRUE(variable("b").in_error);
    EXPECT_EQ(value("b"), error_marker);
    EXPECT_EQ(box_text("b"), "b error");
    // y = b x is left with no points, while y = x keeps its own.
    EXPECT_EQ(graph(0).x_values->size, 0);
    EXPECT_GT(graph(1).x_values->size, 0);
    // c = 2b fails in turn.
    new_equation("c=2b");
    EXPECT_TRUE(variable("c").in_error);
    EXPECT_EQ(value("c"), error_marker);

    // a = 3 mends both.
    select("a");
    form->addbutton->click();
    // a = 3 makes b = ln 2, and c follows it out of error.
    form->addbutton->click();
    EXPECT_FALSE(variable("b").in_error);
    EXPECT_FALSE(variable("c").in_error);
    EXPECT_NEAR(static_cast<double>(value("b")), 0.693147, 1e-6);
    EXPECT_EQ(box_text("b").substr(0, 4), "b = ");
    EXPECT_GT(graph(0).x_values->size, 0);
}

TEST_F(DummyVariables, AVariableTakesBackItsEarlierValueOnceItsFailingAssignmentGoes)
{
    // y = b x and c = 2 b, then b's assignment fails (ln 0 with a = 1): b
    // and c are in error and the graph is empty. However the assignment
    // goes, b takes back the value it had before the failure (c follows it
    // while its own assignment stays), and y = b x is plotted with that
    // slope at once.
    struct Earlier {
        const char* how;
        extended b;
        std::function<void()> give;  // gives b its value, then makes the failing assignment
    };
    // popup_graph 1 is the assignment, the second graph after y = b x. "{AC}" empties the entry
    // before the new text is typed.
    const Earlier earlier[] = {
        {"typed into the value panel", 2.5L,
         [this] {
             form->open_value_panel(index("b"));
             form->Edit1->setText("2.5");
             form->BitBtn1->click();
             new_equation("b={ln}(a-1)");
         }},
        {"given by an assignment that later fails", 3,
         [this] {
             new_equation("b=a+2");
             ASSERT_EQ(value("b"), 3);
             support::ScriptedDialogs script;
             script.expect_modal("Tedit_form", support::enter("{AC}b={ln}(a-1)"));
             form->popup_graph = 1;
             form->EditFormula1->trigger();
             script.verify();
         }},
    };
    struct Removal {
        const char* how;
        std::function<void()> remove;
        bool graph_stays;
        bool c_follows;  // c = 2 b stays and is solved again
    };
    // Deleting or emptying the assignment keeps y = b x and c = 2 b. File > Clear drops every
    // graph, so c no longer follows b and takes back its value of 1.
    const Removal removals[] = {
        {"deleted from its popup menu",
         [this] {
             form->popup_graph = 1;
             form->Delete1->trigger();
         },
         true, true},
        {"emptied in the entry window",
         [this] {
             support::ScriptedDialogs script;
             script.expect_modal("Tedit_form", support::enter("{AC}"));
             form->popup_graph = 1;
             form->EditFormula1->trigger();
             script.verify();
         },
         true, true},
        {"File > Clear", [this] { form->Clear1->trigger(); }, false, false},
    };
    // Every point of graph i lies on y = slope x, and the picture shows it.
    const auto plotted_with_slope = [this](int i, extended slope) {
        // Every point must lie on y = slope x. Then some pixel in the 3 × 3 block around the
        // screen point of (1, slope) must differ from white in its low 24 bits.
        const tpointset& g = graph(i);
        ASSERT_GT(g.x_values->size, 100);
        for (int j = 0; j < g.x_values->size; ++j) {
            const extended x = (*g.x_values)[j];
            ASSERT_NEAR(static_cast<double>((*g.y_values)[j]), static_cast<double>(slope * x), 1e-9)
                << "x " << static_cast<double>(x);
        }
        int out = 0;
        const int px = form->screenx(1, out), py = form->screeny(slope, out);
        ASSERT_EQ(out, 0);
        bool ink = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                ink = ink || (form->image().pixel(px + dx, py + dy) & 0xFFFFFF) != 0xFFFFFFu;
        EXPECT_TRUE(ink) << "no curve at (1, " << static_cast<double>(slope) << ")";
    };
    for (const Earlier& e : earlier) {
        for (const Removal& r : removals) {
            SCOPED_TRACE(std::string(e.how) + ", " + r.how);
            clear_graphs();
            // Only the variables that already exist are reset to 1, so a = 1 makes ln(a − 1) fail
            // in every run.
            for (const char* name : {"a", "b", "c"})
                if (index(name) >= 0)
                    variable(name).set_value(1);
            new_equation("y=bx");
            e.give();
            new_equation("c=2b");
            ASSERT_EQ(graphs(), 3);
            ASSERT_TRUE(variable("b").in_error);
            ASSERT_TRUE(variable("c").in_error);
            ASSERT_EQ(graph(0).x_values->size, 0);

            r.remove();
            EXPECT_FALSE(variable("b").in_error);
            EXPECT_EQ(value("b"), e.b);
            // The box shows b to the window's variable_digits, as format_general writes it.
            EXPECT_EQ(box_text("b"), "b = " + format_general(e.b, form->variable_digits));
            EXPECT_FALSE(variable("c").in_error);
            EXPECT_EQ(value("c"), r.c_follows ? 2 * e.b : 1);
            if (r.graph_stays) {
                ASSERT_EQ(graphs(), 2);
                plotted_with_slope(0, e.b);
            } else {
                ASSERT_EQ(graphs(), 0);
                // After a clear, a new y = b x is plotted with b's recovered value.
                new_equation("y=bx");
                plotted_with_slope(0, e.b);
            }
            // Stepping b goes on from that value.
            clear_graphs();
            // A fresh y = b x and one press of plus show no box, and b rises by its step of 1 from
            // the recovered value.
            new_equation("y=bx");
            select("b");
            EXPECT_TRUE(boxes_of([&] { form->addbutton->click(); }).empty());
            EXPECT_EQ(value("b"), e.b + 1);
            plotted_with_slope(0, e.b + 1);
        }
    }
}

TEST_F(DummyVariables, AnAssignmentEditedToAnotherVariableLetsTheFirstOneGo)
{
    // b = ln(a - 1) fails with a = 1; edited into c = ln(a - 1) it leaves b
    // out of error, and y = b x plots with b's value, changed or not.
    variable("a").set_value(1);
    new_equation("y=bx");
    // a = 1, so b's assignment is ln 0 and fails.
    new_equation("b={ln}(a-1)");
    ASSERT_TRUE(variable("b").in_error);
    ASSERT_EQ(graph(0).x_values->size, 0);
    support::ScriptedDialogs script;
    // Graph 1, b's assignment, is replaced by c = ln(a − 1), which now fails for c instead.
    script.expect_modal("Tedit_form", support::enter("{AC}c={ln}(a-1)"));
    form->popup_graph = 1;
    form->EditFormula1->trigger();
    script.verify();
    ASSERT_EQ(graphs(), 2);
    EXPECT_FALSE(variable("b").in_error);
    EXPECT_EQ(box_text("b").substr(0, 4), "b = ");
    EXPECT_TRUE(variable("c").in_error);
    EXPECT_GT(graph(0).x_values->size, 100) << "y = b x is replotted";
}

TEST_F(DummyVariables, ExactlyTheGraphsUsingAChangedVariableAreReplotted)
{
    new_equation("b=a+1");
    new_equation("y=bx");
    new_equation("y=2x");
    new_equation("y=ax");
    mark_unplotted();
    select("a");
    // a goes from 1 to 2, so b = a + 1 becomes 3. Of the plotted graphs, only y = b x and y = a x
    // use a changed variable.
    form->addbutton->click();
    EXPECT_EQ(value("b"), 3);
    EXPECT_FALSE(replotted(0));  // the assignment is never plotted
    EXPECT_TRUE(replotted(1));
    EXPECT_FALSE(replotted(2));
    EXPECT_TRUE(replotted(3));
    EXPECT_EQ((*graph(1).var_snapshot)[index("b")], 3);
    EXPECT_EQ(graphs(), 4);
}

// ---- Keep Old Graphs -------------------------------------------------------------------

TEST_F(DummyVariables, KeepOldGraphsKeepsThePreviousCurves)
{
    new_equation("y=a");
    // Column 500 crosses each horizontal line y = a at its own height.
    const int column = 500;
    const auto row = [&](extended y) {
        int out = 0;
        return form->screeny(y, out);
    };
    form->Keepoldgraphs1->trigger();
    EXPECT_TRUE(form->keep_old_graphs);
    EXPECT_TRUE(form->Keepoldgraphs1->isChecked());
    select("a");
    // Two presses with keep on take a to 2 and then 3, and each press leaves a copy of the
    // previous curve.
    form->addbutton->click();
    form->addbutton->click();
    ASSERT_EQ(graphs(), 3);
    // The copies share the newest graph's formula without owning it, and the fit graph moves to
    // the newest.
    EXPECT_FALSE(graph(0).owns_formula);
    EXPECT_FALSE(graph(1).owns_formula);
    EXPECT_TRUE(graph(2).owns_formula);
    EXPECT_EQ(graph(0).formula, graph(2).formula);
    EXPECT_EQ(form->fit_pointset, &graph(2));
    form->repaint_now();
    idle_until_done();
    // Each of y = 1, 2 and 3 is drawn at column 500 in the graph pen's colour.
    for (extended y : {1, 2, 3})
        EXPECT_EQ(form->canvas().pixel(column, row(y)), form->graph_pen.colour) << static_cast<double>(y);

    // Unticked: the kept copies go at once.
    form->Keepoldgraphs1->trigger();
    EXPECT_FALSE(form->keep_old_graphs);
    EXPECT_FALSE(form->Keepoldgraphs1->isChecked());
    ASSERT_EQ(graphs(), 1);
    EXPECT_TRUE(graph(0).owns_formula);
    EXPECT_EQ(form->fit_pointset, &graph(0));
    idle_until_done();
    // Only y = 3 is left, and y = 1 is white again.
    EXPECT_EQ(form->canvas().pixel(column, row(1)), platform::clWhite);
    EXPECT_EQ(form->canvas().pixel(column, row(3)), form->graph_pen.colour);
}

TEST_F(DummyVariables, KeptParametricPairMovesTheRangeOfTGraph)
{
    support::ScriptedDialogs script;
    script.allow_information_boxes();
    // x = a t and y = t are entered in one command as a parametric pair, which gives two graphs.
    script.expect_modal("Tedit_form", support::enter("x=at"));
    script.expect_modal("Tedit_form", support::enter("y=t"));
    form->Formula1->trigger();
    script.verify();
    ASSERT_EQ(graphs(), 2);
    form->param_pointset = &graph(0);
    // Turns Keep Old Graphs on through its handler.
    form->Keepoldgraphs1Click();
    select("a");
    form->addbutton->click();
    // One press keeps the old pair as graphs 0 and 1 and adds a linked new pair, 2 and 3, sharing
    // their formulas. param_pointset moves to the new first half.
    ASSERT_EQ(graphs(), 4);
    EXPECT_FALSE(graph(0).owns_formula);
    EXPECT_FALSE(graph(1).owns_formula);
    EXPECT_EQ(graph(2).partner, &graph(3));
    EXPECT_EQ(graph(3).first_of_pair, &graph(2));
    EXPECT_EQ(graph(2).formula, graph(0).formula);
    EXPECT_EQ(graph(3).formula, graph(1).formula);
    EXPECT_EQ(form->param_pointset, &graph(2));
    EXPECT_EQ((*graph(2).var_snapshot)[index("a")], 2);
}

TEST_F(DummyVariables, FirstOrderEquationOnAChangedVariable)
{
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        clear_graphs();
        // Keepoldgraphs1Click toggles, so it is called only when the state must change.
        if (form->keep_old_graphs != keep)
            form->Keepoldgraphs1Click();
        new_equation("{dydx}=ax");
        ASSERT_EQ(graphs(), 1);
        ASSERT_EQ(form->de_pointset, &graph(0));
        // A solution curve from initial conditions.
        for (int i = 0; i < 5; ++i) {
            graph(0).x_values->add(i);
            graph(0).y_values->add(i);
            graph(0).pen_status->add(point_status::drawn);
            graph(0).links->add(point_link::ordinary);
        }
        select("a");
        form->addbutton->click();
        // Without keep, the solution points are cleared from the same graph. With keep, the old
        // graph stays as a kept solution with its five points, and a new graph that does not
        // auto-expand takes over the formula and de_pointset.
        if (!keep) {
            ASSERT_EQ(graphs(), 1);
            EXPECT_EQ(graph(0).x_values->size, 0);
            EXPECT_EQ((*graph(0).var_snapshot)[index("a")], 2);
            EXPECT_EQ(form->de_pointset, &graph(0));
        } else {
            ASSERT_EQ(graphs(), 2);
            EXPECT_EQ(graph(0).x_values->size, 5);
            EXPECT_TRUE(graph(0).is_kept_solution);
            EXPECT_FALSE(graph(0).owns_formula);
            EXPECT_TRUE(graph(1).owns_formula);
            EXPECT_FALSE(graph(1).is_kept_solution);
            EXPECT_FALSE(graph(1).x_values->auto_expand);
            EXPECT_EQ(graph(1).formula, graph(0).formula);
            EXPECT_EQ(form->de_pointset, &graph(1));
            EXPECT_EQ((*graph(1).var_snapshot)[index("a")], 2);
            // Unticking drops the kept solution.
            form->Keepoldgraphs1Click();
            ASSERT_EQ(graphs(), 1);
            EXPECT_EQ(form->de_pointset, &graph(0));
        }
        // a goes back to 1 for the second run.
        variable("a").set_value(1);
    }
}

// ---- freeing graphs ---------------------------------------------------------------------

TEST_F(DummyVariables, FreeingAGraphClearsEveryReferenceToIt)
{
    struct Case {
        const char* what;
        int freed;
        std::function<void(tpointset& a, tpointset& b)> link;
        std::function<bool(tpointset& survivor)> cleared;
    };
    // In each case a is y = a x and b is a bare graph linked to it. The freed graph is the one
    // whose link the survivor, graph 0 afterwards, must lose.
    const Case cases[] = {
        {"differential equation of a kept solution", 0,
         [](tpointset& a, tpointset& b) { b.de_link = &a; }, [](tpointset& s) { return s.de_link == nullptr; }},
        {"first half of a pair", 0,
         [](tpointset& a, tpointset& b) {
             a.partner = &b;
             b.first_of_pair = &a;
             b.is_partner = true;
         },
         [](tpointset& s) { return s.first_of_pair == nullptr; }},
        {"second half of a pair", 1,
         [](tpointset& a, tpointset& b) {
             a.partner = &b;
             b.first_of_pair = &a;
             b.is_partner = true;
         },
         [](tpointset& s) { return s.partner == nullptr; }},
        {"owner of a kept copy's formula", 0,
         [](tpointset& a, tpointset& b) {
             b.owns_formula = false;
             b.formula = a.formula;
         },
         [](tpointset& s) { return s.formula == nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_graphs();
        new_equation("y=ax");
        tpointset& a = graph(0);
        tpointset& b = tpointset::Create(form->pointsets, 4, 4, form->graph_pen, true);
        // b starts with no formula. Only the last case points it at a's formula, which b does not
        // own.
        b.formula = nullptr;
        c.link(a, b);
        tpointset& freed = graph(c.freed);
        // All three window pointers aim at the freed graph, so the test sees each one cleared.
        form->de_pointset = form->fit_pointset = form->param_pointset = &freed;
        form->free_pointset(freed);
        ASSERT_EQ(graphs(), 1);
        EXPECT_TRUE(c.cleared(graph(0)));
        EXPECT_EQ(form->de_pointset, nullptr);
        EXPECT_EQ(form->fit_pointset, nullptr);
        EXPECT_EQ(form->param_pointset, nullptr);
    }
}

} // namespace
