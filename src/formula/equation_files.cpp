// Equation files and the entry window's File menu.
#include "formula/equation_files.h"

#include "formula/editor_window.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "mathlib/whole_files.h"
#include "platform/dialogs.h"

#include <QFile>
#include <QFileInfo>

#include <sstream>
#include <string>
#include <utility>

namespace {

const QString equation_filter_save = QStringLiteral("Equations |*.eqn");
const QString equation_filter_open = QStringLiteral("Equation files|*.eqn");
const QString equation_ext = QStringLiteral(".eqn");
const QString caption_start = QStringLiteral("Equation editor ");

Tequation_write equation_write = &device_write;

platform::FileDialogRequest equation_dialog(const QString& filter)
{
    platform::FileDialogRequest request;
    request.filter = filter; // the home folder stands for "C:\"
    request.default_ext = equation_ext;
    return request;
}

} // namespace

void write_equation_file(const QString& path, const Tformula& formula)
{
    std::ostringstream out;
    TextWriter writer(out);
    formula.save(writer);
    write_whole_file(path, out.str(), "equation", equation_write);
}

std::unique_ptr<Tformula> read_equation_file(const QString& path, Tform1* main_form, Tform1* display_form,
                                             const Tevaluation_settings* settings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(file_failure("Cannot open the equation file", file));
    // Read no more than the limit, also from a device that never ends.
    const QByteArray bytes = file.read(equation_file_size_limit + 1);
    if (bytes.size() > equation_file_size_limit)
        throw EInOutError("Equation file too large");
    std::istringstream in(bytes.toStdString());
    TextReader reader(in);
    return Tformula::load(reader, main_form, display_form, settings);
}

Tequation_write set_equation_write(Tequation_write write)
{
    return std::exchange(equation_write, write ? write : &device_write);
}

void Tedit_form::File1Click()
{
    save_equation_as(QString());
}

void Tedit_form::save_equation_as(const QString& start_name)
{
    guarded_file(223, QStringLiteral("-"), QStringLiteral("Error occured saving equation file"), [&] {
        platform::FileDialogRequest request = equation_dialog(equation_filter_save);
        if (!start_name.isEmpty()) {
            request.initial_folder = QFileInfo(start_name).absolutePath();
            request.file_name = start_name;
        }
        const QString name = platform::dialogs().save_file(request);
        if (name.isEmpty())
            return;
        // The name and caption change only once the file is written.
        write_bound_formula(name);
        take_equation_file(name, caption_start + QStringLiteral("(") + name + QStringLiteral(")"));
    });
}

void Tedit_form::take_equation_file(const QString& name, const QString& caption)
{
    equation_file_name = name;
    equation_file_binding = binding;
    equation_file_caption = caption;
    set_caption(caption);
}

bool Tedit_form::equation_file_applies() const
{
    return !equation_file_name.isEmpty() && equation_file_binding == binding;
}

void Tedit_form::write_bound_formula(const QString& path)
{
    if (!formula)
        throw EError("No formula to save");
    Tformula& f = *formula;
    // The file holds the formula as laid out without the cursor's stand-in,
    // as a later Open lays it out again; then the window's own layout.
    f.layout();
    f.update_box();
    const std::int32_t tag = f.box.tag;
    if (file_box_tag)
        f.box.tag = *file_box_tag;
    try {
        write_equation_file(path, f);
    } catch (...) {
        f.box.tag = tag;
        after_button();
        throw;
    }
    f.box.tag = tag;
    after_button();
}

void Tedit_form::Save1Click()
{
    // Another formula than the file's is never written over it unasked.
    if (!equation_file_applies()) {
        save_equation_as(equation_file_name);
        return;
    }
    guarded_file(225,
            QStringLiteral("Make sure the directory you are saving to exists and you are not trying to save to a "
                           "write protected file."),
            QStringLiteral("Error occured saving to file"), [this] { write_bound_formula(equation_file_name); });
}

void Tedit_form::Open1Click()
{
    guarded(224, QStringLiteral("Error occured loading equation file"), [this] {
        const QString name = platform::dialogs().open_file(equation_dialog(equation_filter_open));
        if (name.isEmpty())
            return;
        if (!formula)
            throw EError("No formula to open into");
        // The whole record first: a file that fails leaves the window as it was.
        std::unique_ptr<Tformula> opened = read_equation_file(name, main_window, this, formula->settings);
        ACClick();
        take_equation_file(name, caption_start + name);
        Tformula& f = *formula;
        std::swap(f.hyglifs, opened->hyglifs);
        std::swap(f.hyglif_count, opened->hyglif_count);
        f.formula_kind = opened->formula_kind;
        f.base_size = opened->base_size;
        f.font = opened->font;
        f.top = opened->top;
        f.left = opened->left;
        // The label box's z-order number is the document's, not the file's;
        // a save writes the file's back.
        const int tag = f.box.tag;
        f.box = opened->box;
        file_box_tag = f.box.tag;
        f.box.tag = tag;
        f.relation = 0;
        f.shown = true;
        f.main_form = main_window;
        f.display_form = this;
        cursor = f.hyglif_count;
        clear_image(0, 0, Image1->bitmap.width(), Image1->bitmap.height());
        after_button();
    });
}
