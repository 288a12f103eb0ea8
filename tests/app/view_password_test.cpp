/*
 * Drives the Hide Equation / Show Equation popup command on a single y=x graph and checks the
 * password protection around it. Each test queues the expected modal dialogs in a ScriptedDialogs,
 * then fires the command through hide_or_show. Afterwards it inspects the formula's shown flag,
 * its stored password and the canvas pixels inside the label frame. Hiding always goes through
 * setpassform and showing through passwordform. Every prompt, box, status panel and caption is
 * gathered by everything_shown, so tests can assert that a typed password never appears on screen.
 */
#include "app/main_window.h"
#include "app/pointset.h"
#include "app/startup.h"
#include "formula/formula.h"
#include "formula/formula_records.h"
#include "formula/password_dialogs.h"
#include "main_window_fixture.h"
#include "support/text_record.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using support::ScriptedDialogs;
using support::written;

// Types the text into the dialog's masked edit and presses OK.
ScriptedDialogs::WindowWork type_and_ok(const QString& text)
{
    // The lambda captures the text by value because the work runs later, when the script meets the
    // named modal window; Edit1 and BitBtn1 are looked up by object name inside that window.
    return [text](QWidget& window) {
        QTest::keyClicks(window.findChild<QLineEdit*>("Edit1"), text);
        window.findChild<QPushButton*>("BitBtn1")->click();
    };
}

// Types the text and closes the dialog through the window manager.
ScriptedDialogs::WindowWork type_and_close(const QString& text)
{
    // Closing skips BitBtn1, so the dialog ends without OK; tests use this to check that nothing
    // is applied.
    return [text](QWidget& window) {
        QTest::keyClicks(window.findChild<QLineEdit*>("Edit1"), text);
        window.close();
    };
}

// Each test starts with exactly one graph, so the default graph index 0 in the helpers always
// refers to it.
class ViewPassword : public support::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        new_equation("y=x");
        ASSERT_EQ(form->pointsets.count(), 1);
    }

    // Dereferences the formula without a null check; the equation graph made in SetUp is expected
    // to carry one.
    Tformula& formula(int graph = 0) { return *form->pointsets[graph].formula; }

    // The label-box popup's "Hide Equation" / "Show Equation" for the graph,
    // with the dialogs the script expects.
    void hide_or_show(ScriptedDialogs& script, int graph = 0)
    {
        // The popup is opened for the given graph before the action is triggered, so the action
        // applies to that graph; the menu itself is hidden at once and never clicked.
        form->open_formula_popup(graph, 100, 100);
        form->PopupMenu5->hide();
        form->HideEquation1->trigger();
        // Log and box texts accumulate over every call, so everything_shown covers all dialogs of
        // the whole test.
        all_prompts << script.log();
        for (const support::InformationBoxRecord& box : script.information_boxes())
            all_prompts << box.message << box.more_info;
    }

    void hide_with(const QString& password)
    {
        ScriptedDialogs script;
        script.expect_modal("setpassform", type_and_ok(password));
        hide_or_show(script);
    }

    // Pixels of the label that are not white, inside its frame.
    int label_ink(int graph = 0)
    {
        const Tbox& box = formula(graph).box;
        int ink = 0;
        // The 2-pixel inset keeps the frame's own pixels out of the count; for a box at left 10
        // and width 50, x runs from 12 through 57.
        for (int x = box.left + 2; x < box.left + box.width - 2; ++x)
            for (int y = box.top + 2; y < box.top + box.height - 2; ++y)
                ink += form->canvas().pixel(x, y) != platform::clWhite;
        return ink;
    }

    // Every text a prompt, a box, the status bar or a caption showed.
    QString everything_shown() const
    {
        QStringList texts = all_prompts;
        for (int panel = 0; panel < 3; ++panel)
            texts << form->status_text(panel);
        for (QWidget* window : windows_in_order())
            texts << window->windowTitle();
        return texts.join('\n');
    }

    QStringList all_prompts;
};

TEST_F(ViewPassword, HideThenShowThroughBothDialogs)
{
    // The label must have ink before hiding, or the zero count after hiding would prove nothing.
    ASSERT_GT(label_ink(), 0);
    hide_with("Owl 42");
    EXPECT_FALSE(formula().shown);
    EXPECT_EQ(label_ink(), 0); // painted in white
    // The stored value must be in protected form yet still match the typed text.
    EXPECT_TRUE(is_protected_password(formula().password));
    EXPECT_TRUE(password_matches(formula().password, "Owl 42"));
    EXPECT_EQ(setpassform->Edit1->text(), "");
    EXPECT_EQ(form->HideEquation1->text(), "Hide Equation");

    ScriptedDialogs script;
    script.expect_modal("passwordform", [](QWidget& w) {
        EXPECT_EQ(passwordform->Edit1->text(), "");
        EXPECT_TRUE(is_protected_password(passwordform->expected)); // never the password itself
        type_and_ok("Owl 42")(w);
    });
    hide_or_show(script);
    EXPECT_EQ(form->HideEquation1->text(), "Show Equation");
    EXPECT_TRUE(formula().shown);
    EXPECT_GT(label_ink(), 0);
    EXPECT_TRUE(script.information_boxes().empty());
    EXPECT_EQ(passwordform->Edit1->text(), "");
    // The typed password must appear in no prompt, box, status panel or caption.
    EXPECT_FALSE(everything_shown().contains("Owl 42"));
}

