// The equation-file reader on any input, through the entry window's Open as
// the program runs it: the file is read whole, or refused and the window
// cleared; what the window then holds is laid out and drawn, compiles or is
// refused, evaluates, and its record written and read again gives the same
// record.
#include "formula/editor_window.h"
#include "formula/formula.h"
#include "formula/variables.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "plotwindow/tform1.h"
#include "silent_application.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

struct Entry {
    fuzz::SilentDialogs& dialogs = fuzz::silent_application();
    Tvariables variables;
    Tform1 main;
    Tformula formula{0, 0, 24, &main, &main, &variables};
    Tedit_form form;
    QTemporaryDir folder;
    QString path = folder.filePath("fuzz.eqn");

    Entry()
    {
        add_standard_variables(variables);
        main.create();
        form.setup_form(&main, &formula, 0, &main);
    }
};

Entry& entry()
{
    // Made once and kept to the end of the process.
    static Entry* e = new Entry;
    return *e;
}

std::string record_of(const Tformula& formula)
{
    std::ostringstream out;
    TextWriter writer(out);
    formula.save(writer);
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Entry& e = entry();
    {
        QFile file(e.path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
            std::abort();
    }
    e.dialogs.open_answer = e.path;
    e.form.Open1Click();
    e.dialogs.open_answer.clear();

    // What the window holds is written and read back unchanged.
    const std::string written = record_of(e.formula);
    std::istringstream in(written);
    TextReader reader(in);
    try {
        const auto back = Tformula::load(reader, &e.main, &e.form, nullptr);
        if (record_of(*back) != written)
            std::abort();
    } catch (const EError&) {
        std::abort();
    }

    int err = 0;
    e.formula.compile(err);
    if (e.formula.can_evaluate()) {
        for (extended x : {0.0L, 2.5L, -1e30L}) {
            e.formula.set_variable(variable_index::x, x);
            e.formula.set_variable(variable_index::y, x / 3);
            e.formula.evaluate(err);
            e.formula.evaluate_relation(err);
            e.formula.evaluate_residual(err);
        }
    }
    return 0;
}
