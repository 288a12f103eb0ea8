/*
 * Checks which numeric kind the formula editor's classify_equation gives a typed equation, and
 * which error dialogs it shows while doing so. Each case types its keys, sets the entry purpose,
 * scripts the expected errors in order, and clears entry_error. It then compares the returned kind
 * and requires entry_error to be set exactly when some error was expected.
 */
#include "editor_fixture.h"

#include <QStringList>

#include <vector>

namespace {

using Purpose = Tentry_purpose;

struct Classified {
    const char* keys;
    Purpose purpose;
    int kind;                       // the kind found (0 none)
    // An empty list also requires entry_error to stay false after classifying.
    std::vector<const char*> errors; // the error dialogs, in order
};

class Classifying : public EditorTest, public ::testing::WithParamInterface<Classified> {};

TEST_P(Classifying, KindAndErrors)
{
    const Classified& c = GetParam();
    type(c.keys);
    // Set after typing and read by the classifier: "y={sin}t" as new_equation gives kind 6 plus
    // the "first parametric equation must be x=" error, while as second_parametric it gives 6 with
    // no error.
    editor.entry_purpose = c.purpose;
    // Errors are scripted before classifying so each dialog is matched in order as it appears;
    // verify then checks that none were left unshown.
    support::ScriptedDialogs script;
    for (const char* e : c.errors)
        script.expect_error(e);
    editor.entry_error = false;
    EXPECT_EQ(editor.classify_equation(), c.kind) << c.keys;
    // A nonzero kind can still come with an error: "x=y+t" gives kind 5 but sets entry_error
    // through the mixing dialog.
    EXPECT_EQ(editor.entry_error, !c.errors.empty()) << c.keys;
    script.verify();
}

const char* const mixing = "Mixing different equation types not allowed";
const char* const only_x_y = "Only x and y in differential equations";
const Purpose fresh = Purpose::new_equation;
const Purpose second = Purpose::second_parametric;
const Purpose edit = Purpose::edit;

INSTANTIATE_TEST_SUITE_P(
    Kinds, Classifying,
    ::testing::Values(
        Classified{"y=x^2", fresh, 2, {}}, Classified{"x=y^2", fresh, 1, {}}, Classified{"x^2]+y^2]=4", fresh, 7, {}},
        Classified{"y=2y+x", fresh, 7, {}}, Classified{"y<x", fresh, 2, {}}, Classified{"y>=3", fresh, 2, {}},
        Classified{"x=3", fresh, 1, {}}, Classified{"x<2", fresh, 1, {}}, Classified{"x+1=2", fresh, 7, {}},
        Classified{"x=2x", fresh, 7, {}}, Classified{"x*y=1", fresh, 7, {}}, Classified{"y", fresh, 7, {}},
        Classified{"R=2{q}", fresh, 3, {}}, Classified{"{q}=R", fresh, 4, {}}, Classified{"R<1", fresh, 3, {}},
        Classified{"{q}=2", fresh, 4, {}},
        Classified{"{dydx}=x+y", fresh, 8, {}}, Classified{"{d2ydx2}=x-{dydx}", fresh, 9, {}},
        Classified{"x={cos}t", fresh, 5, {}}, Classified{"y={sin}t", second, 6, {}},
        Classified{"x={cos}t", edit, 5, {}}, Classified{"y={sin}t", edit, 6, {}},
        Classified{"a=2b", fresh, 10, {}}, Classified{"n=a+b", edit, 10, {}}, Classified{"{alt-a}=1", fresh, 10, {}},
        Classified{"w=3", fresh, 10, {}}));

// Kind 0 means the entry was rejected; a nonzero kind here was found despite a complaint. One
// input can raise several dialogs, as "R=t" shows mixing twice before the parametric error.
INSTANTIATE_TEST_SUITE_P(
    Errors, Classifying,
    ::testing::Values(
        Classified{"{dydx}=x*t", fresh, 8, {only_x_y}}, Classified{"{d2ydx2}=R", fresh, 9, {only_x_y}},
        Classified{"2={dydx}", fresh, 0, {"error in differential equation"}},
        Classified{"{dydx}+1=x", fresh, 0, {"error in differential equation"}},
        Classified{"{dydx}={q}+1-{dydx}", fresh, 0, {only_x_y, "error in differential equation"}},
        Classified{"{d2ydx2}=2{d2ydx2}", fresh, 0, {"error in differential equation"}},
        Classified{"x={cos}t", second, 5, {"This parametric equation must start with y="}},
        Classified{"y={sin}t", fresh, 6, {"The first parametric equation must be x="}},
        Classified{"x=y+t", fresh, 5, {mixing}}, Classified{"t=2", fresh, 0, {mixing, "Error in parametric equation"}},
        Classified{"R=t", fresh, 0, {mixing, mixing, "Error in parametric equation"}},
        Classified{"x+t=1", fresh, 0, {"Error in parametric equation"}},
        Classified{"R=x", fresh, 3, {mixing}}, Classified{"2R=1", fresh, 0, {"Error in polar coordinate equation"}},
        Classified{"R=R", fresh, 0, {"Error in polar coordinate equation"}},
        Classified{"{q}+y=1", fresh, 0, {mixing, "Error in polar coordinate equation"}},
        Classified{"a+1=2", fresh, 0, {"Error in dummy variable assignment"}},
        // An assignment needs a dummy variable on its left.
        Classified{"2=a", fresh, 0, {"Error in dummy variable assignment"}},
        Classified{"{pi}=a", fresh, 0, {"Error in dummy variable assignment"}},
        Classified{"a<2", fresh, 0, {"Error in dummy variable assignment"}},
        Classified{"3", fresh, 0, {"Error in dummy variable assignment"}}));

} // namespace
