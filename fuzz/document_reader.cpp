// Both document readers on any input, into the document of one main window
// made once (offscreen, every dialog answered at once and silently): a read
// that fails leaves the document as it was, and one that succeeds is written
// and read again unchanged.
#include "app/main_window.h"
#include "files/document_file.h"
#include "mathlib/errors.h"
#include "silent_application.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

TForm2& main_window()
{
    // Made once and kept to the end of the process.
    static TForm2* form = [] {
        fuzz::silent_application();
        auto* f = new TForm2;
        f->create();
        f->set_client_size(800, 600);
        f->compute_plot_size();
        return f;
    }();
    return *form;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TForm2& form = main_window();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool older : {false, true}) {
        const std::string before = document_text(form);
        try {
            read_document(form, text, older);
        } catch (const EError&) {
            // A failed read leaves the document as it was.
            if (document_text(form) != before)
                std::abort();
            continue;
        }
        // A document read is written and read again unchanged.
        const std::string written = document_text(form);
        read_document(form, written, false);
        if (document_text(form) != written)
            std::abort();
    }
    return 0;
}
