#pragma once

// The application object of a fuzz target, made once and kept to the end of
// the process: offscreen, every dialog answered at once and silently (open
// dialogs with the name put in open_answer), fatal errors thrown.
#include "mathlib/error_unit.h"
#include "platform/application.h"
#include "platform/dialogs.h"

#include <QString>
#include <QWidget>

#include <cstdlib>

namespace fuzz {

class SilentDialogs final : public platform::DialogService {
public:
    int show_modal(QWidget&) override { return platform::mrOk; }
    bool end_modal(QWidget&, int) override { return false; }
    int question(const QString&, const QString&) override { return platform::mrNo; }
    void message(const QString&, const QString&) override {}
    void error(const QString&) override {}
    void fatal(const QString&) override {}
    QString open_file(const platform::FileDialogRequest&) override { return open_answer; }
    QString save_file(const platform::FileDialogRequest&) override { return {}; }
    bool printer_setup(QPrinter&) override { return false; }

    QString open_answer;
};

// The dialog service of the application, which is made at the first call.
inline SilentDialogs& silent_application()
{
    struct Application {
        int argc = 1;
        char name[5] = "fuzz";
        char* argv[2] = {name, nullptr};
        platform::Application* app;
        SilentDialogs dialogs;

        Application()
        {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            app = new platform::Application(argc, argv);
            platform::install_dialogs(&dialogs);
            set_fatal_error_ending(FatalErrorEnding::throw_exception);
        }
    };
    static Application* application = new Application;
    return application->dialogs;
}

} // namespace fuzz
