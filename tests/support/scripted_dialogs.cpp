/*
 * Replaces the installed dialog service with one that matches each prompt against the front of a
 * FIFO script of expectations. A match consumes that expectation and returns its scripted answer;
 * anything else adds a test failure and returns a fallback without consuming. Every prompt is
 * logged in order. Modal windows are run by show_modal, which keeps a stack of Run entries so that
 * end_modal, called while the window's work runs, can set the result. Information boxes
 * (Terror_form) are answered by pressing their button and recorded in boxes_.
 */
#include "support/scripted_dialogs.h"

#include "mathlib/error_unit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace support {

namespace {

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A window matches when name equals its objectName, its class name or its title.
bool names(const QWidget& window, const QString& name)
{
    return window.objectName() == name || QString::fromLatin1(window.metaObject()->className()) == name
           || window.windowTitle() == name;
}

// For class Tform5, objectName "x" and title "Help" this gives Tform5 x "Help"; empty parts are
// left out.
QString window_name(const QWidget& window)
{
    QString name = QString::fromLatin1(window.metaObject()->className());
    if (!window.objectName().isEmpty())
        name += QStringLiteral(" ") + window.objectName();
    if (!window.windowTitle().isEmpty())
        name += QStringLiteral(" ") + quoted(window.windowTitle());
    return name;
}

// checked here is the tick as shown; callers overwrite it with the tick at close.
InformationBoxRecord record_of(const Terror_form& box)
{
    InformationBoxRecord record;
    record.number = box.number;
    record.more_info = box.more_info;
    record.message = box.Label2->text();
    record.check_visible = !box.CheckBox1->isHidden();
    record.check_caption = box.CheckBox1->text();
    record.checked = box.CheckBox1->isChecked();
    return record;
}

} // namespace

// install_dialogs hands back the service it replaced, which the destructor puts back.
ScriptedDialogs::ScriptedDialogs() : previous_(platform::install_dialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    // Checked before reinstalling, so unmet expectations are reported while this service is still
    // in place.
    verify();
    platform::install_dialogs(previous_);
}

