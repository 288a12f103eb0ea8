/*
 * Tests of the formula entry window Tedit_form: its setup, control layout and menu, the mapping
 * from keys and buttons to glyphs, what Enter does with complete, incomplete and unclassifiable
 * formulas, the drawn picture, the shrinking of long formulas and the placing of new-variable
 * boxes. The EntryWindow fixture builds a variable list, a main window and a formula, then binds
 * the form to them with setup_form. run_modal shows the form modally under a scripted dialog
 * handler that runs the test's work inside the modal loop. It then reports mrOk if that work
 * closed the window, or mrCancel if the window was still open, and keeps the numbers of any
 * information boxes shown. Key tables are run as parameterised tests, each from the empty formula.
 */
#include "editor_fixture.h"
#include "formula/editor_window.h"
#include "formula/formula.h"
#include "platform/dialogs.h"
#include "support/formula_builder.h"
#include "support/scripted_dialogs.h"

#include <QMenuBar>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

class EntryWindow : public ::testing::Test {
protected:
    EntryWindow()
    {
        // The standard variables must exist before anything is typed, since letter keys and
        // buttons look variables up in vars.
        add_standard_variables(vars);
        form.create();
        main.create();
        main.set_client_size(600, 400);
        // setup_form runs after both windows are created and the main window is sized. The later
        // tests read positions and new-variable placement from that size.
        form.setup_form(&main, &formula, 0, &main);
    }

    std::string state() const { return support::describe_formula(formula, form.cursor); }
    void type(const std::string& keys) { support::type_formula(form, keys); }
    void key(int vk, ShiftState shift = 0)
    {
        // FormKeyDown receives a local copy, so whatever it does to its key argument never reaches
        // the caller's value.
        int k = vk;
        form.FormKeyDown(k, shift);
    }
    // Shows the window modally, runs work on it and gives the result: mrOk
    // when Enter closed it, mrCancel when it stayed open.
    int run_modal(const std::function<void()>& work)
    {
        support::ScriptedDialogs script;
        script.allow_information_boxes();
        // The handler runs work once the form is modal; mrCancel is the result handed back if work
        // leaves the window open.
        script.expect_modal("Tedit_form", [&](QWidget&) { work(); }, mrCancel);
        const int result = show_modal(form);
        // The scripted handler lives only for this call, so the box numbers are copied out before
        // it goes.
        boxes = script.information_box_numbers();
        return result;
    }

    Tvariables vars;
    Tform1 main;
    // Members are built in declaration order, so vars and main exist before formula takes pointers
    // to them, and the form is built after the formula it will show.
    Tformula formula{0, 0, 24, &main, &main, &vars};
    Tedit_form form;
    std::vector<int> boxes;
};

TEST_F(EntryWindow, SetUp)
{
    EXPECT_EQ(form.caption(), "Formula entry window");
    EXPECT_EQ(form.formula, &formula);
    EXPECT_EQ(form.variables, &vars);
    EXPECT_EQ(formula.display_form, &form);
    EXPECT_EQ(form.cursor, 0);
    EXPECT_FALSE(form.hyperbolic);
    EXPECT_FALSE(form.inverse);
    EXPECT_TRUE(form.Panel1->isVisibleTo(&form));
    EXPECT_FALSE(form.Panel2->isVisibleTo(&form));
    EXPECT_EQ(form.ScrollBox1->pos(), QPoint(4, 108));
    EXPECT_EQ(form.ScrollBox1->height(), form.frameGeometry().height() - 154);
    EXPECT_EQ(form.ScrollBox1->width(), form.frameGeometry().width() - 14);
    // The cursor goes after the last glyph of a formula being edited.
    support::build_formula(formula, "y=2x");
    form.setup_form(&main, &formula, 0, &main);
    EXPECT_EQ(form.cursor, 4);
    EXPECT_EQ(form.cursor_height, formula.base_size);
}

