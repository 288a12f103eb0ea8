/*
 * Exercises the running Application: its title, and an idle handler that the event loop calls when
 * the queue empties and calls again while it returns true. Tests call idle and idle_until_done
 * directly, show that a nested idle call does not re-enter the handler, and show that exceptions
 * from the handler or from any QObject's event handler are reported as errors. ScriptedDialogs
 * supplies the error messages each test expects.
 */
#include "platform/application.h"

#include "support/scripted_dialogs.h"

#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using platform::Application;

// Removes the idle handler a test installed.
struct IdleHandlerScope {
    // Installs an empty handler, so a later test starts with none.
    ~IdleHandlerScope() { Application::instance()->set_idle_handler({}); }
};

TEST(Application, IsTheRunningApplication)
{
    ASSERT_NE(Application::instance(), nullptr);
    Application::instance()->set_title("Kurvex");
    EXPECT_EQ(Application::instance()->title(), "Kurvex");
}

// The handler asks for more four times; the timer queued on call 2 must run before call 4, showing
// that events are handled between idle calls.
TEST(Application, IdleRunsWhenTheQueueEmptiesAndRepeatsWhilePending)
{
    Application& app = *Application::instance();
    IdleHandlerScope scope;
    QEventLoop loop;
    int calls = 0;
    bool event_seen_before_fourth = false;
    bool event_handled = false;
    app.set_idle_handler([&] {
        ++calls;
        if (calls == 2)
            QTimer::singleShot(0, [&] { event_handled = true; });
        if (calls == 4)
            event_seen_before_fourth = event_handled;
        if (calls < 5)
            return true; // a staged repaint with layers left
        loop.quit();
        return false;
    });
    loop.exec();
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(event_seen_before_fourth);
}

TEST(Application, IdleCalledDirectly)
{
    Application& app = *Application::instance();
    IdleHandlerScope scope;
    // With no handler, idle reports nothing pending.
    EXPECT_FALSE(app.idle()); // no handler
    int layers = 3;
    app.set_idle_handler([&] { return --layers > 0; });
    EXPECT_TRUE(app.idle());
    // layers starts at 3: the first idle leaves 2 (true), then idle_until_done drops it to 1
    // (true) and to 0 (false), so it counts 2 calls.
    EXPECT_EQ(app.idle_until_done(), 2);
    EXPECT_EQ(layers, 0);

    app.set_idle_handler([] { return true; });
    // A handler that never finishes is stopped at the given limit of 10.
    EXPECT_EQ(app.idle_until_done(10), 10);
}

TEST(Application, IdleIsNotReentered)
{
    Application& app = *Application::instance();
    IdleHandlerScope scope;
    int depth = 0;
    int max_depth = 0;
    app.set_idle_handler([&] {
        ++depth;
        max_depth = std::max(max_depth, depth);
        // The nested call must return without running the handler again, so depth never passes 1.
        app.idle();
        --depth;
        return false;
    });
    app.idle();
    EXPECT_EQ(max_depth, 1);
}

TEST(Application, ExceptionFromIdleIsReported)
{
    Application& app = *Application::instance();
    IdleHandlerScope scope;
    support::ScriptedDialogs script;
    // The message of the thrown exception must reach the error dialog, and idle then reports
    // nothing pending.
    script.expect_error("idle failed");
    app.set_idle_handler([]() -> bool { throw std::runtime_error("idle failed"); });
    EXPECT_FALSE(app.idle());
}

class Throwing : public QObject {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("handler failed");
        if (e->type() == QEvent::User + 1)
            throw 7;
        return QObject::event(e);
    }
};

// A std exception is reported by its message and a thrown int as "Unknown exception", whether the
// event is sent or posted; sendEvent still returns true.
TEST(Application, ExceptionFromAnUnguardedHandlerIsReported)
{
    support::ScriptedDialogs script;
    script.expect_error("handler failed").expect_error("Unknown exception");
    Throwing target;
    QEvent user(QEvent::User);
    EXPECT_TRUE(QCoreApplication::sendEvent(&target, &user));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::sendPostedEvents(&target);
}

} // namespace