ScriptedDialogs& ScriptedDialogs::expect_question(const QString& text, int answer)
{
    // Fields in declaration order: kind, text, number, answer, path, flag, work; answer is what
    // question returns on a match.
    script_.push_back({Kind::question, text, 0, answer, {}, false, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expect_message(const QString& text)
{
    script_.push_back({Kind::message, text, 0, platform::mrNone, {}, false, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expect_error(const QString& text)
{
    script_.push_back({Kind::error, text, 0, platform::mrNone, {}, false, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expect_fatal(const QString& text)
{
    script_.push_back({Kind::fatal, text, 0, platform::mrNone, {}, false, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expect_open_file(const QString& path)
{
    // The path is returned as the dialog's result; an empty one reads as cancelled.
    script_.push_back({Kind::open_file, {}, 0, platform::mrNone, path, false, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expect_save_file(const QString& path)
{
    script_.push_back({Kind::save_file, {}, 0, platform::mrNone, path, false, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expect_printer_setup(bool accepted)
{
    script_.push_back({Kind::printer_setup, {}, 0, platform::mrNone, {}, accepted, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expect_printer_setup(PrinterWork choose)
{
    // Always accepted; choose runs on the printer before printer_setup returns.
    script_.push_back({Kind::printer_setup, {}, 0, platform::mrNone, {}, true, {}, std::move(choose)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expect_information_question(const QString& text, int answer)
{
    script_.push_back({Kind::information_question, text, 0, answer, {}, false, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expect_modal(const QString& window, WindowWork work, int result)
{
    // result is stored as answer and is used only when work neither ends the window through
    // end_modal nor hides it.
    script_.push_back({Kind::modal, window, 0, result, {}, false, std::move(work)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expect_modal(const QString& window, int result)
{
    return expect_modal(window, WindowWork(), result);
}

ScriptedDialogs& ScriptedDialogs::expect_information_box(int number, bool tick)
{
    // The tick request travels in flag; the box's result comes from its own button, not from
    // answer.
    script_.push_back({Kind::box, {}, number, platform::mrOk, {}, tick, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::allow_information_boxes(bool allow)
{
    // Affects only boxes that match neither a box expectation nor a modal expectation naming them.
    allow_boxes_ = allow;
    return *this;
}

void ScriptedDialogs::verify()
{
    for (const Expectation& e : script_)
        ADD_FAILURE() << "expected but never shown: " << describe(e).toStdString();
    // Clearing means a later verify, including the destructor's, reports nothing twice.
    script_.clear();
}

std::vector<int> ScriptedDialogs::information_box_numbers() const
{
    std::vector<int> numbers;
    for (const InformationBoxRecord& box : boxes_)
        numbers.push_back(box.number);
    return numbers;
}

bool ScriptedDialogs::information_box_shown(int number) const
{
    return std::any_of(boxes_.begin(), boxes_.end(),
                       [number](const InformationBoxRecord& box) { return box.number == number; });
}

// Text for failure messages; modal names are shown unquoted.
QString ScriptedDialogs::describe(const Expectation& e)
{
    switch (e.kind) {
    case Kind::question: return QStringLiteral("question ") + quoted(e.text);
    case Kind::information_question: return QStringLiteral("information question ") + quoted(e.text);
    case Kind::message: return QStringLiteral("message ") + quoted(e.text);
    case Kind::error: return QStringLiteral("error ") + quoted(e.text);
    case Kind::fatal: return QStringLiteral("fatal error ") + quoted(e.text);
    case Kind::open_file: return QStringLiteral("open dialog");
    case Kind::save_file: return QStringLiteral("save dialog");
    case Kind::printer_setup: return QStringLiteral("printer setup");
    case Kind::modal: return QStringLiteral("modal window ") + e.text;
    case Kind::box: return QStringLiteral("information box ") + QString::number(e.number);
    }
    return QString();
}

// Only the front is looked at, so expectations must be met in exactly the scripted order.
bool ScriptedDialogs::next_is(Kind kind) const
{
    return !script_.empty() && script_.front().kind == kind;
}

// Precondition: script_ is not empty; every caller checks next_is first.
ScriptedDialogs::Expectation ScriptedDialogs::take()
{
    Expectation e = std::move(script_.front());
    script_.pop_front();
    return e;
}

// Reports what appeared and what was expected next, but leaves the script untouched.
void ScriptedDialogs::unexpected(const QString& what)
{
    const QString next = script_.empty() ? QStringLiteral("nothing") : describe(script_.front());
    ADD_FAILURE() << "unexpected " << what.toStdString() << " (expected next: " << next.toStdString() << ")";
}

int ScriptedDialogs::show_modal(QWidget& window)
{
    if (auto* box = qobject_cast<Terror_form*>(&window)) {
        const QString what = QStringLiteral("information box ") + QString::number(box->number) + QStringLiteral(" ")
                             + quoted(box->Label2->text());
        log_ << what;
        // A box expectation is consumed even when the numbers differ: the mismatch fails, but the
        // box is still answered.
        if (next_is(Kind::box)) {
            const Expectation e = take();
            if (e.number != box->number)
                ADD_FAILURE() << "expected information box " << e.number << ", shown: " << what.toStdString();
            return show_information_box(window, &e);
        }
        // A modal expectation naming this box sends it down the generic path below, so a test can
        // work the box itself.
        if (!(next_is(Kind::modal) && names(window, script_.front().text))) {
            if (!allow_boxes_)
                unexpected(what);
            return show_information_box(window, nullptr);
        }
    } else {
        log_ << QStringLiteral("modal window ") + window_name(window);
    }

    if (!(next_is(Kind::modal) && names(window, script_.front().text))) {
        unexpected(QStringLiteral("modal window ") + window_name(window));
        // The window is never shown when unexpected.
        return platform::mrCancel;
    }
    const Expectation e = take();
    // run lives on this stack frame; its pointer is removed from runs_ on both the normal and the
    // throwing path, so runs_ never keeps it past this call.
    Run run{&window};
    runs_.push_back(&run);
    // Shown before work, so the window's show handler has run when work starts.
    window.show();
    auto* box = qobject_cast<Terror_form*>(&window);
    InformationBoxRecord record;
    if (box)
        record = record_of(*box);
    if (e.work) {
        // A failure inside the window's work leaves no run behind.
        try {
            e.work(window);
        } catch (...) {
            std::erase(runs_, &run);
            window.hide();
            throw;
        }
    }
    std::erase(runs_, &run);
    int result = run.result;
    // A result set through end_modal wins; otherwise a window still visible gets the scripted
    // answer, and one that work hid counts as cancelled.
    if (result == platform::mrNone)
        result = window.isVisible() ? e.answer : int(platform::mrCancel);
    if (box) {
        // The record keeps the tick as it was when the window closed.
        record.checked = box->CheckBox1->isChecked();
        boxes_.push_back(record);
    }
    window.hide();
    return result;
}

// Presses the box's BitBtn1; run.result is set only if end_modal is called during that click,
// otherwise the box counts as cancelled. A null expectation (unexpected box) leaves the check box
// unticked.
int ScriptedDialogs::show_information_box(QWidget& window, const Expectation* expectation)
{
    auto& box = static_cast<Terror_form&>(window);
    Run run{&window};
    runs_.push_back(&run);
    window.show();
    InformationBoxRecord record = record_of(box);
    if (expectation && expectation->flag) {
        if (record.check_visible)
            box.CheckBox1->setChecked(true);
        else
            ADD_FAILURE() << "information box " << box.number << " has no check box to tick";
    }
    // Pressed after ticking, so the box sees the tick when it closes.
    box.BitBtn1->click();
    record.checked = box.CheckBox1->isChecked();
    std::erase(runs_, &run);
    window.hide();
    boxes_.push_back(record);
    return run.result == platform::mrNone ? int(platform::mrCancel) : run.result;
}

bool ScriptedDialogs::end_modal(QWidget& window, int result)
{
    // mrNone cannot end a run and is refused.
    if (result == platform::mrNone)
        return false;
    // Searched newest first, so a window run twice is ended at its innermost run; the first result
    // set is kept. false means this service is not running the window.
    for (auto it = runs_.rbegin(); it != runs_.rend(); ++it) {
        if ((*it)->window == &window) {
            if ((*it)->result == platform::mrNone)
                (*it)->result = result;
            return true;
        }
    }
    return false;
}

// Only kind and exact text are matched; caption is logged but never compared. Unexpected questions
// are answered No.
int ScriptedDialogs::question(const QString& text, const QString& caption)
{
    QString what = QStringLiteral("question ") + quoted(text);
    if (!caption.isEmpty())
        what += QStringLiteral(" captioned ") + quoted(caption);
    log_ << what;
    if (next_is(Kind::question) && script_.front().text == text)
        return take().answer;
    unexpected(what);
    return platform::mrNo;
}

int ScriptedDialogs::information_question(const QString& text)
{
    // Matched on exact text; a mismatch answers No.
    const QString what = QStringLiteral("information question ") + quoted(text);
    log_ << what;
    if (next_is(Kind::information_question) && script_.front().text == text)
        return take().answer;
    unexpected(what);
    return platform::mrNo;
}

void ScriptedDialogs::message(const QString& text, const QString& caption)
{
    QString what = QStringLiteral("message ") + quoted(text);
    if (!caption.isEmpty())
        what += QStringLiteral(" captioned ") + quoted(caption);
    log_ << what;
    // The caption is logged but not matched.
    if (next_is(Kind::message) && script_.front().text == text) {
        take();
        return;
    }
    unexpected(what);
}

void ScriptedDialogs::error(const QString& text)
{
    const QString what = QStringLiteral("error ") + quoted(text);
    log_ << what;
    // Matched on exact text alone.
    if (next_is(Kind::error) && script_.front().text == text) {
        take();
        return;
    }
    unexpected(what);
}

void ScriptedDialogs::fatal(const QString& text)
{
    const QString what = QStringLiteral("fatal error ") + quoted(text);
    log_ << what;
    // Matched on exact text; an unexpected one only fails the test, without stopping the caller.
    if (next_is(Kind::fatal) && script_.front().text == text) {
        take();
        return;
    }
    unexpected(what);
}

QString ScriptedDialogs::open_file(const platform::FileDialogRequest& request)
{
    log_ << QStringLiteral("open dialog ") + quoted(request.filter);
    // Recorded even when unexpected; the filter is logged but never checked against the script.
    file_requests_.push_back(request);
    if (next_is(Kind::open_file))
        return take().path;
    unexpected(QStringLiteral("open dialog ") + quoted(request.filter));
    // An empty path is the cancelled answer.
    return QString();
}

QString ScriptedDialogs::save_file(const platform::FileDialogRequest& request)
{
    log_ << QStringLiteral("save dialog ") + quoted(request.filter);
    file_requests_.push_back(request);
    if (next_is(Kind::save_file))
        return take().path;
    unexpected(QStringLiteral("save dialog ") + quoted(request.filter));
    return QString();
}

bool ScriptedDialogs::printer_setup(QPrinter& printer)
{
    log_ << QStringLiteral("printer setup");
    if (next_is(Kind::printer_setup)) {
        const Expectation e = take();
        // Runs before the accept flag is returned, so the caller sees the printer as work left it.
        if (e.printer_work)
            e.printer_work(printer);
        return e.flag;
    }
    unexpected(QStringLiteral("printer setup"));
    // An unexpected setup counts as declined.
    return false;
}

} // namespace support
