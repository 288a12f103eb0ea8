#pragma once

// The real start-up, with HOME in a temporary folder and the main window shown
// at a known client size, for the tests of the picture and the commands.

#include "app/main_window.h"
#include "app/splash.h"
#include "app/startup.h"
#include "formula/editor_window.h"
#include "support/formula_builder.h"
#include "platform/application.h"
#include "support/scripted_dialogs.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QAction>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace support {

// Types the keys into the entry window and presses Enter.
inline ScriptedDialogs::WindowWork enter(std::string keys)
{
    return [keys](QWidget& window) {
        auto& entry = static_cast<Tedit_form&>(window);
        type_formula(entry, keys);
        entry.enterClick();
    };
}

class MainWindowTest : public ::testing::Test {
protected:
    // A y = f(x) trace takes one sample per pixel column of the client area.
    static constexpr int client_width = 800;
    static constexpr int client_height = 600;

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        old_home = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        create_windows();
        ASSERT_NE(Form2, nullptr);
        form = Form2;
        form->set_client_size(client_width, client_height);
        form->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(form->client_width(), client_width);
        ASSERT_EQ(form->client_height(), client_height);
        // The queued first paint and the staged repaint after start-up.
        form->repaint_now();
        idle_until_done();
    }

    void TearDown() override
    {
        destroy_windows();
        free_splash_window();
        qputenv("HOME", old_home);
    }

    // Enters an equation through the menu's new-equation command.
    void new_equation(const std::string& keys)
    {
        ScriptedDialogs script;
        script.allow_information_boxes();
        script.expect_modal("Tedit_form", enter(keys));
        form->Formula1->trigger();
    }

    int idle_until_done() { return platform::Application::instance()->idle_until_done(); }

    QTemporaryDir home;
    QByteArray old_home;
    TForm2* form = nullptr;
};

} // namespace support
