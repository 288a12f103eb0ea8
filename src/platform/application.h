#pragma once

// The application object: title, message loop, idle processing and the
// reporter for exceptions that no handler caught.

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace platform {

class Application : public QApplication {
    Q_OBJECT

public:
    // Returns true while it still has work pending (it is then called again
    // at once, before the loop waits for the next message).
    using IdleHandler = std::function<bool()>;

    Application(int& argc, char** argv);
    ~Application() override;

    // The running application object, or nullptr when the QApplication is
    // not one of ours.
    static Application* instance();

    QString title() const { return title_; }
    void set_title(const QString& title);

    // Runs the message loop until quit; returns its exit code.
    int run();

    // The handler called each time the event queue has emptied; an empty
    // handler removes it.
    void set_idle_handler(IdleHandler handler);
    bool has_idle_handler() const { return bool(idle_handler_); }
    // Calls the idle handler once, as the loop does (exceptions go to the
    // reporter); returns whether work is still pending.
    bool idle();
    // Calls the idle handler until it has no work pending or max_calls calls
    // have been made; returns the number of calls.
    int idle_until_done(int max_calls = 1000);

    // Shows what escaped an unguarded handler in the error dialog.
    static void report_exception(std::exception_ptr error) noexcept;
    // The text the reporter shows for an exception.
    static QString exception_text(std::exception_ptr error);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void about_to_block();

    QString title_;
    IdleHandler idle_handler_;
    bool in_idle_ = false;
};

} // namespace platform
