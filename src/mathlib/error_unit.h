#pragma once

// The information box (the numbered message every part reports through),
// the fatal-error dialog, and the guard that reports a failed handler.

#include <QString>
#include <QWidget>

#include <functional>
#include <stdexcept>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The information box window: created once, shown modally for each message.
class Terror_form : public QWidget {
    Q_OBJECT

public:
    explicit Terror_form(QWidget* parent = nullptr);

    QLabel* Label1;          // "Information box " + number
    QLabel* Label2;          // the message, sized to its text
    QCheckBox* CheckBox1;    // shown by information_box_check only
    QPushButton* BitBtn1;    // OK
    QPushButton* BitBtn2;    // "More Info" / "Hide Info"
    QPlainTextEdit* Memo1;   // the more-info text, while shown

    // The more-info text of the message being shown; "-" means none.
    QString more_info;
    // The number of the message being shown.
    int number = 0;

    // Outer size of the window, frame included.
    int outer_width() const { return outer_width_; }
    int outer_height() const { return outer_height_; }

    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();

    // Sets the message label's text and sizes the label to it.
    void set_message(const QString& message);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void set_outer_size(int width, int height);

    int outer_width_ = 237;
    int outer_height_ = 142;
};

// The one information box window; nullptr until create_error_form.
extern Terror_form* error_form;

// Creates the information box window when it does not exist yet and returns
// it. It is destroyed with the application object.
Terror_form& create_error_form();

// Shows the numbered message modally; returns when the user presses OK.
void information_box(int number, const QString& more_info, const QString& message);

// The same with a check box captioned check_caption, unticked at every call;
// returns whether the user ticked it.
bool information_box_check(int number, const QString& more_info, const QString& message,
                           const QString& check_caption);

// Thrown by fatal_error instead of ending the process, when so set (tests).
class EFatalError : public std::runtime_error {
public:
    explicit EFatalError(const QString& message);
    QString message;
};

enum class FatalErrorEnding { exit_process, throw_exception };
// How fatal_error ends; exit_process unless set otherwise.
void set_fatal_error_ending(FatalErrorEnding ending);
FatalErrorEnding fatal_error_ending();

// Reports a state that no input can produce in the error dialog with an
// Abort button, then ends the program at once with a failure exit status
// (nothing is saved) or throws EFatalError.
[[noreturn]] void fatal_error(const QString& message);

// Runs a handler's action. When it throws, the failure is reported through
// information_box(number, more_info, message) and then recovery runs.
// Returns whether the action completed. EFatalError is never caught.
bool guarded(int number, const QString& message, const std::function<void()>& action,
             const std::function<void()>& recovery = {});
bool guarded(int number, const QString& more_info, const QString& message,
             const std::function<void()>& action, const std::function<void()>& recovery = {});

// guarded, for a handler that reads or writes a file: a file that fails
// (EInOutError) puts its reason before more_info ("-" gives the reason
// alone), so that the box says what the system refused.
bool guarded_file(int number, const QString& more_info, const QString& message,
                  const std::function<void()>& action, const std::function<void()>& recovery = {});
