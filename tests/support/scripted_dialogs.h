#pragma once

// A dialog service that plays a test's script. The test lists, in order, the
// prompts it expects and how each is answered; a prompt that is not the next
// one expected fails the test, names itself and gets a safe answer (No,
// Cancel, an empty path). Expectations still unmet when the script ends fail
// the test. Every information box shown is recorded.
//
//     support::ScriptedDialogs script;                  // installed until it goes
//     script.expect_question("Close Kurvex ?", platform::mrNo)
//           .expect_information_box(151)
//           .expect_modal("Tform5", [](QWidget& w) { /* work it */ }, platform::mrOk);
//     run_the_code();
//     EXPECT_TRUE(script.information_box_shown(151));

#include "platform/dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace support {

// One information box as the user saw it.
struct InformationBoxRecord {
    int number = 0;
    QString more_info;
    QString message;
    bool check_visible = false;
    QString check_caption;
    bool checked = false; // the tick when it closed
};

class ScriptedDialogs final : public platform::DialogService {
public:
    using WindowWork = std::function<void(QWidget&)>;
    // What the user chooses in the printer setup dialog.
    using PrinterWork = std::function<void(QPrinter&)>;

    // Installs itself in place of the current service.
    ScriptedDialogs();
    // Fails the test for unmet expectations and reinstalls the service it
    // replaced.
    ~ScriptedDialogs() override;

    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Expectations, met in the order given.
    ScriptedDialogs& expect_question(const QString& text, int answer);
    ScriptedDialogs& expect_message(const QString& text);
    ScriptedDialogs& expect_error(const QString& text);
    ScriptedDialogs& expect_fatal(const QString& text);
    // The dialog is answered with path (empty: cancelled).
    ScriptedDialogs& expect_open_file(const QString& path);
    ScriptedDialogs& expect_save_file(const QString& path);
    ScriptedDialogs& expect_printer_setup(bool accepted);
    // The dialog accepted after choose has set the printer up.
    ScriptedDialogs& expect_printer_setup(PrinterWork choose);
    // A question shown with the information icon.
    ScriptedDialogs& expect_information_question(const QString& text, int answer);
    // A modal window named by its objectName, class name or caption. The
    // window is shown (its show handler runs), work runs on it, and the
    // result is the one work ended it with through end_modal, else result.
    // Prompts that work causes follow this expectation in the script.
    ScriptedDialogs& expect_modal(const QString& window, WindowWork work, int result = platform::mrOk);
    ScriptedDialogs& expect_modal(const QString& window, int result);
    // Information box number; answered with OK, its check box ticked when
    // tick is set.
    ScriptedDialogs& expect_information_box(int number, bool tick = false);

    // From now on information boxes that are not the next expectation are
    // answered with OK (check box unticked) and recorded, without failing.
    ScriptedDialogs& allow_information_boxes(bool allow = true);

    // Fails the test for every expectation not yet met and forgets them.
    void verify();

    const std::vector<InformationBoxRecord>& information_boxes() const { return boxes_; }
    std::vector<int> information_box_numbers() const;
    bool information_box_shown(int number) const;
    // The file dialogs that appeared, in order.
    const std::vector<platform::FileDialogRequest>& file_requests() const { return file_requests_; }
    // One line for every prompt that appeared, in order.
    const QStringList& log() const { return log_; }

    // DialogService
    int show_modal(QWidget& window) override;
    bool end_modal(QWidget& window, int result) override;
    int question(const QString& text, const QString& caption) override;
    int information_question(const QString& text) override;
    void message(const QString& text, const QString& caption) override;
    void error(const QString& text) override;
    void fatal(const QString& text) override;
    QString open_file(const platform::FileDialogRequest& request) override;
    QString save_file(const platform::FileDialogRequest& request) override;
    bool printer_setup(QPrinter& printer) override;

private:
    enum class Kind {
        question,
        information_question,
        message,
        error,
        fatal,
        open_file,
        save_file,
        printer_setup,
        modal,
        box
    };

    struct Expectation {
        Kind kind;
        QString text;  // question, message, error text; window name
        int number = 0;
        int answer = platform::mrNone;
        QString path;
        bool flag = false; // printer accepted; box ticked
        WindowWork work;
        PrinterWork printer_work = {};
    };

    struct Run {
        QWidget* window;
        int result = platform::mrNone;
    };

    static QString describe(const Expectation& e);
    bool next_is(Kind kind) const;
    Expectation take();
    void unexpected(const QString& what);
    int show_information_box(QWidget& window, const Expectation* expectation);

    platform::DialogService* previous_;
    std::deque<Expectation> script_;
    bool allow_boxes_ = false;
    std::vector<InformationBoxRecord> boxes_;
    std::vector<platform::FileDialogRequest> file_requests_;
    std::vector<Run*> runs_;
    QStringList log_;
};

} // namespace support
