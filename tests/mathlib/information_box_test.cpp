/*
 * Checks numbered information boxes through a scripted dialog service, which records each box and
 * runs per-test scripts in place of the modal run. A few tests install the real Qt service instead
 * and drive the live form from a zero-delay timer. The cases cover what each box records, how the
 * shared error form sizes itself from the message width, the More Info toggle, that only OK ends
 * the modal run, and that a second box during one is refused. They also cover how guarded,
 * guarded_file and fatal_error turn failures into boxes or a fatal throw. Most tests read the
 * single shared error_form after a call, so they depend on that form being reused from box to box.
 */
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"

#include "support/scripted_dialogs.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using support::InformationBoxRecord;
using support::ScriptedDialogs;

// Puts the real Qt service in place for one test.
class RealDialogs {
public:
    // install_dialogs hands back the service that was in place, and the destructor reinstalls it,
    // so the tests after this one get their scripted service again.
    RealDialogs() : previous_(platform::install_dialogs(&platform::qt_dialogs())) {}
    ~RealDialogs() { platform::install_dialogs(previous_); }

private:
    // The service installed before this object existed; it is only put back, never deleted here.
    platform::DialogService* previous_;
};

int text_width(const QString& text)
{
    // Measures in Label2's font because the layout test expects Label2 to be exactly this wide.
    // create_error_form gives the one shared form (see the reuse test), so this is the font the
    // real layout uses.
    return QFontMetrics(create_error_form().Label2->font()).size(0, text).width();
}

// information_box takes the number, then the more-info text, then the message, and the record puts
// them back into named fields. After a scripted run the form keeps its heading and title but is no
// longer visible.
TEST(InformationBox, RecordsNumberMessageAndMoreInfo)
{
    ScriptedDialogs script;
    // Each expect_information_box queues one accepted box number, and the calls must come in that
    // order.
    script.expect_information_box(121);
    information_box(121, "The maximum size an array can have is 64000 elements.",
                    "Array cannot be expanded any further");

    ASSERT_EQ(script.information_boxes().size(), 1u);
    const InformationBoxRecord& box = script.information_boxes()[0];
    EXPECT_EQ(box.number, 121);
    EXPECT_EQ(box.message, "Array cannot be expanded any further");
    EXPECT_EQ(box.more_info, "The maximum size an array can have is 64000 elements.");
    EXPECT_FALSE(box.check_visible);
    EXPECT_EQ(box.check_caption, "");
    EXPECT_EQ(error_form->Label1->text(), "Information box 121");
    EXPECT_EQ(error_form->windowTitle(), "Tallix 98 Information");
    EXPECT_FALSE(error_form->isVisible());
}

TEST(InformationBox, HeadingIsBoldAndLabelsArePlainText)
{
    ScriptedDialogs script;
    script.expect_information_box(7);
    // The "-" more-info argument stands for no extra text; the layout cases show that it disables
    // More Info, while an empty string leaves the button enabled.
    information_box(7, "-", "<b>not bold</b> & <i>not</i>");
    EXPECT_TRUE(error_form->Label1->font().bold());
    EXPECT_FALSE(error_form->Label2->font().bold());
    EXPECT_EQ(error_form->Label1->textFormat(), Qt::PlainText);
    EXPECT_EQ(error_form->Label2->textFormat(), Qt::PlainText);
    EXPECT_EQ(error_form->Label2->text(), "<b>not bold</b> & <i>not</i>");
}

