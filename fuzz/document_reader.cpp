// Both document readers on any input, into a fresh document of one main
// window made once (offscreen, every dialog answered at once and silently).
#include "app/main_window.h"
#include "files/document_file.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "platform/application.h"
#include "platform/dialogs.h"

#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class SilentDialogs final : public platform::DialogService {
public:
    int show_modal(QWidget&) override { return platform::mrOk; }
    bool end_modal(QWidget&, int) override { return false; }
    int question(const QString&, const QString&) override { return platform::mrNo; }
    void message(const QString&, const QString&) override {}
    void error(const QString&) override {}
    void fatal(const QString&) override {}
    QString open_file(const platform::FileDialogRequest&) override { return {}; }
    QString save_file(const platform::FileDialogRequest&) override { return {}; }
    bool printer_setup(QPrinter&) override { return false; }
};

struct Harness {
    int argc = 1;
    char name[12] = "fuzz_reader";
    char* argv[2] = {name, nullptr};
    platform::Application* app;
    SilentDialogs dialogs;
    TForm2* form;

    Harness()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app = new platform::Application(argc, argv);
        platform::install_dialogs(&dialogs);
        set_fatal_error_ending(FatalErrorEnding::throw_exception);
        form = new TForm2;
        form->create();
        form->set_client_size(800, 600);
        form->compute_plot_size();
    }
};

Harness& harness()
{
    // Made once and kept to the end of the process.
    static Harness* h = new Harness;
    return *h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Harness& h = harness();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool older : {false, true}) {
        try {
            read_document(*h.form, text, older);
            // A document read is written and read again unchanged.
            const std::string written = document_text(*h.form);
            read_document(*h.form, written, false);
            if (document_text(*h.form) != written)
                std::abort();
        } catch (const EError&) {
        }
    }
    return 0;
}
