// Long and hostile editing sequences: every command at every cursor place,
// backspace to the end from every place, the ends of the formula and the
// glyph limit. The glyph links must stay consistent throughout.
#include "editor_fixture.h"

#include "formula/typeset.h"
#include "support/fake_metrics.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using editor_checks::inside_structure_head;
using editor_checks::link_fault;

// Formulas holding every structure, alone, nested and side by side.
const char* const formulas[] = {
    "12.5+x",
    "(1+x)*(2-y)",
    "((1)+(2",
    "y=2+1/x^2]]+{root}3]x]-{sum}k=1]5]k{C}2]+{log}2]x+{abs}x]",
    "1/2]/3]/",
    "x^2]/3",
    "{abs}x]/2",
    "{root}3]8]/2",
    "{sum}k=1]5]/2",
    "x^2^3]]{P}2",
    "{sin}x+1/2[[",
    "(1+x)-3/4[[",
    "{prod}k=1]n]k!+{log}]x",
    "({root}]x^2]+1]){C}y",
    "(1+2/)",
    "y={sin}(x^{abs}x-1]])",
    "y=((x)+1)",
    "((x+(1)+2",
};

// Fixture for driving the editor through scripted key sequences. The script lets information boxes
// appear, so a refused command is recorded instead of failing the test. The two helpers let a
// padded formula be captured once and rebuilt before every command.
class Sequences : public EditorTest {
protected:
    // Without this, a command the editor refuses, such as the backspace over a still-closed "(",
    // could not show its box, and the loop that detects the refusal would have nothing to see.
    void SetUp() override { script.allow_information_boxes(); }

    void start(const char* keys)
    {
        // The glyphs and the cursor are both reset, so each run starts from the same typed formula
        // whatever the previous command left behind.
        formula.clear_hyglifs();
        editor.cursor = 0;
        type(keys);
        ASSERT_EQ(link_fault(formula), "") << keys;
    }

    // The glyph list as it stands, and the list put back from such a copy.
    std::vector<Thyglif> snapshot() const
    {
        // Each glyph is copied by value into the vector, so later edits to the formula leave the
        // snapshot as it was.
        std::vector<Thyglif> glyphs;
        for (int i = 0; i < formula.hyglif_count; ++i)
            glyphs.push_back(formula.hyglif_at(i));
        return glyphs;
    }
    void restore(const std::vector<Thyglif>& glyphs)
    {
        // Every slot is rebuilt from its own copy and the count is set last to match. A restore of
        // a snapshot therefore gives the same glyphs and count, with no slot shared with the
        // vector.
        formula.clear_hyglifs();
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            formula.hyglifs[i] = std::make_unique<Thyglif>(glyphs[i]);
        formula.hyglif_count = static_cast<int>(glyphs.size());
    }

    // The cursor places the moves reach.
    std::vector<int> places()
    {
        std::vector<int> out;
        editor.cursor = 0;
        // The cursor is placed at 0 through new_cursor_pos first, so the walk starts from a place
        // the editor itself accepts.
        editor.new_cursor_pos(false);
        // The walk makes hyglif_count + 2 forward moves, more than a formula with that many glyphs
        // can need. Only repeats of the last value are dropped, so the end place is listed once
        // even though the cursor sticks there. For "12" with one step per glyph the moves give 0,
        // 1, 2, 2, and the list is 0, 1, 2.
        for (int i = 0; i <= formula.hyglif_count + 1; ++i) {
            if (out.empty() || out.back() != editor.cursor)
                out.push_back(editor.cursor);
            editor.forwardsClick();
        }
        return out;
    }

    // The formula can be laid out with the cursor and compiled.
    void use(const std::string& what)
    {
        // The compile error code is not checked. Some formulas in the list are unfinished, and
        // only the layout height and the links must hold after both passes.
        const Tcursor_place c = layout_with_cursor(formula, editor.cursor);
        EXPECT_GE(c.height, 0) << what;
        int err = 0;
        formula.compile(err);
        EXPECT_EQ(link_fault(formula), "") << what << " after layout and compile";
    }

    support::FakeMetrics metrics;
    support::ScriptedDialogs script;
};

TEST_F(Sequences, BackspaceFromEveryPlaceToTheStart)
{
    for (const char* keys : formulas) {
        start(keys);
        const std::string text = support::describe_formula(formula);
        const std::vector<int> at = places();
        for (const int p : at) {
            start(keys);
            editor.cursor = p;
            const std::string from = text + " from " + std::to_string(p);
            // The loop ends when the cursor reaches the start or when an information box refuses
            // the deletion.
            while (editor.cursor > 0) {
                const int before = editor.cursor;
                // The box count is taken before each delete, so a box shown by that very delete
                // can be told apart from earlier ones.
                const std::size_t boxes = script.information_boxes().size();
                editor.delClick();
                const std::string now = from + ": " + state();
                ASSERT_EQ(link_fault(formula), "") << now;
                ASSERT_GE(editor.cursor, 0) << now;
                ASSERT_LE(editor.cursor, formula.hyglif_count) << now;
                EXPECT_FALSE(inside_structure_head(formula, editor.cursor)) << now;
                if (script.information_boxes().size() > boxes) {
                    // Only an "(" whose ")" is still there is refused.
                    EXPECT_EQ(script.information_boxes().back().number, 233) << now;
                    EXPECT_EQ(editor.cursor, before) << now;
                    break;
                }
                // Every accepted backspace must move the cursor left. This is also what stops the
                // while loop from running forever.
                ASSERT_LT(editor.cursor, before) << now;
            }
            use(from);
        }
    }
}