TEST(InformationBox, CheckVariantReturnsTheTickAndStartsUnticked)
{
    ScriptedDialogs script;
    // A true second argument makes the script tick the check box, and information_box_check
    // returns that tick; 188 then 188 unticked then 189 must match the three calls below.
    script.expect_information_box(188, true).expect_information_box(188).expect_information_box(189, true);

    EXPECT_TRUE(information_box_check(188, "-", "Possible vertical turning point", "Do not show this message again"));
    // A tick from the call before never carries over.
    EXPECT_FALSE(information_box_check(188, "-", "Possible vertical turning point", "Do not show this message again"));
    EXPECT_TRUE(information_box_check(189, "-", "Another", "Do not display this message again"));

    ASSERT_EQ(script.information_boxes().size(), 3u);
    const auto& boxes = script.information_boxes();
    EXPECT_TRUE(boxes[0].check_visible);
    EXPECT_EQ(boxes[0].check_caption, "Do not show this message again");
    EXPECT_TRUE(boxes[0].checked);
    EXPECT_FALSE(boxes[1].checked);
    EXPECT_EQ(boxes[2].check_caption, "Do not display this message again");

    // A plain box after a check box shows no check box and no caption.
    script.expect_information_box(5);
    // Checks that the check box and caption set by the previous call are cleared when a plain box
    // reuses the shared form.
    information_box(5, "-", "plain");
    EXPECT_FALSE(script.information_boxes().back().check_visible);
    EXPECT_EQ(script.information_boxes().back().check_caption, "");
}

// more_enabled is the expected state of More Info: false exactly where more_info is "-" in the
// cases below, true for "" and for real text.
struct LayoutCase {
    const char* name;
    QString message;
    bool check;
    QString more_info;
    bool more_enabled;
};

class InformationBoxLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(InformationBoxLayout, WidthHeightAndMoreInfoButton)
{
    const LayoutCase& c = GetParam();
    ScriptedDialogs script;
    script.expect_information_box(100);
    if (c.check)
        information_box_check(100, c.more_info, c.message, "Do not show this message again");
    else
        information_box(100, c.more_info, c.message);

    // The scripted run has ended, but the shared form still holds the layout computed for this
    // message.
    const Terror_form& form = *error_form;
    const int label = text_width(c.message);
    EXPECT_EQ(form.Label2->width(), label);
    // The message label sits under the bold heading, which is at (8, 8).
    EXPECT_EQ(form.Label2->pos(), QPoint(8, 32));
    // The width is the label plus 30, but never under 237, or under 243 with a check box. For
    // example, "Short" is under 207 px, so it gives 237 (243 with the check box), while the long
    // message is over 213 px, so its label decides the width in both variants.
    int expected = std::max(237, label + 30);
    if (c.check)
        expected = std::max(expected, 243);
    EXPECT_EQ(form.outer_width(), expected);
    // The height stays at 142 whatever the message or check box, while the info text is hidden.
    EXPECT_EQ(form.outer_height(), 142);
    EXPECT_EQ(form.BitBtn2->text(), "More Info");
    EXPECT_EQ(form.BitBtn2->isEnabled(), c.more_enabled);
    EXPECT_TRUE(form.Memo1->isHidden());
}

// Used both as a layout case and in the width threshold test, so it must stay wider than 213 px in
// the label font.
const QString long_message = "This message is a good deal wider than two hundred and seven pixels";