TEST_F(ViewPassword, PasswordDifferingInCaseIsDeniedAndTheLabelStaysHidden)
{
    hide_with("Owl");
    // A case change, a trailing space and empty text are each denied, so only the exact text opens
    // the label.
    for (const char* typed : {"owl", "OWL", "Owl ", ""}) {
        SCOPED_TRACE(typed);
        ScriptedDialogs script;
        script.expect_modal("passwordform", type_and_ok(typed)).expect_information_box(1000);
        hide_or_show(script);
        EXPECT_EQ(script.information_boxes().at(0).message, "Access denied");
        EXPECT_FALSE(formula().shown);
        EXPECT_EQ(label_ink(), 0);
    }
    EXPECT_FALSE(everything_shown().contains("Owl"));
}

TEST_F(ViewPassword, EmptyPasswordNeedsOnlyOk)
{
    hide_with("");
    EXPECT_FALSE(formula().shown);
    // An empty password is stored as the empty string rather than in protected form, and showing
    // then needs only OK.
    EXPECT_EQ(formula().password, "");
    ScriptedDialogs script;
    script.expect_modal("passwordform", [](QWidget&) { passwordform->BitBtn1->click(); });
    hide_or_show(script);
    EXPECT_TRUE(formula().shown);
}

TEST_F(ViewPassword, DialogsClosedWithoutOkChangeNothing)
{
    // Hidden and shown once, so that both dialogs hold an earlier showing.
    hide_with("first");
    {
        // After this hide and show, both dialogs have been used once.
        ScriptedDialogs script;
        script.expect_modal("passwordform", type_and_ok("first"));
        hide_or_show(script);
    }
    ASSERT_TRUE(formula().shown);
    const std::string stored = formula().password;
    {
        ScriptedDialogs script;
        // Closing setpassform without OK must neither hide the graph nor replace the stored
        // password.
        script.expect_modal("setpassform", type_and_close("second"));
        hide_or_show(script);
    }
    EXPECT_TRUE(formula().shown); // nothing hidden under the earlier password
    EXPECT_EQ(formula().password, stored);

    hide_with("third");
    ScriptedDialogs script;
    // Closing passwordform without OK keeps the graph hidden even though the right password was
    // typed.
    script.expect_modal("passwordform", type_and_close("third"));
    hide_or_show(script);
    EXPECT_FALSE(formula().shown); // access was not granted in this showing
}

TEST_F(ViewPassword, OlderFilesPlainPasswordOpensTheFormulaAndIsSavedOnlyAsItsDigest)
{
    hide_with("x");
    // The same graph record as an earlier version wrote it: the password in the clear.
    std::string record = written([&](TextWriter& w) { form->pointsets[0].saveb(w); });
    // The protected value is found in the saved record and swapped for a plain password, giving a
    // record with the password in the clear.
    const std::size_t at = record.find(formula().password);
    ASSERT_NE(at, std::string::npos);
    record.replace(at, formula().password.size(), "Older Pw");
    std::istringstream in(record);
    TextReader file(in);
    // Loading appends the graph as the second pointset; the plain password must come back in
    // protected form, with the graph hidden.
    tpointset& older = tpointset::loadb(file, form->pointsets, *form, form->variables);
    ASSERT_EQ(form->pointsets.count(), 2);
    ASSERT_NE(older.formula, nullptr);
    EXPECT_FALSE(older.formula->shown);
    EXPECT_TRUE(is_protected_password(older.formula->password));

    ScriptedDialogs script;
    script.expect_modal("passwordform", type_and_ok("Older Pw"));
    // Index 1 addresses the graph just loaded.
    hide_or_show(script, 1);
    EXPECT_TRUE(older.formula->shown);

    // Saving the loaded graph must write only its protected value, never the plain text.
    const std::string saved = written([&](TextWriter& w) { older.saveb(w); });
    EXPECT_EQ(saved.find("Older Pw"), std::string::npos);
    EXPECT_NE(saved.find(older.formula->password), std::string::npos);
    EXPECT_FALSE(everything_shown().contains("Older Pw"));
}

} // namespace
