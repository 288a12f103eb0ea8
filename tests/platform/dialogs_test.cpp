/*
 * Tests the dialog service of the platform layer in two forms. ScriptedDialogs installs itself as
 * the current service for its lifetime. It answers prompts, file dialogs and modal windows from a
 * queue of expectations and reports unexpected or unmet ones as non-fatal test failures.
 * RealDialogs swaps in the Qt-backed service for one test. The Qt tests drive real modal windows
 * by queuing work on a zero-delay timer, which runs inside the nested event loop of show_modal.
 * That work then reads, clicks, accepts or rejects the active modal widget.
 */
#include "platform/dialogs.h"

#include "mathlib/error_unit.h"
#include "support/scripted_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using support::ScriptedDialogs;

// Scope guard that installs the Qt dialog service while alive. It keeps what install_dialogs
// returns and installs that again on destruction, so later tests find the earlier service in
// place.
class RealDialogs {
public:
    RealDialogs() : previous_(platform::install_dialogs(&platform::qt_dialogs())) {}
    ~RealDialogs() { platform::install_dialogs(previous_); }

private:
    platform::DialogService* previous_;
};

// Runs work once the nested loop of the next modal call has started.
void when_shown(std::function<void()> work)
{
    // The timer fires only when an event loop processes events, so the caller's next statement
    // runs first. If no modal loop starts, the work waits for a later processEvents call, which
    // the printer test relies on.
    QTimer::singleShot(0, std::move(work));
}

// Expectations are consumed in the order set. The log gets one entry per call, seven here counting
// the file and printer requests.
TEST(ScriptedDialogs, AnswersInOrder)
{
    ScriptedDialogs script;
    script.expect_question("Close Kurvex ?", platform::mrNo)
        .expect_question("Array full - Do you wish to expand and continue", platform::mrYes)
        .expect_message("error in polygon area routine")
        .expect_error("Not an equation")
        .expect_open_file("/tmp/a.tl2")
        .expect_save_file("")
        .expect_printer_setup(true);

    EXPECT_EQ(platform::dialogs().question("Close Kurvex ?"), platform::mrNo);
    EXPECT_EQ(platform::dialogs().question("Array full - Do you wish to expand and continue"), platform::mrYes);
    platform::dialogs().message("error in polygon area routine", "error");
    platform::dialogs().error("Not an equation");
    // The braced request holds folder, filter, default extension and two empty fields. The script
    // keeps each file request so the filter and extension can be read back below.
    EXPECT_EQ(platform::dialogs().open_file({"C:\\", "Equation files|*.eqn", ".eqn", {}, {}}), "/tmp/a.tl2");
    EXPECT_EQ(platform::dialogs().save_file({{}, "bitmap files|*.bmp", ".bmp", {}, {}}), "");
    QPrinter printer;
    EXPECT_TRUE(platform::dialogs().printer_setup(printer));

    ASSERT_EQ(script.file_requests().size(), 2u);
    EXPECT_EQ(script.file_requests()[0].filter, "Equation files|*.eqn");
    EXPECT_EQ(script.file_requests()[1].default_ext, ".bmp");
    // The third entry is the message, showing the log format that quotes both text and caption.
    EXPECT_EQ(script.log().size(), 7);
    EXPECT_EQ(script.log()[2], "message \"error in polygon area routine\" captioned \"error\"");
}

// Unexpected calls fail the test without stopping it. They return fixed answers: No for a
// question, an empty path for a file dialog, and Cancel for a modal window, which stays hidden.
TEST(ScriptedDialogs, UnexpectedPromptsFailAndGetSafeAnswers)
{
    ScriptedDialogs script;
    // Starting from values other than the fallback shows that the assignments inside
    // EXPECT_NONFATAL_FAILURE really happen.
    int answer = platform::mrYes;
    EXPECT_NONFATAL_FAILURE(answer = platform::dialogs().question("Close Kurvex ?"),
                            "unexpected question \"Close Kurvex ?\"");
    EXPECT_EQ(answer, platform::mrNo);

    QString path = "x";
    EXPECT_NONFATAL_FAILURE(path = platform::dialogs().open_file({}), "unexpected open dialog");
    EXPECT_EQ(path, "");

    QWidget window;
    window.setObjectName("Tform7");
    int result = platform::mrOk;
    // The failure text names the class and objectName of the window, here QWidget and Tform7.
    EXPECT_NONFATAL_FAILURE(result = platform::show_modal(window), "unexpected modal window QWidget Tform7");
    EXPECT_EQ(result, platform::mrCancel);
    EXPECT_FALSE(window.isVisible());

    // The failure text carries the box number and its text.
    EXPECT_NONFATAL_FAILURE(information_box(121, "-", "Array cannot be expanded any further"),
                            "unexpected information box 121 \"Array cannot be expanded any further\"");
    // Still recorded, so the failure can be read.
    EXPECT_EQ(script.information_box_numbers(), std::vector<int>{121});

    // A prompt of the wrong text does not use up the expectation.
    script.expect_question("Close Kurvex ?", platform::mrYes);
    // The failure text shows the pending expectation, which stays queued, so the matching question
    // after it still gets Yes.
    EXPECT_NONFATAL_FAILURE(platform::dialogs().question("Other ?"), "expected next: question \"Close Kurvex ?\"");
    EXPECT_EQ(platform::dialogs().question("Close Kurvex ?"), platform::mrYes);
}