// The last lambda names each generated test after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, InformationBoxLayout,
    testing::Values(LayoutCase{"short", "Short", false, "-", false},
                    LayoutCase{"empty_more_info", "Short", false, "", true},
                    LayoutCase{"long", long_message, false, "why", true},
                    LayoutCase{"short_with_check", "Short", true, "-", false},
                    LayoutCase{"long_with_check", long_message, true, "-", false}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(InformationBoxLayout, LongMessageIsWiderThanTheCheckBox)
{
    // 207 and 213 are where label + 30 reaches 237 and 243. These checks keep the long cases
    // driven by the label and the short cases driven by the fixed minimums, which the expected
    // widths above rely on.
    EXPECT_GT(text_width(long_message), 213);
    EXPECT_LT(text_width("Short"), 207);
}

TEST(InformationBox, MoreInfoShowsAndHidesTheText)
{
    const QString more = "First line\nsecond line";
    ScriptedDialogs script;
    // The lambda runs while the form is in its modal run, so it can click buttons and watch the
    // form change before information_box returns.
    script.expect_modal("error_form", [&](QWidget&) {
        Terror_form& form = *error_form;
        EXPECT_EQ(form.outer_height(), 142);
        form.BitBtn2->click();
        EXPECT_EQ(form.BitBtn2->text(), "Hide Info");
        EXPECT_FALSE(form.Memo1->isHidden());
        EXPECT_EQ(form.Memo1->toPlainText(), more);
        // The memo opens below the buttons at y 112, 18 px narrower than the form. That adds 112
        // to the height, going from 142 to 254.
        EXPECT_EQ(form.Memo1->geometry(), QRect(8, 112, form.outer_width() - 18, 109));
        EXPECT_EQ(form.outer_height(), 254);
        form.BitBtn2->click();
        EXPECT_EQ(form.BitBtn2->text(), "More Info");
        EXPECT_TRUE(form.Memo1->isHidden());
        // Hiding also empties the memo, so the text is set again on each show.
        EXPECT_EQ(form.Memo1->toPlainText(), "");
        EXPECT_EQ(form.outer_height(), 142);
        form.BitBtn2->click(); // left open when OK is pressed
        form.BitBtn1->click();
    });
    // The reset of the More Info state checked next happens even though the info was left open
    // when OK closed this box.
    information_box(130, more, "Error occured saving to file");
    ASSERT_EQ(script.information_box_numbers(), std::vector<int>{130});

    // The next message starts with the text hidden again.
    script.expect_information_box(131);
    information_box(131, "more", "next");
    EXPECT_EQ(error_form->BitBtn2->text(), "More Info");
    EXPECT_TRUE(error_form->Memo1->isHidden());
    EXPECT_EQ(error_form->outer_height(), 142);
}

TEST(InformationBox, OnlyOkClosesIt)
{
    ScriptedDialogs script;
    Terror_form& form = create_error_form();
    // The form is shown directly with show_modal rather than through information_box, so its
    // more_info field is set by hand first.
    form.more_info = "-";
    // Escape and a close request leave it open; the script's fallback result
    // (Abort) shows that nothing ended the modal run.
    script.expect_modal("Terror_form", [](QWidget& window) {
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        // close() returning false means the close request was refused, and the missing close
        // button and system menu flags leave the user only OK.
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    }, platform::mrAbort);
    EXPECT_EQ(platform::show_modal(form), platform::mrAbort);

    // Return presses the default button, OK.
    script.expect_modal("error_form", [](QWidget& window) { QTest::keyClick(&window, Qt::Key_Return); },
                        platform::mrAbort);
    // The fallback is Abort, so getting mrOk shows that Return really pressed OK as the default
    // button.
    EXPECT_EQ(platform::show_modal(form), platform::mrOk);
}

TEST(InformationBox, AMessageWhileOneIsShownFailsToItsCaller)
{
    ScriptedDialogs script;
    bool refused = false;
    script.expect_modal("error_form", [&](QWidget&) {
        // A second information_box while the first is modal throws std::logic_error to its own
        // caller and leaves the first box's text untouched.
        try {
            information_box(2, "-", "second");
        } catch (const std::logic_error&) {
            refused = true;
        }
        EXPECT_EQ(error_form->Label2->text(), "first");
        error_form->BitBtn1->click();
    });
    information_box(1, "-", "first");
    EXPECT_TRUE(refused);
    // Only the first box was recorded, because the refused one never reached the script.
    EXPECT_EQ(script.information_box_numbers(), std::vector<int>{1});
}

TEST(InformationBox, AllowedBoxesAreRecordedWithoutScripting)
{
    ScriptedDialogs script;
    // With boxes allowed, no numbers need queuing; the check variant then returns false because
    // nothing ticks it.
    script.allow_information_boxes();
    information_box(121, "-", "Array cannot be expanded any further");
    EXPECT_FALSE(information_box_check(188, "-", "Possible vertical turning point", "Do not show this message again"));
    information_box(193, "-", "Circular reference or repeat declaration in dummy variables");
    EXPECT_EQ(script.information_box_numbers(), (std::vector<int>{121, 188, 193}));
    EXPECT_TRUE(script.information_box_shown(188));
    // information_box_shown answers from the record, so a number never raised gives false.
    EXPECT_FALSE(script.information_box_shown(179));
}

TEST(InformationBox, RealDialogMoreInfoAndOk)
{
    RealDialogs real;
    bool worked = false;
    // information_box blocks in a real modal loop, so this zero-delay timer fires inside that loop
    // and is the only place the live form can be driven.
    QTimer::singleShot(0, [&] {
        Terror_form& form = *error_form;
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.isModal());
        EXPECT_EQ(form.Label1->text(), "Information box 151");
        EXPECT_EQ(form.Label2->text(), "Error occured opening file");
        EXPECT_EQ(form.BitBtn2->text(), "More Info");
        EXPECT_TRUE(form.BitBtn2->isEnabled());
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(form.BitBtn2->text(), "Hide Info");
        EXPECT_TRUE(form.Memo1->isVisible());
        EXPECT_EQ(form.Memo1->toPlainText(), "Make sure you have entered the name of the file correctly.");
        EXPECT_EQ(form.outer_height(), 254);
        // Escape is ignored by the real dialog too, as with the scripted one.
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(form.BitBtn2->text(), "More Info");
        EXPECT_FALSE(form.Memo1->isVisible());
        EXPECT_EQ(form.outer_height(), 142);
        worked = true;
        // Pressing OK here ends the modal loop. worked then proves the checks above ran before
        // information_box returned.
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    });
    information_box(151, "Make sure you have entered the name of the file correctly.", "Error occured opening file");
    EXPECT_TRUE(worked);
    EXPECT_FALSE(error_form->isVisible());
}

