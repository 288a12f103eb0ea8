#include "formula/formula_records.h"

#include "formula/formula.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "plotwindow/records.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

const std::string password_prefix = "#kx1:";

// Values of one line; the rest of the line is skipped.
int int_line(TextReader& file)
{
    const int v = file.read_int();
    file.skip_line();
    return v;
}

int read_bounded(TextReader& file, int low, int high)
{
    const int v = int_line(file);
    if (v < low || v > high)
        throw EInOutError("Damaged formula record");
    return v;
}

std::string digest(const std::string& salt, const std::string& password)
{
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(salt + password), QCryptographicHash::Sha256);
    return hash.toHex().toStdString();
}

} // namespace

void write_hyglif(const Thyglif& g, TextWriter& file)
{
    file.write_int(g.code);
    file.end_line();
    file.write_int(g.level);
    file.end_line();
    file.write_int(g.height);
    file.write_int(g.width);
    file.write_int(g.x);
    file.write_int(g.y);
    file.end_line();
    file.write_int(g.box_height);
    file.write_int(g.box_width);
    file.write_int(g.box_x);
    file.write_int(g.box_y);
    file.end_line();
    file.write_int(g.after_index);
    file.end_line();
    file.write_int(g.partner);
    file.write_int(g.owner);
    file.end_line();
    file.write_int(g.part);
    file.end_line();
    file.write_bool(g.is_structure);
    file.end_line();
}

std::unique_ptr<Thyglif> read_hyglif(TextReader& file)
{
    auto g = std::make_unique<Thyglif>(static_cast<std::uint8_t>(read_bounded(file, 0, 255)));
    g->level = static_cast<std::int8_t>(read_bounded(file, -128, 127));
    g->height = file.read_int();
    g->width = file.read_int();
    g->x = file.read_int();
    g->y = file.read_int();
    file.skip_line();
    g->box_height = file.read_int();
    g->box_width = file.read_int();
    g->box_x = file.read_int();
    g->box_y = file.read_int();
    file.skip_line();
    g->after_index = read_bounded(file, -1, 255);
    const int partner = file.read_int();
    const int owner = file.read_int();
    file.skip_line();
    if (partner < -1 || partner > 255 || owner < -1 || owner > 255)
        throw EInOutError("Damaged formula record");
    g->partner = partner;
    g->owner = owner;
    g->part = static_cast<std::uint8_t>(read_bounded(file, 0, 255));
    g->is_structure = int_line(file) == 1;
    return g;
}

void save_formula(const Tformula& f, TextWriter& file)
{
    file.write_int(f.formula_kind);
    file.end_line();
    file.write_int(f.hyglif_count);
    file.end_line();
    for (int i = 0; i < f.hyglif_count; ++i)
        write_hyglif(f.hyglif_at(i), file);
    file.write_int(f.base_size);
    file.end_line();
    save_font(file, f.font);
    file.write_int(f.top);
    file.write_int(f.left);
    file.end_line();
    write_hyglif(f.sentinel, file);
    f.box.save(file);
}

void save_formula_full(const Tformula& f, TextWriter& file)
{
    save_formula(f, file);
    file.write_int(f.relation);
    file.end_line();
    file.write_bool(f.shown);
    file.end_line();
    file.write_line(protected_password(f.password));
}

void read_formula(Tformula& f, TextReader& file)
{
    const int kind = read_bounded(file, 0, 255);
    const int count = int_line(file);
    if (count > Tformula::capacity)
        throw ERangeError("Too many glyphs in formula record");
    if (count < 0)
        throw EInOutError("Damaged formula record");
    std::array<std::unique_ptr<Thyglif>, Tformula::capacity> glyphs;
    for (int i = 0; i < count; ++i)
        glyphs[static_cast<std::size_t>(i)] = read_hyglif(file);
    const int base_size = int_line(file);
    platform::Font font = f.font;
    load_font(file, font);
    const int top = file.read_int();
    const int left = file.read_int();
    file.skip_line();
    std::unique_ptr<Thyglif> sentinel = read_hyglif(file);
    const Tbox box = Tbox::load(file);

    // Nothing of the formula changes before the whole record has been read.
    f.clear_hyglifs();
    f.hyglifs = std::move(glyphs);
    f.hyglif_count = count;
    f.formula_kind = static_cast<std::uint8_t>(kind);
    f.base_size = base_size;
    f.font = font;
    f.top = top;
    f.left = left;
    f.sentinel = *sentinel;
    f.box = box;
    f.relation = 0;
    f.shown = true;
}

namespace {

std::unique_ptr<Tformula> new_formula(Tform1* main_form, Tform1* display_form, const Tevaluation_settings* settings)
{
    return std::make_unique<Tformula>(0, 0, 0, display_form, main_form, nullptr, settings);
}

} // namespace

std::unique_ptr<Tformula> load_formula(TextReader& file, Tform1* main_form, Tform1* display_form,
                                       const Tevaluation_settings* settings)
{
    auto f = new_formula(main_form, display_form, settings);
    read_formula(*f, file);
    return f;
}

std::unique_ptr<Tformula> load_formula_full(TextReader& file, Tform1* main_form, Tform1* display_form,
                                            const Tevaluation_settings* settings)
{
    auto f = load_formula(file, main_form, display_form, settings);
    const int relation = int_line(file);
    if (relation != 0 && (relation < 50 || relation > 53))
        throw EInOutError("Damaged formula record");
    f->relation = relation;
    f->shown = int_line(file) != 0;
    f->password = file.read_line();
    return f;
}

std::string protected_password(const std::string& password)
{
    if (password.empty() || password.rfind(password_prefix, 0) == 0)
        return password;
    const quint64 salt_value = QRandomGenerator::system()->generate64();
    const std::string salt = QByteArray::number(salt_value, 16).toStdString();
    return password_prefix + salt + ":" + digest(salt, password);
}

bool password_matches(const std::string& stored, const std::string& typed)
{
    if (stored.rfind(password_prefix, 0) != 0)
        return stored == typed;
    const std::string rest = stored.substr(password_prefix.size());
    const std::size_t colon = rest.find(':');
    if (colon == std::string::npos)
        return false;
    return digest(rest.substr(0, colon), typed) == rest.substr(colon + 1);
}