TEST_F(Sequences, EveryCommandAtEveryPlace)
{
    using E = Tformula_editor;
    // Member pointers and lambdas both fit std::function<void(E&)>. Jump and push are wrapped so
    // that they only run when the editor says they can.
    const std::vector<std::pair<const char*, std::function<void(E&)>>> commands = {
        {"digit", [](E& e) { e.normal_char(7); }},  {"x", [](E& e) { e.other_var('X', false, false); }},
        {"+", &E::plusClick},                       {"-", &E::minusClick},
        {"*", &E::timesClick},                      {"=", &E::equalsClick},
        {"/", &E::divideClick},                     {"^", &E::powerClick},
        {"root", &E::rootClick},                    {"log", &E::logClick},
        {"abs", &E::modulusClick},                  {"C", &E::ncrClick},
        {"P", &E::nprClick},                        {"sum", &E::sigmaClick},
        {"prod", &E::cappieClick},                  {"(", &E::openbracketClick},
        {")", &E::closebracketClick},               {"del", &E::delClick},
        {"left", &E::backwardClick},                {"right", &E::forwardsClick},
        {"jump", [](E& e) { if (e.can_jump_over()) e.jumpClick(); }},
        {"push", [](E& e) { if (e.can_push_back()) e.back55Click(); }},
    };
    for (const char* keys : formulas) {
        start(keys);
        const std::string text = support::describe_formula(formula);
        const std::vector<int> at = places();
        for (const int p : at) {
            for (const auto& [name, command] : commands) {
                // The formula is retyped for every command, so each one meets the unchanged
                // formula at place p.
                start(keys);
                editor.cursor = p;
                command(editor);
                const std::string now = text + " at " + std::to_string(p) + " " + name + ": " + state();
                ASSERT_EQ(link_fault(formula), "") << now;
                ASSERT_GE(editor.cursor, 0) << now;
                ASSERT_LE(editor.cursor, formula.hyglif_count) << now;
                EXPECT_FALSE(inside_structure_head(formula, editor.cursor)) << now;
                // A second command of every kind still keeps the links.
                for (const auto& [second, then] : commands) {
                    const int count = formula.hyglif_count;
                    then(editor);
                    ASSERT_EQ(link_fault(formula), "") << now << " then " << second << ": " << state();
                    // When the second command changed the glyph count, a delete follows at once,
                    // to check a backspace straight after an insertion or a removal.
                    if (count != formula.hyglif_count)
                        editor.delClick();
                    ASSERT_EQ(link_fault(formula), "") << now << " then " << second << " and del: " << state();
                }
                use(now);
            }
        }
    }
}

TEST_F(Sequences, MovesStopAtBothEnds)
{
    for (const char* keys : formulas) {
        start(keys);
        const std::string text = state();
        const int n = formula.hyglif_count;
        // Three more forward moves than there are glyphs, so the cursor is pushed past the end and
        // must stay at n.
        for (int i = 0; i < n + 3; ++i)
            editor.forwardsClick();
        EXPECT_EQ(editor.cursor, n) << keys;
        // 2n + 3 backward moves, more than enough to reach the start from n, so any move below 0
        // would show.
        for (int i = 0; i < 2 * n + 3; ++i)
            editor.backwardClick();
        EXPECT_EQ(editor.cursor, 0) << keys;
        // A backward move and a delete at place 0 must change nothing: the cursor stays at 0 and
        // the glyph count stays at n.
        editor.backwardClick();
        editor.delClick();
        EXPECT_EQ(editor.cursor, 0) << keys;
        EXPECT_EQ(formula.hyglif_count, n) << keys;
        EXPECT_EQ(link_fault(formula), "") << keys;
    }
}

TEST_F(Sequences, StructuresNearTheLimitGoInWholeOrNotAtAll)
{
    // Formulas padded with digits to 185 .. 191 glyphs, every command at
    // every place: the list never passes 191 glyphs and keeps its links.
    const char* const structured[] = {"x^2]/3", "{root}3]8]+{sum}k=1]5]k", "(1+x){C}2"};
    const char* const commands[] = {"/", "^", "{root}", "{log}", "{abs}", "{C}", "{P}", "{sum}", "{prod}",
                                    "(", ")", "7", "+", "[", "]"};
    for (const char* keys : structured) {
        for (int total = 185; total <= 191; ++total) {
            start(keys);
            // Padding stops as soon as the count reaches total, so a structured start is filled
            // with "1" glyphs up to each length from 185 to 191.
            while (formula.hyglif_count < total)
                type("1");
            // The padded list is captured once and put back before every command, so each command
            // starts from the same list and retyping is avoided.
            const std::vector<Thyglif> padded = snapshot();
            const std::vector<int> at = places();
            for (const int p : at) {
                for (const char* c : commands) {
                    restore(padded);
                    editor.cursor = p;
                    type(c);
                    const std::string now =
                        std::string(keys) + " at " + std::to_string(total) + ", " + std::to_string(p) + " " + c;
                    // 191 is the ceiling the document's limit test also reaches. A structure that
                    // would cross it must be refused whole rather than leave part of itself.
                    ASSERT_LE(formula.hyglif_count, 191) << now;
                    ASSERT_EQ(link_fault(formula), "") << now;
                    ASSERT_LE(editor.cursor, formula.hyglif_count) << now;
                }
            }
        }
    }
}

} // namespace