TEST_F(EntryWindow, ClientAreaHoldsEveryControl)
{
    form.show();
    QCoreApplication::processEvents();
    const QRect client = form.client()->rect();
    const auto buttons = form.client()->findChildren<QToolButton*>();
    ASSERT_FALSE(buttons.empty());
    for (QToolButton* b : buttons) {
        // Each button's origin is mapped into client coordinates, because its own geometry is
        // relative to whatever panel holds it.
        const QRect r(b->mapTo(form.client(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(client.contains(r)) << b->text().toStdString() << " at " << r.x() << "," << r.y();
    }
    EXPECT_TRUE(client.contains(form.ScrollBox1->geometry()));
    // The controls keep their places; the rightmost ends 4 pixels from the edge.
    EXPECT_EQ(form.e->geometry(), QRect(448, 8, 24, 24));
    EXPECT_EQ(form.enter->geometry(), QRect(432, 80, 32, 24));
    // 448 + 24 + 4 = 476: the right edge of the control e plus the 4-pixel margin.
    EXPECT_EQ(form.client_width(), 448 + 24 + 4);
    form.hide();
}

TEST_F(EntryWindow, MenuHasNoMnemonicsAndAltGivesGreekLetters)
{
    const auto actions = form.MainMenu1->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), "File");
    QStringList items;
    for (QAction* a : form.File1->actions())
        items << a->text();
    EXPECT_EQ(items, QStringList({"Open...", "Save as...", "Save"}));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Through Qt's own key road, shortcut matching included.
    QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(&form, Qt::Key_Q, Qt::AltModifier);
    QTest::keyClick(&form, Qt::Key_2);
    ASSERT_EQ(formula.hyglif_count, 3);
    // A variable glyph's code minus variable_0 gives its index in vars. Alt+F must therefore have
    // made or found a Greek variable named "f".
    const int phi = formula.hyglif_at(0).code - glyph::variable_0;
    ASSERT_TRUE(vars.valid_index(phi));
    EXPECT_EQ(vars[phi].name, "f");
    EXPECT_TRUE(vars[phi].greek);
    EXPECT_EQ(formula.hyglif_at(1).code, glyph::of_variable(variable_index::theta));
    EXPECT_EQ(formula.hyglif_at(2).code, 2);
    form.hide();
}

struct Key {
    int vk;
    ShiftState shift;
    const char* expected; // glyph notation after the key, "|" at the cursor
};

// Each parameter runs on a fresh fixture, so every key acts on the empty formula with the cursor
// at 0.
class KeyMap : public EntryWindow, public ::testing::WithParamInterface<Key> {};

// A ScriptedDialogs with no expectation set is in scope for each key.
TEST_P(KeyMap, KeyGivesGlyphs)
{
    support::ScriptedDialogs no_boxes;
    key(GetParam().vk, GetParam().shift);
    EXPECT_EQ(state(), GetParam().expected);
}

constexpr ShiftState none = 0;
constexpr ShiftState shift = ssShift;
constexpr ShiftState alt = ssAlt;
constexpr ShiftState ctrl = ssCtrl;
constexpr ShiftState alt_shift = ssAlt | ssShift;
constexpr ShiftState ctrl_shift = ssCtrl | ssShift;

INSTANTIATE_TEST_SUITE_P(
    Plain, KeyMap,
    ::testing::Values(Key{'0', none, "0|"}, Key{'7', none, "7|"}, Key{'9', none, "9|"}, Key{'A', none, "a|"},
                      Key{'B', none, "b|"}, Key{'C', none, "c|"}, Key{'D', none, "d|"}, Key{'I', none, "i|"},
                      Key{'K', none, "k|"}, Key{'R', none, "r|"}, Key{'N', none, "n|"}, Key{'E', none, "{e}|"},
                      Key{'T', none, "t|"}, Key{'X', none, "x|"}, Key{'Y', none, "y|"},
                      Key{VK_OEM_MINUS, none, "-|"}, Key{VK_OEM_PERIOD, none, ".|"}, Key{VK_OEM_4, none, "|"},
                      Key{VK_OEM_6, none, "|"}, Key{VK_ESCAPE, none, "|"}, Key{VK_NUMPAD0, none, "|"},
                      Key{VK_SPACE, none, "|"}, Key{VK_BACK, none, "|"}, Key{VK_LEFT, none, "|"}));

INSTANTIATE_TEST_SUITE_P(
    Modified, KeyMap,
    ::testing::Values(Key{'1', shift, "!|"}, Key{'9', shift, "(|"}, Key{'8', shift, "*|"}, Key{'6', shift, "^[|]"},
                      Key{'C', shift, "|"}, Key{'R', shift, "R|"}, Key{VK_OEM_PLUS, shift, "+|"},
                      Key{VK_OEM_COMMA, shift, "<|"}, Key{VK_OEM_PERIOD, shift, ">|"},
                      Key{VK_OEM_5, shift, "{abs}[|]"}, Key{'P', alt, "{pi}|"}, Key{'Q', alt, "q|"},
                      Key{'G', ctrl, "{log}[|]"}, Key{'L', ctrl, "{ln}|"}, Key{'M', ctrl, "{abs}[|]"},
                      Key{'N', ctrl, "{int}|"}, Key{'R', ctrl, "{root}[|][]"}, Key{'S', ctrl, "{sin}|"},
                      Key{'C', ctrl, "{cos}|"}, Key{'T', ctrl, "{tan}|"}, Key{'D', ctrl, "{dydx}|"},
                      Key{'E', ctrl, "{d2ydx2}|"}, Key{'X', ctrl, "|"}, Key{'P', alt_shift, "{prod}[|][]"},
                      Key{'S', alt_shift, "{sum}[|][]"}, Key{VK_OEM_COMMA, ctrl_shift, "<=|"},
                      Key{VK_OEM_PERIOD, ctrl_shift, ">=|"}, Key{'C', ctrl_shift, "|"},
                      Key{'Q', ssCtrl | ssAlt, "|"}, Key{'A', ssCtrl | ssAlt | ssShift, "|"},
                      // Other letters name a variable, made when there is none.
                      Key{'F', none, "f|"}, Key{'Z', shift, "Z|"}, Key{'G', alt, "g|"}, Key{'A', alt_shift, "A|"}));

TEST_F(EntryWindow, KeysActingOnTheFormulaSoFar)
{
    support::ScriptedDialogs no_boxes;
    struct Step {
        int vk;
        ShiftState shift;
        const char* expected;
        int box = 0; // the information box the key shows
    };
    // The steps act on one growing formula, each from the state the previous one left. A non-zero
    // box is registered as expected just before its key is sent.
    const Step steps[] = {
        {'Y', none, "y|"},           {VK_OEM_PLUS, none, "y=|"},   {'2', none, "y=2|"},
        {VK_OEM_2, none, "y=[2]/[|]"}, {'X', none, "y=[2]/[x|]"}, {VK_OEM_6, none, "y=[2]/[x]|"},
        {VK_OEM_PLUS, shift, "y=[2]/[x]+|"}, {'3', none, "y=[2]/[x]+3|"}, {'C', shift, "y=[2]/[x]+[3]{C}[|]"},
        {'2', none, "y=[2]/[x]+[3]{C}[2|]"}, {VK_LEFT, none, "y=[2]/[x]+[3]{C}[|2]"},
        {VK_LEFT, none, "y=[2]/[x]+[3|]{C}[2]"}, {VK_RIGHT, none, "y=[2]/[x]+[3]{C}[|2]"},
        {VK_BACK, none, "y=[2]/[x]+3|2"}, {'0', shift, "y=[2]/[x]+3|2", 232}, {'9', shift, "y=[2]/[x]+3(|2"},
        {VK_RIGHT, none, "y=[2]/[x]+3(2|"}, {'0', shift, "y=[2]/[x]+3(2)|"}, {'P', shift, "y=[2]/[x]+3[(2)]{P}[|]"},
        {VK_BACK, ctrl, "|"}, {'2', none, "2|"}, {VK_OEM_PLUS, none, "2=|"}, {'3', none, "2=3|"},
        {VK_OEM_2, none, "2=[3]/[|]"}, {VK_OEM_4, none, "2=[3]/[|]"}, // push back would swallow "="
    };
    for (const Step& s : steps) {
        // Only the step that should show a box registers it; here ")" with no open bracket must
        // show box 232 and leave the formula unchanged.
        if (s.box)
            no_boxes.expect_information_box(s.box);
        key(s.vk, s.shift);
        EXPECT_EQ(state(), s.expected) << s.vk << " " << s.shift;
    }
    // verify checks that every information box registered as expected was actually shown.
    no_boxes.verify();
}

TEST_F(EntryWindow, TrigonometricKeysFollowTheFlags)
{
    support::ScriptedDialogs no_boxes;
    key('H', ctrl);
    EXPECT_TRUE(form.hyperbolic);
    EXPECT_TRUE(form.Panel2->isVisibleTo(&form));
    key('S', ctrl);
    key('I', ctrl);
    EXPECT_TRUE(form.Panel4->isVisibleTo(&form));
    key('C', ctrl);
    key('H', ctrl);
    EXPECT_TRUE(form.Panel3->isVisibleTo(&form));
    EXPECT_FALSE(form.Panel1->isVisibleTo(&form));
    key('T', ctrl);
    key('I', ctrl);
    EXPECT_TRUE(form.Panel1->isVisibleTo(&form));
    key('S', ctrl);
    EXPECT_EQ(state(), "{sinh}{acosh}{atan}{sin}|");
    // The same through the buttons.
    form.hypClick();
    form.sinh->click();
    form.invClick();
    form.arctanh->click();
    EXPECT_EQ(state(), "{sinh}{acosh}{atan}{sin}{sinh}{atanh}|");
}

TEST_F(EntryWindow, ButtonsInsert)
{
    support::ScriptedDialogs no_boxes;
    form.var_y->click();
    form.equals->click();
    form.n3->click();
    form.dummy6->click();
    form.times->click();
    form.pie->click();
    form.power->click();
    form.n2->click();
    // jump leaves the exponent slot, so "+" lands after the power rather than inside it.
    form.jump->click();
    form.plus->click();
    form.sigma->click();
    EXPECT_EQ(state(), "y=3k*{pi}^[2]+{sum}[|][]");
    // With the cursor in the empty first slot of the sum, push back is disabled and jump is
    // enabled. After SpeedButton1 empties the formula, jump is disabled too.
    EXPECT_FALSE(form.back55->isEnabled());
    EXPECT_TRUE(form.jump->isEnabled());
    form.SpeedButton1->click();
    EXPECT_EQ(state(), "|");
    EXPECT_FALSE(form.jump->isEnabled());
}

TEST_F(EntryWindow, EnterOnAnEmptyFormulaClosesWithKindZero)
{
    // The kind and relation are set to non-zero values first, so the test proves Enter resets both
    // rather than leaving them as they were.
    formula.formula_kind = 3;
    formula.relation = 50;
    EXPECT_EQ(run_modal([&] { key(VK_RETURN); }), mrOk);
    EXPECT_EQ(formula.formula_kind, 0);
    EXPECT_EQ(formula.relation, 0);
}

TEST_F(EntryWindow, EnterClassifiesCompilesAndCloses)
{
    struct Case {
        const char* keys;
        int kind;
        int relation;
    };
    const Case cases[] = {{"y=x^2", 2, 0}, {"y<x", 2, 50}, {"x>=y", 1, 53}, {"R=2{q}", 3, 0}, {"a=2b", 10, 0},
                          {"x^2]+y^2]<=4", 7, 52}};
    for (const Case& c : cases) {
        // ACClick empties the formula between cases, so each case is typed onto an empty formula.
        form.ACClick();
        type(c.keys);
        EXPECT_EQ(run_modal([&] { form.enterClick(); }), mrOk) << c.keys;
        EXPECT_EQ(formula.formula_kind, c.kind) << c.keys;
        EXPECT_EQ(formula.relation, c.relation) << c.keys;
        EXPECT_TRUE(formula.can_evaluate()) << c.keys;
        EXPECT_TRUE(boxes.empty()) << c.keys;
    }
}

TEST_F(EntryWindow, CompileFailureKeepsTheWindowOpenWithItsBox)
{
    type("y={sin}");
    // A formula that fails to compile shows box 231 and leaves the window open, with formula_kind
    // still 0.
    EXPECT_EQ(run_modal([&] { form.enterClick(); }), mrCancel);
    EXPECT_EQ(boxes, std::vector<int>{231});
    EXPECT_EQ(formula.formula_kind, 0);
    // Completed, Enter closes.
    type("x");
    EXPECT_EQ(run_modal([&] { form.enterClick(); }), mrOk);
    EXPECT_EQ(formula.formula_kind, 2);
}

TEST_F(EntryWindow, IncompleteFormulaIsASyntaxErrorAndStaysAsTyped)
{
    // Each compiles without a stop but leaves an operator without its
    // operand, so no evaluation could run it.
    const char* const incomplete[] = {"y=",       "y=x+",       "y=2+",          "y=x*",      "y=2-",
                                      "y<",       "x=y/",       "x^2]+y^2]=",    "y={sin}x+", "y={asin}^2]x",
                                      "R=2{q}-",  "y=x{C}",     "{dydx}=x+"};
    for (const char* keys : incomplete) {
        form.ACClick();
        type(keys);
        const std::string typed = state();
        // A fresh script per formula, so the single box checked belongs to that formula alone.
        support::ScriptedDialogs script;
        script.expect_modal("Tedit_form", [&](QWidget&) { form.enterClick(); }, mrCancel);
        script.expect_information_box(231);
        EXPECT_EQ(show_modal(form), mrCancel) << keys;
        script.verify();
        ASSERT_EQ(script.information_boxes().size(), 1u) << keys;
        EXPECT_EQ(script.information_boxes()[0].message, "Syntax error") << keys;
        EXPECT_EQ(script.information_boxes()[0].more_info,
                  "Kurvex cannot understand the equation you have just entered.")
            << keys;
        // A refused Enter must leave the glyphs and the cursor exactly as typed.
        EXPECT_EQ(state(), typed) << keys;
        EXPECT_EQ(formula.formula_kind, 0) << keys;
    }
    // Completed, the same formulas close the window.
    const char* const complete[] = {"y=1", "y=x+1", "y=2+x", "y=x*3", "y=2-x", "y<x", "x=y/2",
                                    "x^2]+y^2]=4", "y={sin}x+1", "y={asin}x", "R=2{q}-1", "y=x{C}2",
                                    "{dydx}=x+y"};
    for (const char* keys : complete) {
        form.ACClick();
        type(keys);
        EXPECT_EQ(run_modal([&] { form.enterClick(); }), mrOk) << keys;
        EXPECT_TRUE(boxes.empty()) << keys;
        EXPECT_TRUE(formula.can_evaluate()) << keys;
    }
}

TEST_F(EntryWindow, SecondEqualsIsAcceptedAndFailsAtEvaluation)
{
    // y = x = 2 runs as (y = x) = 2: its last instruction is a relation and
    // every operand is in place, so Enter accepts it; evaluating it stops at
    // the first "=", which is not the last instruction.
    type("y=x=2");
    EXPECT_EQ(run_modal([&] { form.enterClick(); }), mrOk);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(formula.formula_kind, 2);
    EXPECT_TRUE(formula.can_evaluate());
    int err = 0;
    // evaluate reports its stop through err, which must come back as 1 here.
    formula.evaluate(err);
    EXPECT_EQ(err, 1);
}

TEST_F(EntryWindow, FormulaWithoutATopLevelRelationIsASyntaxError)
{
    type("x+1");
    support::ScriptedDialogs script;
    script.expect_modal("Tedit_form", [&](QWidget&) { form.enterClick(); }, mrCancel);
    // A formula with no relation at the top shows box 232 with its own message, unlike the 231 box
    // for a missing operand.
    script.expect_information_box(232);
    EXPECT_EQ(show_modal(form), mrCancel);
    script.verify();
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "Syntax error in formula");
    EXPECT_EQ(script.information_boxes()[0].more_info,
              "Kurvex has not been able to parse the equation you have just entered");
}