TEST(InformationBox, RealDialogCheckBox)
{
    RealDialogs real;
    QTimer::singleShot(0, [] {
        Terror_form& form = *error_form;
        EXPECT_TRUE(form.CheckBox1->isVisible());
        EXPECT_FALSE(form.CheckBox1->isChecked());
        // 213 is the same width the layout threshold test compares the long message with.
        EXPECT_EQ(form.CheckBox1->geometry(), QRect(8, 52, 213, 17));
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    });
    // The real check box starts unticked each time, so one click makes the call return true.
    EXPECT_TRUE(information_box_check(183, "-", "Closed loop found", "Do not show this message again"));
}

TEST(InformationBox, ButtonIconsAreLookedUpAtTheFirstShowing)
{
    // A separate form, not the shared one, so the test can see icons missing before its first
    // show.
    Terror_form form;
    EXPECT_TRUE(form.BitBtn1->icon().isNull());
    EXPECT_TRUE(form.BitBtn2->icon().isNull());
    form.show();
    EXPECT_FALSE(form.BitBtn1->icon().isNull());
    EXPECT_FALSE(form.BitBtn2->icon().isNull());
    form.hide();
}

TEST(InformationBox, WindowIsReusedAndKeepsItsGeometry)
{
    Terror_form& form = create_error_form();
    // Every call gives the same form, which is why the other tests can inspect error_form after a
    // box.
    EXPECT_EQ(&create_error_form(), &form);
    EXPECT_EQ(form.Label1->pos(), QPoint(8, 8));
    EXPECT_EQ(form.BitBtn1->geometry(), QRect(8, 80, 75, 25));
    EXPECT_EQ(form.BitBtn2->geometry(), QRect(88, 80, 75, 25));
    EXPECT_EQ(form.BitBtn1->text(), "OK");
    EXPECT_TRUE(form.BitBtn1->isDefault());
}

// guarded catches anything the action throws, including a bare int, shows the numbered box, runs
// the recovery once and returns false. The four-argument form shows "-" as its more-info text.
TEST(Guarded, ReportsTheFailureAndRunsTheRecovery)
{
    ScriptedDialogs script;
    script.expect_information_box(130).expect_information_box(151);
    int recovered = 0;

    EXPECT_FALSE(guarded(130, "Error occured saving to file",
                         [] { throw std::runtime_error("disk full"); }, [&] { ++recovered; }));
    EXPECT_EQ(recovered, 1);
    // The five-argument form takes more_info before the message, in the same order as
    // information_box.
    EXPECT_FALSE(guarded(151, "Make sure you have entered the name of the file correctly.",
                         "Error occured opening file", [] { throw 42; }, [&] { ++recovered; }));
    EXPECT_EQ(recovered, 2);

    const auto& boxes = script.information_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].number, 130);
    EXPECT_EQ(boxes[0].message, "Error occured saving to file");
    EXPECT_EQ(boxes[0].more_info, "-");
    EXPECT_EQ(boxes[1].more_info, "Make sure you have entered the name of the file correctly.");
}