// The unmet expectation is reported when the script is destroyed at the closing brace, inside the
// failure check.
TEST(ScriptedDialogs, UnmetExpectationsFail)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs script;
            script.expect_information_box(151);
        },
        "expected but never shown: information box 151");
}

TEST(ScriptedDialogs, WrongInformationBoxNumberFails)
{
    ScriptedDialogs script;
    script.expect_information_box(151);
    // A box number other than the one queued fails, naming the number that was expected.
    EXPECT_NONFATAL_FAILURE(information_box(152, "-", "other"), "expected information box 151");
}

// A modal expectation matches a window by objectName, window title or class name, one per call
// here. Its work runs while the window is visible. A result given to end_modal by the work wins
// over the script's result, so the first call gives Ok rather than Cancel. A window hidden by the
// work gives Cancel, and with no work the script's result comes back.
TEST(ScriptedDialogs, ModalWindowIsWorkedByTheScript)
{
    QWidget window;
    window.setObjectName("AxesForm");
    window.setWindowTitle("Axes");
    QPushButton ok("OK", &window);
    // The button ends the modal run itself, so the result comes from the window, not the script.
    QObject::connect(&ok, &QPushButton::clicked, [&] { platform::end_modal(window, platform::mrOk); });

    ScriptedDialogs script;
    bool seen_visible = false;
    // By objectName, with the window ending itself.
    script.expect_modal("AxesForm", [&](QWidget& w) {
        seen_visible = w.isVisible();
        ok.click();
    }, platform::mrCancel);
    // By caption, with the script's result.
    script.expect_modal("Axes", platform::mrYes);
    // By class name; hidden by the work: Cancel.
    script.expect_modal("QWidget", [](QWidget& w) { w.hide(); }, platform::mrOk);

    EXPECT_EQ(platform::show_modal(window), platform::mrOk);
    EXPECT_TRUE(seen_visible);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(platform::show_modal(window), platform::mrYes);
    EXPECT_EQ(platform::show_modal(window), platform::mrCancel);
    // After show_modal has returned, end_modal reports false because the window has no modal run.
    EXPECT_FALSE(platform::end_modal(window, platform::mrOk)); // not shown modally now
}

// Prompts raised inside the work of a modal expectation are matched against the expectations
// queued after it, so the information box is met during the window's own turn.
TEST(ScriptedDialogs, PromptsFromAWindowFollowItInTheScript)
{
    QWidget window;
    window.setObjectName("Tform9");
    ScriptedDialogs script;
    script.expect_modal("Tform9", [&](QWidget& w) {
        information_box(901, "-", "Error occured setting axes");
        platform::end_modal(w, platform::mrOk);
    });
    script.expect_information_box(901);
    EXPECT_EQ(platform::show_modal(window), platform::mrOk);
    EXPECT_EQ(script.information_box_numbers(), std::vector<int>{901});
}

// Each script installs itself and, on destruction, puts back whatever service was current before
// it.
TEST(ScriptedDialogs, NestedScriptsRestoreTheOuterOne)
{
    ScriptedDialogs outer;
    {
        ScriptedDialogs inner;
        EXPECT_EQ(&platform::dialogs(), &inner);
    }
    EXPECT_EQ(&platform::dialogs(), &outer);
}