TEST_F(EntryWindow, ClassificationErrorKeepsTheWindowOpen)
{
    type("{dydx}=x*t");
    support::ScriptedDialogs script;
    // The Return key takes the same path as enterClick: a classification error is shown as an
    // error, not an information box, and the window stays open.
    script.expect_modal("Tedit_form", [&](QWidget&) { key(VK_RETURN); }, mrCancel);
    script.expect_error("Only x and y in differential equations");
    EXPECT_EQ(show_modal(form), mrCancel);
    script.verify();
    EXPECT_EQ(formula.formula_kind, 0);
}

TEST_F(EntryWindow, ParametricHalvesFollowThePurposeNotTheCaption)
{
    // An equation file opened in the window changes the caption; which half
    // is accepted still follows the purpose.
    form.set_caption("Equation editor (circle.eqn)");
    // set_entry_purpose leaves a custom caption untouched. With new_equation the formula
    // "y={sin}t" is refused as a first parametric half.
    form.set_entry_purpose(Tentry_purpose::new_equation);
    EXPECT_EQ(form.caption(), "Equation editor (circle.eqn)");
    type("y={sin}t");
    {
        support::ScriptedDialogs script;
        script.expect_modal("Tedit_form", [&](QWidget&) { form.enterClick(); }, mrCancel);
        script.expect_error("The first parametric equation must be x=");
        EXPECT_EQ(show_modal(form), mrCancel);
    }
    // Under second_parametric the same formula is accepted as kind 6, and the caption is set from
    // the purpose.
    form.set_entry_purpose(Tentry_purpose::second_parametric);
    EXPECT_EQ(form.caption(), "Parametric equation: y=");
    EXPECT_EQ(run_modal([&] { form.enterClick(); }), mrOk);
    EXPECT_EQ(formula.formula_kind, 6);

    // Under edit the formula, already of kind 6, is accepted again, and the caption changes to the
    // edit wording.
    form.set_entry_purpose(Tentry_purpose::edit);
    EXPECT_EQ(form.caption(), "Formula entry window (formula must be of same type as original)");
    EXPECT_EQ(run_modal([&] { form.enterClick(); }), mrOk);
    EXPECT_EQ(formula.formula_kind, 6);
    form.set_caption(Tedit_form::default_caption);
    EXPECT_EQ(form.caption(), "Formula entry window");
}

