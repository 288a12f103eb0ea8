/*
 * Tests how a view password is stored and checked. protect_password turns text into a salted
 * stored line, password_matches compares typed text against it, and protected_password converts
 * lines read from a record, plain text included, into that form. The record tests write a formula,
 * add a password line, read it with loadb and write it again with saveb, so plain text must not
 * survive the round trip. The dialog tests drive Tpasswordform and Tsetpassform through
 * support::ScriptedDialogs, whose queued expectations are used in order, one for each modal
 * showing.
 */
#include "formula/formula.h"
#include "formula/formula_records.h"
#include "formula/password_dialogs.h"
#include "platform/dialogs.h"
#include "support/scripted_dialogs.h"
#include "support/text_record.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using support::written;

TEST(ViewPassword, ProtectedFormHidesTheTextAndMatchesItExactly)
{
    const std::string a = protect_password("Secret");
    const std::string b = protect_password("Secret");
    // Protecting the same text twice gives different lines, so two equal passwords cannot be
    // recognised by comparing their stored lines.
    EXPECT_NE(a, b); // salted afresh
    for (const std::string& stored : {a, b}) {
        EXPECT_TRUE(is_protected_password(stored));
        EXPECT_EQ(stored.find("Secret"), std::string::npos);
        EXPECT_TRUE(password_matches(stored, "Secret"));
        // Matching is exact on bytes: other case, a space at either end, a prefix, the empty
        // string and a trailing newline are all refused.
        for (const char* wrong : {"secret", "SECRET", "Secret ", " Secret", "Secre", "", "Secret\n"})
            EXPECT_FALSE(password_matches(stored, wrong)) << wrong;
        EXPECT_FALSE(password_matches(stored, stored)); // the stored line is no password
    }
    // Non-ASCII bytes must match themselves exactly, and a different ASCII spelling of the same
    // word must be refused.
    const std::string umlaut = protect_password("p\xC3\xA4sswort");
    EXPECT_TRUE(password_matches(umlaut, "p\xC3\xA4sswort"));
    EXPECT_FALSE(password_matches(umlaut, "paesswort"));
}

TEST(ViewPassword, ADigestChangedAtEitherEndIsRefused)
{
    const std::string stored = protect_password("abc");
    // The digest is everything after the last colon; changing its first or its last character
    // keeps the line well formed but must break the match.
    const std::size_t start = stored.rfind(':') + 1;
    for (const std::size_t at : {start, stored.size() - 1}) {
        std::string changed = stored;
        // Swapping '0' and '1' always changes the character and keeps it a digit.
        changed[at] = changed[at] == '0' ? '1' : '0';
        SCOPED_TRACE(changed);
        ASSERT_TRUE(is_protected_password(changed));
        EXPECT_FALSE(password_matches(changed, "abc"));
    }
    EXPECT_TRUE(password_matches(stored, "abc"));
}

TEST(ViewPassword, EmptyPasswordIsNoPassword)
{
    // An empty password stays empty through both functions, and the empty stored line matches only
    // empty input.
    EXPECT_EQ(protect_password(""), "");
    EXPECT_EQ(protected_password(""), "");
    EXPECT_TRUE(password_matches("", ""));
    EXPECT_FALSE(password_matches("", "x"));
}

TEST(ViewPassword, PasswordLinesAsRead)
{
    const std::string good = protect_password("abc");
    EXPECT_EQ(protected_password(good), good); // kept byte for byte
    // Plain text of an earlier version, and lines that only look protected,
    // become the protected form of their own text.
    const std::string hash = good.substr(good.rfind(':') + 1);
    // Each candidate is plain text, or looks like the stored form but has a bad middle field or
    // digest; protected_password must treat each one as a password and protect it, so the text
    // itself still matches.
    for (const std::string& plain :
         {std::string("abc"), std::string("#kx1:"), std::string("#kx1:zz:") + hash, std::string("#kx1:12:abc"),
          std::string("#kx1:12:") + hash + "0", std::string("#kx1:12345678901234567:") + hash,
          std::string("#kx1:AB:") + hash}) {
        SCOPED_TRACE(plain);
        EXPECT_FALSE(is_protected_password(plain));
        const std::string stored = protected_password(plain);
        EXPECT_TRUE(is_protected_password(stored));
        EXPECT_TRUE(password_matches(stored, plain));
    }
}

