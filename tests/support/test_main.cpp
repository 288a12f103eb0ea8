// Test entry shared by every test executable: an offscreen QApplication with a
// pinned locale, then GoogleTest.
#include "mathlib/error_unit.h"
#include "mathlib/wait_bound.h"
#include "platform/application.h"
#include "support/scripted_dialogs.h"
#include "support/test_clock.h"

#include <QLocale>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    platform::Application app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    // No real dialog ever waits for a user here: a prompt that no test
    // scripted fails the running test, and fatal_error throws.
    set_fatal_error_ending(FatalErrorEnding::throw_exception);
    // The wait's clock moves only where a test moves it.
    wait_bound::set_clock(support::test_clock_now);
    support::ScriptedDialogs no_prompts_expected;
    return RUN_ALL_TESTS();
}