TEST_F(EntryWindow, EscapeAndCloseDoNotCloseIt)
{
    // The window has no close button, and neither Escape nor close() may end the modal run; the
    // typed formula must survive both.
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    type("y=x");
    EXPECT_EQ(run_modal([&] {
                  QTest::keyClick(&form, Qt::Key_Escape);
                  EXPECT_FALSE(form.close());
                  EXPECT_TRUE(form.isVisible());
              }),
              mrCancel);
    EXPECT_EQ(state(), "y=x|");
}

TEST_F(EntryWindow, RedrawShowsTheFormulaAndTheCursorBar)
{
    type("y=x^2");
    const Tbox& box = formula.box;
    EXPECT_GT(box.width, 0);
    EXPECT_EQ(form.Image1->size(), QSize(box.width, box.height));
    EXPECT_EQ(form.Shape1->pos(), QPoint(box.width, box.height));
    EXPECT_EQ(form.cursor_width, 1);
    EXPECT_GT(form.cursor_height, 2);
    // The bar is two black columns from y + 1 to y + height - 1.
    const Canvas& c = form.Image1->canvas();
    // The bar is checked on its two columns from cursor_top + 1 up to cursor_top + cursor_height −
    // 2, leaving the first and last rows out.
    for (int y = form.cursor_top + 1; y < form.cursor_top + form.cursor_height - 1; ++y) {
        EXPECT_EQ(c.pixel(form.cursor_left, y), clBlack) << y;
        EXPECT_EQ(c.pixel(form.cursor_left + 1, y), clBlack) << y;
    }
    // Some ink of the formula left of the cursor.
    int ink = 0;
    // Counting starts at 0 when the box begins left of the image, and stops short of the bar so
    // its black columns are not counted as formula ink.
    for (int x = box.left < 0 ? 0 : box.left; x < form.cursor_left - 1; ++x)
        for (int y = 0; y < box.top + box.height; ++y)
            ink += c.pixel(x, y) == clBlack;
    EXPECT_GT(ink, 10);
    // After All clear nothing but the cursor is left.
    form.ACClick();
    ink = 0;
    // Every pixel right of the bar, up to 300 by 100, must equal the background colour value
    // compared here.
    for (int x = form.cursor_left + 2; x < 300; ++x)
        for (int y = 0; y < 100; ++y)
            ink += c.pixel(x, y) != 0xC0C0C0;
    EXPECT_EQ(ink, 0);
}