TEST(Guarded, CompletedActionShowsNothing)
{
    ScriptedDialogs script;
    bool ran = false;
    bool recovered = false;
    // A completed action returns true, skips the recovery and shows no box.
    EXPECT_TRUE(guarded(130, "Error occured saving to file", [&] { ran = true; }, [&] { recovered = true; }));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(recovered);
    EXPECT_TRUE(script.information_boxes().empty());

    script.expect_information_box(131);
    // The recovery step may be left out, and a failure still shows its box.
    EXPECT_FALSE(guarded(131, "without a recovery step", [] { throw std::logic_error("x"); }));
    EXPECT_EQ(script.information_box_numbers(), std::vector<int>{131});
}

// A file that fails says its reason before the advice; any other failure
// shows the advice alone, and a fatal error passes through.
TEST(Guarded, AFileFailureGivesItsReason)
{
    struct Case {
        const char* name;
        std::function<void()> action;
        QString more_info;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"file, with advice", [] { throw EInOutError("Cannot write the document file: Disk full"); }, "Check it.",
         "Cannot write the document file: Disk full\nCheck it."},
        {"file, no advice", [] { throw EInOutError("Cannot create the equation file: Read-only file system"); },
         "-", "Cannot create the equation file: Read-only file system"},
        {"another failure", [] { throw ERangeError(); }, "Check it.", "Check it."},
        {"not an exception of ours", [] { throw 42; }, "-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs script;
        script.expect_information_box(152);
        int recovered = 0;
        // The advice and message are the same in each case; only the thrown failure changes what
        // the box's more-info text becomes.
        EXPECT_FALSE(guarded_file(152, c.more_info, "Error occured saving to file", c.action, [&] { ++recovered; }));
        EXPECT_EQ(recovered, 1);
        ASSERT_EQ(script.information_boxes().size(), 1u);
        EXPECT_EQ(script.information_boxes()[0].message, "Error occured saving to file");
        EXPECT_EQ(script.information_boxes()[0].more_info.toStdString(), c.shown.toStdString());
    }
    ScriptedDialogs script;
    // Nothing fails, so no box has to be queued.
    EXPECT_TRUE(guarded_file(152, "-", "x", [] {}));
    script.expect_fatal("Impossible state");
    // EFatalError is not caught by guarded_file: it reaches the caller, the recovery is not
    // offered a box, and the record stays empty.
    EXPECT_THROW(guarded_file(152, "-", "x", [] { fatal_error("Impossible state"); }), EFatalError);
    EXPECT_TRUE(script.information_boxes().empty());
}

TEST(FatalError, ShowsTheAbortDialogAndThrowsInTests)
{
    ScriptedDialogs script;
    script.expect_fatal("Impossible state");
    try {
        // In tests, fatal_error shows its abort dialog through the script and then throws
        // EFatalError carrying the message instead of ending the process.
        fatal_error("Impossible state");
        ADD_FAILURE() << "fatal_error returned";
    } catch (const EFatalError& e) {
        EXPECT_EQ(e.message, "Impossible state");
    }
}

TEST(FatalError, PassesThroughGuardedHandlers)
{
    ScriptedDialogs script;
    script.expect_fatal("Impossible state");
    // guarded lets EFatalError through rather than turning it into a box.
    EXPECT_THROW(guarded(130, "x", [] { fatal_error("Impossible state"); }), EFatalError);
    EXPECT_TRUE(script.information_boxes().empty());
}

TEST(FatalErrorDeathTest, EndsTheProgramWithAFailureStatus)
{
    // The threadsafe style runs the child as a fresh run of the test binary, so the setting made
    // inside the statement affects only that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // exit_process makes fatal_error end the process with a non-zero status and write the message
    // to stderr, which the matcher and the regex check.
    EXPECT_EXIT(
        {
            set_fatal_error_ending(FatalErrorEnding::exit_process);
            ScriptedDialogs script;
            script.expect_fatal("Impossible state");
            fatal_error("Impossible state");
        },
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; },
        "Kurvex fatal error: Impossible state");
}

} // namespace