class PasswordRecords : public ::testing::Test {
protected:
    // Builds a record from a hidden formula's save output, then two "0" lines, then the given
    // password line as the last line, which is the layout loadb reads here.
    std::string full_record(const std::string& password_line) const
    {
        Tformula f(0, 0, 20, nullptr, nullptr, nullptr);
        f.shown = false;
        const std::string text = written([&](TextWriter& w) { f.save(w); });
        return text + "0\n0\n" + password_line + "\n";
    }

    std::unique_ptr<Tformula> read(const std::string& text) const
    {
        std::istringstream in(text);
        TextReader file(in);
        return Tformula::loadb(file, nullptr, nullptr, nullptr);
    }
};

TEST_F(PasswordRecords, OlderPlainPasswordIsProtectedAsItIsRead)
{
    // Reading runs the password line through protection, so a plain password from an earlier
    // record comes back protected and still matches exactly.
    const auto f = read(full_record("Older Word"));
    EXPECT_TRUE(is_protected_password(f->password));
    EXPECT_TRUE(password_matches(f->password, "Older Word"));
    EXPECT_FALSE(password_matches(f->password, "older word"));
    EXPECT_FALSE(f->shown);
    const std::string again = written([&](TextWriter& w) { f->saveb(w); });
    EXPECT_EQ(again.find("Older Word"), std::string::npos);
    // The stored digest is written as it is, and read back unchanged.
    EXPECT_NE(again.find(f->password), std::string::npos);
    EXPECT_EQ(read(again)->password, f->password);
}

TEST_F(PasswordRecords, WriterNeverWritesPlainText)
{
    Tformula f(0, 0, 20, nullptr, nullptr, nullptr);
    // The field is set to plain text directly, without going through the dialog; saveb must still
    // not write it in the clear.
    f.password = "typed in the clear";
    const std::string text = written([&](TextWriter& w) { f.saveb(w); });
    EXPECT_EQ(text.find("typed in the clear"), std::string::npos);
    EXPECT_TRUE(password_matches(read(text)->password, "typed in the clear"));
    // No password: an empty last line.
    f.password.clear();
    const std::string none = written([&](TextWriter& w) { f.saveb(w); });
    // With no password the final line is empty, so the text ends in two newlines.
    EXPECT_EQ(none.substr(none.size() - 2), "\n\n");
    EXPECT_EQ(read(none)->password, "");
}

// The dialogs shown through the scripted service, each worked by a test.
class PasswordDialogs : public ::testing::Test {
protected:
    // Finds the edit and the OK button by object name, as a scripted callback sees the window. The
    // ASSERT returns from this helper only, not from the calling test.
    static void type_and_ok(QWidget& window, const QString& text)
    {
        auto* edit = window.findChild<QLineEdit*>("Edit1");
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, text);
        window.findChild<QPushButton*>("BitBtn1")->click();
    }

    Tpasswordform ask;
    Tsetpassform set;
};

TEST_F(PasswordDialogs, Controls)
{
    EXPECT_EQ(ask.windowTitle(), "View formula access");
    EXPECT_EQ(ask.Label1->text(), "To view this formula you must enter the password");
    EXPECT_EQ(set.windowTitle(), "Set password");
    EXPECT_EQ(set.Label1->text(), "Enter the password that will be required to view this equation");
    for (QLineEdit* edit : {ask.Edit1, set.Edit1}) {
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        edit->setText("abc");
        // Password echo shows one asterisk per character, three for "abc".
        EXPECT_EQ(edit->displayText(), "***");
    }
    EXPECT_EQ(ask.BitBtn1->text(), "OK");
    EXPECT_EQ(set.BitBtn1->text(), "OK");
}