TEST_F(EntryWindow, ANewFormulaReplacesThePictureOfTheLastOne)
{
    type("y=x^2");
    Tformula next{0, 0, 24, &main, &main, &vars};
    // Binding an empty formula must wipe the old picture; nothing but the background may remain
    // right of the cursor.
    form.setup_form(&main, &next, 0, &main);
    const Canvas& c = form.Image1->canvas();
    int ink = 0;
    for (int x = form.cursor_left + 2; x < 300; ++x)
        for (int y = 0; y < 100; ++y)
            ink += c.pixel(x, y) != 0xC0C0C0;
    EXPECT_EQ(ink, 0);
    // A formula being edited is shown at once, with the cursor after it.
    form.setup_form(&main, &formula, 0, &main);
    ink = 0;
    for (int x = 0; x < form.cursor_left - 1; ++x)
        for (int y = 0; y < formula.box.top + formula.box.height; ++y)
            ink += c.pixel(x, y) == clBlack;
    EXPECT_GT(ink, 10);
}

TEST_F(EntryWindow, ALongFormulaShrinksToTheSmallestSize)
{
    support::ScriptedDialogs script;
    script.allow_information_boxes();
    std::string keys;
    // Alternating "7" and "+" gives 96 glyphs. The formula is wide enough to shrink below the
    // starting size but not so wide that it reaches the smallest one.
    for (int i = 0; i < 96; ++i)
        keys += i % 2 ? "+" : "7";
    type(keys);
    EXPECT_EQ(formula.hyglif_count, 96);
    EXPECT_LT(formula.base_size, 24);
    EXPECT_LT(formula.box.width, 900);
    EXPECT_GT(formula.box.width, 450); // it has not shrunk further than it must
    // Wide glyphs up to the limit do not fit even at the smallest size.
    for (int i = 96; i < 200; ++i)
        type("{sinh}");
    EXPECT_EQ(formula.hyglif_count, 191);
    EXPECT_GE(formula.box.width, 900);
    EXPECT_EQ(formula.base_size, 8);
    // At the limit a redraw refuses nothing and removes no real glyph.
    const int before = static_cast<int>(script.information_boxes().size());
    // A redraw and a backward move at the limit must show no new box and leave all 191 glyphs and
    // the size in place.
    form.after_button();
    form.backwardClick();
    EXPECT_EQ(static_cast<int>(script.information_boxes().size()), before);
    EXPECT_EQ(formula.hyglif_count, 191);
    EXPECT_EQ(formula.base_size, 8);
}

