/*
 * Adds two things to QApplication: an idle handler that runs each time the event dispatcher is
 * about to block, and a guard that turns exceptions from event handlers and the idle handler into
 * an error dialog. about_to_block calls idle(), which blocks re-entry with in_idle_ and sends
 * exceptions to report_exception.
 */
#include "platform/application.h"

#include "platform/dialogs.h"

#include <QAbstractEventDispatcher>

#include <cstdio>
#include <stdexcept>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &Application::about_to_block);
}

Application::~Application() = default;

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

void Application::set_title(const QString& title)
{
    title_ = title;
    setApplicationName(title);
}

int Application::run()
{
    return exec();
}

void Application::set_idle_handler(IdleHandler handler)
{
    idle_handler_ = std::move(handler);
}

bool Application::idle()
{
    // A handler that runs a nested event loop reaches about_to_block again; in_idle_ makes that
    // inner call return false at once.
    if (!idle_handler_ || in_idle_)
        return false;
    in_idle_ = true;
    bool pending = false;
    try {
        // The copy keeps the running function alive even if set_idle_handler replaces
        // idle_handler_ during the call.
        IdleHandler handler = idle_handler_; // the handler may replace itself
        pending = handler();
    } catch (...) {
        report_exception(std::current_exception());
        // A throwing handler counts as done, so the loop waits instead of calling it again at
        // once.
        pending = false;
    }
    in_idle_ = false;
    return pending;
}

int Application::idle_until_done(int max_calls)
{
    int calls = 0;
    // Also stops when the handler removes itself. The last call, which returns false, is counted:
    // pending, pending, done gives 3.
    while (calls < max_calls && idle_handler_) {
        ++calls;
        if (!idle())
            break;
    }
    return calls;
}

void Application::about_to_block()
{
    // The queue is empty. With work still pending the dispatcher is woken so
    // that the loop handles what has arrived meanwhile and comes straight
    // back here instead of waiting.
    if (idle()) {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
            dispatcher->wakeUp();
    }
}

QString Application::exception_text(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    // Reached for a null pointer or for an exception not derived from std::exception.
    return QStringLiteral("Unknown exception");
}

void Application::report_exception(std::exception_ptr error) noexcept
{
    const QString text = exception_text(error);
    try {
        dialogs().error(text);
    } catch (...) {
        // The function is noexcept, so a dialog that throws falls back to standard error.
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        report_exception(std::current_exception());
        // The exception is reported and the event is marked as handled, so nothing propagates out
        // of exec().
        return true;
    }
}

} // namespace platform