TEST_F(PasswordDialogs, RightPasswordGrantsAccess)
{
    ask.expected = protect_password("Pass Word");
    // Text left over from before must be cleared when the dialog is shown.
    ask.Edit1->setText("left over");
    support::ScriptedDialogs script;
    script.expect_modal("passwordform", [this](QWidget& w) {
        EXPECT_EQ(ask.Edit1->text(), ""); // emptied when shown
        EXPECT_EQ(w.focusWidget(), ask.Edit1);
        type_and_ok(w, "Pass Word");
    });
    EXPECT_EQ(platform::show_modal(ask), platform::mrOk);
    EXPECT_TRUE(ask.granted);
    EXPECT_EQ(ask.Edit1->text(), "");
    EXPECT_TRUE(script.information_boxes().empty());
}

TEST_F(PasswordDialogs, WrongPasswordIsDeniedWithBox1000AndClosesTheDialog)
{
    ask.expected = protect_password("Pass Word");
    support::ScriptedDialogs script;
    // A wrong password still ends the showing with mrOk, with granted false and exactly one
    // information box, code 1000, shown.
    script.expect_modal("passwordform", [](QWidget& w) { type_and_ok(w, "pass word"); }, platform::mrCancel)
        .expect_information_box(1000);
    EXPECT_EQ(platform::show_modal(ask), platform::mrOk);
    EXPECT_FALSE(ask.granted);
    ASSERT_EQ(script.information_boxes().size(), 1u);
    EXPECT_EQ(script.information_boxes()[0].message, "Access denied");
    EXPECT_EQ(script.information_boxes()[0].more_info, "You have typed the wrong password.");
    EXPECT_EQ(ask.Edit1->text(), "");
}

TEST_F(PasswordDialogs, GrantedStartsFalseAtEveryShowing)
{
    // With an empty expected password, OK on an empty edit grants access. The second showing is
    // closed instead, which must return mrCancel and reset granted.
    ask.expected = "";
    support::ScriptedDialogs script;
    script.expect_modal("passwordform", [this](QWidget&) { ask.BitBtn1->click(); })
        .expect_modal("passwordform", [](QWidget& w) { w.close(); });
    platform::show_modal(ask);
    EXPECT_TRUE(ask.granted); // an empty password needs only OK
    EXPECT_EQ(platform::show_modal(ask), platform::mrCancel);
    EXPECT_FALSE(ask.granted);
}

TEST_F(PasswordDialogs, SetPasswordHandsOverOnlyTheProtectedForm)
{
    set.Edit1->setText("left over");
    support::ScriptedDialogs script;
    script.expect_modal("setpassform", [this](QWidget& w) {
        EXPECT_EQ(set.Edit1->text(), "");
        EXPECT_FALSE(set.confirmed);
        type_and_ok(w, "New One");
    });
    EXPECT_EQ(platform::show_modal(set), platform::mrOk);
    EXPECT_TRUE(set.confirmed);
    EXPECT_TRUE(is_protected_password(set.password));
    EXPECT_TRUE(password_matches(set.password, "New One"));
    EXPECT_EQ(set.Edit1->text(), "");
}

TEST_F(PasswordDialogs, SetPasswordClosedWithoutOkIsACancel)
{
    support::ScriptedDialogs script;
    // Three showings: OK after typing, a close after typing, then OK on an empty edit. The close
    // must leave confirmed false and the password empty, with nothing kept from "first" or
    // "second".
    script.expect_modal("setpassform", [](QWidget& w) { type_and_ok(w, "first"); })
        .expect_modal("setpassform", [](QWidget& w) {
            QTest::keyClicks(w.findChild<QLineEdit*>("Edit1"), "second");
            w.close();
        })
        .expect_modal("setpassform", [this](QWidget&) { set.BitBtn1->click(); });
    platform::show_modal(set);
    ASSERT_TRUE(set.confirmed);
    EXPECT_EQ(platform::show_modal(set), platform::mrCancel);
    EXPECT_FALSE(set.confirmed);
    EXPECT_EQ(set.password, ""); // nothing left of the earlier showing
    // OK on an empty edit sets the empty password.
    platform::show_modal(set);
    EXPECT_TRUE(set.confirmed);
    EXPECT_EQ(set.password, "");
}

} // namespace