// Inside the loop, the work checks that the window is shown, modal and the active modal widget. It
// then shows that mrNone does not end the run while mrYes does. Afterwards the window is hidden
// and no longer modal, and end_modal refuses.
TEST(QtDialogs, ShowModalRunsUntilEndModal)
{
    RealDialogs real;
    QWidget window;
    bool modal = false;
    when_shown([&] {
        modal = window.isVisible() && window.isModal() && QApplication::activeModalWidget() == &window;
        EXPECT_FALSE(platform::end_modal(window, platform::mrNone));
        EXPECT_TRUE(platform::end_modal(window, platform::mrYes));
    });
    EXPECT_EQ(platform::show_modal(window), platform::mrYes);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_FALSE(platform::end_modal(window, platform::mrOk));
}

TEST(QtDialogs, HidingTheWindowCancels)
{
    RealDialogs real;
    QWidget window;
    // Hiding the window from inside its own loop ends the run with Cancel.
    when_shown([&] { window.hide(); });
    EXPECT_EQ(platform::show_modal(window), platform::mrCancel);
}

// The outer work starts a second modal run, and the work it queues runs inside that inner loop.
// Ending the outer window there succeeds, but the outer show_modal returns only after the inner
// run ends and the outer work finishes. Meanwhile the outer window stays visible.
TEST(QtDialogs, NestedModalWindows)
{
    RealDialogs real;
    QWidget outer;
    QWidget inner;
    int inner_result = platform::mrNone;
    when_shown([&] {
        when_shown([&] {
            // Ending the outer run first does not end the inner one.
            EXPECT_TRUE(platform::end_modal(outer, platform::mrOk));
            EXPECT_TRUE(inner.isVisible());
            platform::end_modal(inner, platform::mrNo);
        });
        inner_result = platform::show_modal(inner);
        EXPECT_TRUE(outer.isVisible());
    });
    EXPECT_EQ(platform::show_modal(outer), platform::mrOk);
    EXPECT_EQ(inner_result, platform::mrNo);
}

// Showing a window that is already in a modal run returns Cancel without a second loop. The first
// run still ends with the result given afterwards.
TEST(QtDialogs, ShowingAModalWindowAgainIsRefused)
{
    RealDialogs real;
    QWidget window;
    int again = platform::mrNone;
    when_shown([&] {
        again = platform::show_modal(window);
        platform::end_modal(window, platform::mrOk);
    });
    EXPECT_EQ(platform::show_modal(window), platform::mrOk);
    EXPECT_EQ(again, platform::mrCancel);
}

// Presses the button of the message box that is shown next.
void press_in_message_box(QMessageBox::StandardButton button, QString* text, QString* title)
{
    // The lambda copies the pointers, so the strings they point to must outlive the call that
    // shows the box; the test's locals do.
    when_shown([=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box shown";
            return;
        }
        *text = box->text();
        *title = box->windowTitle();
        // Plain text format makes markup such as <b> appear literally, as the message check
        // requires.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            ADD_FAILURE() << "button missing";
    });
}

TEST(QtDialogs, QuestionsAndMessages)
{
    RealDialogs real;
    QString text, title;

    press_in_message_box(QMessageBox::Yes, &text, &title);
    EXPECT_EQ(platform::dialogs().question("Close Kurvex ?"), platform::mrYes);
    EXPECT_EQ(text, "Close Kurvex ?");

    press_in_message_box(QMessageBox::No, &text, &title);
    EXPECT_EQ(platform::dialogs().question("This will remove the equation", "Delete"), platform::mrNo);
    EXPECT_EQ(title, "Delete");

    press_in_message_box(QMessageBox::Ok, &text, &title);
    platform::dialogs().message("<b>plain</b>", "error");
    EXPECT_EQ(text, "<b>plain</b>");
    EXPECT_EQ(title, "error");

    press_in_message_box(QMessageBox::Ok, &text, &title);
    platform::dialogs().error("Not an equation");
    EXPECT_EQ(text, "Not an equation");

    // The fatal-error dialog has Abort as its only way out.
    press_in_message_box(QMessageBox::Abort, &text, &title);
    // Pressing Abort lets fatal return here, so the test can read the text afterwards.
    platform::dialogs().fatal("Impossible state");
    EXPECT_EQ(text, "Impossible state");
}

