#pragma once

// The pupil at the entry window of a benchmark on the real main window: keys
// typed as a pupil types them, Enter pressed; other windows and questions
// answered at once.
//
// Keys: digits, = + - * / ^ ( ), letters for variables, {name} a function
// key or {sum}, ']' leaves an exponent, fraction, root or a part of a sum,
// '[' takes the last item into one.

#include "app/main_window.h"
#include "app/splash.h"
#include "app/startup.h"
#include "formula/editor_window.h"
#include "formula/formula.h"
#include "formula/glyph_codes.h"
#include "platform/dialogs.h"
#include "platform/application.h"
#include "platform/modal.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace bench {

inline void type_keys(Tformula_editor& e, const std::string& keys)
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const char c = keys[i];
        if (c >= '0' && c <= '9') {
            e.normal_char(c - '0');
            continue;
        }
        switch (c) {
        case '=': e.equalsClick(); continue;
        case '<': e.normal_char(glyph::less); continue;
        case '+': e.plusClick(); continue;
        case '*': e.timesClick(); continue;
        case '-': e.minusClick(); continue;
        case '/': e.divideClick(); continue;
        case '^': e.powerClick(); continue;
        case '(': e.openbracketClick(); continue;
        case ')': e.closebracketClick(); continue;
        case '[': if (e.can_push_back()) e.back55Click(); continue;
        case ']': if (e.can_jump_over()) e.jumpClick(); continue;
        case '{': {
            const std::size_t end = keys.find('}', i);
            const std::string name = keys.substr(i + 1, end - i - 1);
            i = end;
            if (name == "sin") e.normal_char(glyph::sin);
            else if (name == "cos") e.normal_char(glyph::cos);
            else if (name == "tan") e.normal_char(glyph::tan);
            else if (name == "ln") e.normal_char(glyph::ln);
            else if (name == "root") e.rootClick();
            else if (name == "abs") e.modulusClick();
            else if (name == "sum") e.sigmaClick();
            else {
                std::fprintf(stderr, "unknown key {%s}\n", name.c_str());
                std::abort();
            }
            continue;
        }
        default: break;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            e.other_var(std::toupper(static_cast<unsigned char>(c)), false, false);
            continue;
        }
        std::fprintf(stderr, "unknown key %c\n", c);
        std::abort();
    }
}

// Plays the pupil at the entry window: types the keys and presses Enter.
// Other windows and questions are answered at once.
class Pupil : public platform::DialogService {
public:
    std::string keys;
    int show_modal(QWidget& window) override
    {
        if (auto* entry = qobject_cast<Tedit_form*>(&window)) {
            window.show();
            type_keys(*entry, keys);
            entry->enterClick();
            window.hide();
            return platform::mrOk;
        }
        return platform::mrOk;
    }
    bool end_modal(QWidget&, int) override { return true; }
    int question(const QString&, const QString&) override { return platform::mrYes; }
    void message(const QString&, const QString&) override {}
    void error(const QString&) override {}
    void fatal(const QString&) override {}
    QString open_file(const platform::FileDialogRequest&) override { return {}; }
    QString save_file(const platform::FileDialogRequest&) override { return {}; }
    bool printer_setup(QPrinter&) override { return false; }
};

// Runs the benchmarks on the windows of the real start-up, the main window
// shown offscreen at the given client size and the pupil answering. prepare
// runs once the window is painted and returns false when it is not as the
// benchmarks need.
inline int run_on_main_window(int argc, char** argv, Pupil& pupil, int width, int height,
                              const std::function<bool()>& prepare)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::setlocale(LC_ALL, "C");
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    platform::Application app(argc, argv);
    platform::install_dialogs(&pupil);
    create_windows();
    place_windows();
    Form2->set_client_size(width, height);
    Form2->show();
    QCoreApplication::processEvents();
    Form2->repaint_now();
    app.idle_until_done();
    int status = 1;
    if (prepare()) {
        app.idle_until_done();
        QCoreApplication::processEvents();
        benchmark::Initialize(&argc, argv);
        if (!benchmark::ReportUnrecognizedArguments(argc, argv)) {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            status = 0;
        }
    }
    destroy_windows();
    free_splash_window();
    platform::install_dialogs(nullptr);
    return status;
}

} // namespace bench