TEST_F(EntryWindow, EveryKeyWithEveryModifierKeepsTheLinks)
{
    // The keys of the map and a few others, but Enter, under every set of
    // Shift, Alt and Ctrl, at every place the cursor moves to.
    support::ScriptedDialogs script;
    script.allow_information_boxes();
    std::vector<int> vks = {VK_BACK, VK_LEFT, VK_RIGHT, VK_SPACE, VK_ESCAPE, VK_DELETE, VK_NUMPAD0,
                            VK_OEM_PLUS, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_COMMA, VK_OEM_2, VK_OEM_4,
                            VK_OEM_5, VK_OEM_6};
    for (int vk = '0'; vk <= '9'; ++vk)
        vks.push_back(vk);
    for (int vk = 'A'; vk <= 'Z'; ++vk)
        vks.push_back(vk);
    const char* const formulas[] = {"({log}2]x+1/{abs}x]){P}3+{sum}k=1]5]{root}]k^2]"};
    for (const char* keys : formulas) {
        form.ACClick();
        type(keys);
        const std::vector<Thyglif> glyphs = [&] {
            std::vector<Thyglif> g;
            for (int i = 0; i < formula.hyglif_count; ++i)
                g.push_back(formula.hyglif_at(i));
            return g;
        }();
        std::vector<int> places;
        form.cursor = 0;
        // hyglif_count + 1 forward moves from 0, keeping each new cursor value once, as the
        // Sequences fixture's places() does.
        for (int i = 0; i <= formula.hyglif_count; ++i) {
            if (places.empty() || places.back() != form.cursor)
                places.push_back(form.cursor);
            form.forwardsClick();
        }
        for (const int p : places) {
            // mods runs over the values 0 to 7, combined with every key at every place, on a
            // formula rebuilt from the saved glyphs each time.
            for (ShiftState mods = 0; mods < 8; ++mods) {
                for (const int vk : vks) {
                    formula.clear_hyglifs();
                    for (std::size_t i = 0; i < glyphs.size(); ++i)
                        formula.hyglifs[i] = std::make_unique<Thyglif>(glyphs[i]);
                    formula.hyglif_count = static_cast<int>(glyphs.size());
                    form.cursor = p;
                    // The jump and push-back states are refreshed for the restored formula and
                    // cursor before the key is sent, so the key sees the button state of this
                    // place.
                    form.setjumpover();
                    form.setback55();
                    key(vk, mods);
                    ASSERT_EQ(editor_checks::link_fault(formula), "")
                        << keys << " at " << p << ", key " << vk << " with " << mods << ": " << state();
                    ASSERT_GE(form.cursor, 0);
                    ASSERT_LE(form.cursor, formula.hyglif_count);
                }
            }
        }
    }
}

TEST_F(EntryWindow, NewVariableBoxStaysAboveTheMainWindowsBottom)
{
    std::vector<int> tops;
    // The hook replaces variable creation and records the top it is given, then still creates the
    // variable, so typing can go on.
    form.create_dummy_variable = [&](Tvariables& c, const std::string& name, bool greek, int, int top) -> Tvariable& {
        tops.push_back(top);
        return Tvariable::Create(c, name, greek, 1.0L);
    };
    main.set_client_size(600, 120);
    type("uvw");
    // With the main client lowered to 120, the three new variables u, v and w get tops 56, 76 and
    // 80: the third stops at 80 instead of stepping another 20.
    EXPECT_EQ(tops, (std::vector<int>{56, 76, 80}));
}

} // namespace