// Answers the file dialog shown next with name, after reading its set-up.
void answer_file_dialog(const QString& name, QString* folder, QStringList* filters)
{
    // The folder and name filters are read before answering. An empty name rejects the dialog,
    // which the service reports as an empty path.
    when_shown([=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no file dialog shown";
            return;
        }
        *folder = dialog->directory().absolutePath();
        *filters = dialog->nameFilters();
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(name);
        // The virtual accept is called through the QDialog interface and still runs the file
        // dialog's own accept, which takes the selected name.
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Whether path lies in folder or below it.
bool lies_under(const QString& path, const QString& folder)
{
    // An empty folder matches nothing, rather than standing for the current directory.
    if (folder.isEmpty())
        return false;
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The added slash stops a sibling such as /tmp/ab from counting as lying under /tmp/a.
    return p == base || p.startsWith(base + QLatin1Char('/'));
}

// Runs before any other real file dialog of this program, so that Qt's
// settings paths are first worked out for the temporary home.
TEST(QtDialogs, FileDialogWritesNoSettingsFile)
{
    // Points HOME at a temporary folder and unsets XDG_CONFIG_HOME, then shows both file dialogs
    // and cancels them. It checks that nothing appeared in the temporary .config folder. It also
    // checks that Qt's own settings file lies under none of the temporary home, the old home or
    // the old configuration folder.
    RealDialogs real;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray old_home = qgetenv("HOME");
    const QByteArray old_config = qgetenv("XDG_CONFIG_HOME");
    // An unset variable and an empty one read the same through qgetenv, so a separate flag decides
    // whether XDG_CONFIG_HOME is set again at the end.
    const bool had_config = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");

    QString folder;
    QStringList filters;
    answer_file_dialog(QString(), &folder, &filters);
    EXPECT_EQ(platform::dialogs().open_file({home.path(), "Equation files|*.eqn", ".eqn", {}, {}}), "");
    answer_file_dialog(QString(), &folder, &filters);
    EXPECT_EQ(platform::dialogs().save_file({home.path(), "bitmap files|*.bmp", ".bmp", {}, {}}), "");

    const QString config = home.path() + "/.config";
    const QStringList left = QDir(config).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    // Qt's user settings lie in neither home, nor in the configuration folder
    // the user named, whenever Qt worked out its paths.
    const QString qt_file = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    EXPECT_FALSE(lies_under(qt_file, home.path())) << qt_file.toStdString();
    EXPECT_FALSE(lies_under(qt_file, QString::fromLocal8Bit(old_home))) << qt_file.toStdString();
    EXPECT_FALSE(lies_under(qt_file, QString::fromLocal8Bit(old_config))) << qt_file.toStdString();

    qputenv("HOME", old_home);
    if (had_config)
        qputenv("XDG_CONFIG_HOME", old_config);
}

TEST(QtDialogs, FileDialogs)
{
    RealDialogs real;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder_path = QDir(dir.path()).absolutePath();
    QString folder;
    QStringList filters;

    // The name has no extension; save_file adds .bmp from the request's default extension.
    answer_file_dialog(folder_path + "/picture", &folder, &filters);
    EXPECT_EQ(platform::dialogs().save_file({dir.path(), "bitmap files|*.bmp", ".bmp", {}, {}}),
              folder_path + "/picture.bmp");
    EXPECT_EQ(folder, folder_path);
    // The filter in "text|pattern" form reaches Qt as "text (pattern)".
    EXPECT_EQ(filters, QStringList{"bitmap files (*.bmp)"});

    // The file is created first so the open dialog has an existing file to select.
    QFile existing(folder_path + "/sine.eqn");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    answer_file_dialog(folder_path + "/sine.eqn", &folder, &filters);
    // This default extension lacks the leading dot, and the path comes back unchanged.
    EXPECT_EQ(platform::dialogs().open_file({dir.path(), "Equation files|*.eqn", "eqn", {}, {}}),
              folder_path + "/sine.eqn");

    answer_file_dialog(QString(), &folder, &filters);
    EXPECT_EQ(platform::dialogs().open_file({dir.path(), "Equation files|*.eqn", "eqn", {}, {}}), "");
}

// Filters are split on '|' into text and patterns. Semicolons between patterns become spaces,
// trailing spaces of the text are dropped, and an empty text takes the pattern as its name. An
// empty string gives no filters, and "Pictures|*.bmp;*.jpg|All files|*.*" gives two.
TEST(QtDialogs, NameFilters)
{
    struct Case {
        QString filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"bitmap files|*.bmp", {"bitmap files (*.bmp)"}},
        {"Equations |*.eqn", {"Equations (*.eqn)"}},
        {"Pictures|*.bmp;*.jpg|All files|*.*", {"Pictures (*.bmp *.jpg)", "All files (*.*)"}},
        {"", {}},
        {"|*.crd", {"*.crd (*.crd)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        EXPECT_EQ(platform::qt_name_filters(c.filter), c.expected);
    }
}

TEST(QtDialogs, DialogFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(platform::dialog_folder({dir.path(), {}, {}, {}, {}}), dir.path());
    EXPECT_EQ(platform::dialog_folder({"C:\\", {}, {}, {}, {}}), QDir::homePath());
    EXPECT_EQ(platform::dialog_folder({"", {}, {}, {}, {}}), QDir::homePath());
    EXPECT_EQ(platform::dialog_folder({dir.path() + "/missing", {}, {}, {}, {}}), QDir::homePath());
}

TEST(QtDialogs, PrinterSetupShowsThePrintDialogAlsoWithoutAPrinter)
{
    RealDialogs real;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString chosen = folder.filePath("chosen.pdf");
    QPrinter printer;
    printer.setOutputFileName(chosen);
    bool shown = false;
    // Any other modal window is closed so the test does not hang, and shown stays false.
    when_shown([&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        shown = dialog != nullptr;
        if (dialog)
            dialog->accept();
        else if (QWidget* other = QApplication::activeModalWidget())
            other->close();
    });
    EXPECT_TRUE(platform::dialogs().printer_setup(printer));
    // If setup returned without showing a dialog, the queued work has not run yet. Processing
    // events runs it here, before shown is checked.
    QCoreApplication::processEvents();  // the work runs now if no dialog came
    EXPECT_TRUE(shown);
    // Printing goes to what was chosen: the file offered.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(printer.outputFileName(), chosen);
    }

    when_shown([&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    // Rejecting the print dialog makes printer_setup return false.
    EXPECT_FALSE(platform::dialogs().printer_setup(printer));
    QCoreApplication::processEvents();
}

// Questions differ by kind. A plain question gets the Question icon and "Confirm", one with its
// own caption shows no icon, and an information question gets the Information icon and
// "Information". Every kind offers Yes and No. The icon starts as Critical, a value no case
// expects, so a box that was never read fails.
TEST(QtDialogs, QuestionsShowTheirIconsAndCaptions)
{
    RealDialogs real;
    struct Case {
        const char* what;
        std::function<int()> ask;
        QMessageBox::Icon icon;
        QString caption;
    };
    const Case cases[] = {
        {"confirmation", [] { return platform::dialogs().question("Close Kurvex ?"); }, QMessageBox::Question,
         "Confirm"},
        {"captioned", [] { return platform::dialogs().question("Remove it ?", "Delete"); }, QMessageBox::NoIcon,
         "Delete"},
        {"information",
         [] { return platform::dialogs().information_question("Closed loop : Do you wish to stop here"); },
         QMessageBox::Information, "Information"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMessageBox::Icon icon = QMessageBox::Critical;
        QString caption;
        bool both_buttons = false;
        when_shown([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no message box shown";
                return;
            }
            icon = box->icon();
            caption = box->windowTitle();
            both_buttons = box->button(QMessageBox::Yes) && box->button(QMessageBox::No);
            box->button(QMessageBox::Yes)->click();
        });
        EXPECT_EQ(c.ask(), platform::mrYes);
        QCoreApplication::processEvents();
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(caption, c.caption);
        EXPECT_TRUE(both_buttons);
    }
}

// A service that does not override information_question gets the text through question with an
// empty caption, as "Stop ?|" shows. Plain does real work only in question; its other members
// return fixed values. The script, by contrast, logs information questions as their own kind of
// prompt.
TEST(DialogService, AnInformationQuestionIsAPlainQuestionWhereNoIconsAreShown)
{
    // A service that shows no icons gets the question through question().
    class Plain final : public platform::DialogService {
    public:
        QStringList asked;
        int show_modal(QWidget&) override { return platform::mrCancel; }
        bool end_modal(QWidget&, int) override { return false; }
        int question(const QString& text, const QString& caption) override
        {
            asked << text + "|" + caption;
            return platform::mrYes;
        }
        void message(const QString&, const QString&) override {}
        void error(const QString&) override {}
        void fatal(const QString&) override {}
        QString open_file(const platform::FileDialogRequest&) override { return {}; }
        QString save_file(const platform::FileDialogRequest&) override { return {}; }
        bool printer_setup(QPrinter&) override { return false; }
    } plain;
    EXPECT_EQ(plain.information_question("Stop ?"), platform::mrYes);
    EXPECT_EQ(plain.asked, QStringList{"Stop ?|"});

    ScriptedDialogs script;
    script.expect_information_question("Stop ?", platform::mrNo);
    EXPECT_EQ(platform::dialogs().information_question("Stop ?"), platform::mrNo);
    EXPECT_EQ(script.log(), QStringList{"information question \"Stop ?\""});
}

} // namespace
