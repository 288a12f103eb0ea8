#pragma once

// A main window for the document records of its collections: created on its
// own (no start-up), with HOME in a temporary folder and the default view in a
// client area of 800 x 600, where the world point (0, 0) is pixel (400, 317).
// Beside it, reading records from text and cutting a record short.

#include "app/main_window.h"
#include "mathlib/text_values.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace support {

class RecordFormTest : public ::testing::Test {
protected:
    RecordFormTest()
    {
        old_home = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        form.create();
        form.set_client_size(800, 600);
        form.compute_plot_size();
    }
    ~RecordFormTest() override { qputenv("HOME", old_home); }

    QTemporaryDir home;
    QByteArray old_home;
    TForm2 form;
};

// Runs read on a reader of text and gives back what it returns.
template <typename Read>
decltype(auto) read_text(const std::string& text, Read read)
{
    std::istringstream in(text);
    TextReader file(in);
    return read(file);
}

// Every start of text that ends at a line end and leaves at least one line
// out, the empty start included.
inline std::vector<std::string> cut_at_every_line(const std::string& text)
{
    std::vector<std::string> starts{""};
    for (std::size_t end = text.find('\n'); end != std::string::npos && end + 1 < text.size();
         end = text.find('\n', end + 1))
        starts.push_back(text.substr(0, end + 1));
    return starts;
}

} // namespace support
