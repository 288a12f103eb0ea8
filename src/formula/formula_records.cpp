/*
 * Writes formula records as lines of integers through TextWriter and reads them back through
 * TextReader, bounding every value read so that a damaged file fails with EInOutError or
 * ERangeError. Every glyph and the sentinel share one glyph record. The full record (saveb/loadb)
 * is the short one (save/load) plus relation, shown flag and password line. Reading fills locals
 * and commits them only at the end, so a throw leaves the formula as it was. Passwords are kept as
 * salted SHA-256 hex digests, and a plain line is turned into that form on the way in or out.
 */
#include "formula/formula_records.h"

#include "formula/formula.h"
#include "mathlib/constant_time.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "plotwindow/records.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

namespace {

const char* const damaged = "Damaged formula record";
const std::string password_prefix = "#kx1:";
constexpr std::size_t salt_digits_max = 16;
constexpr std::size_t digest_digits = 64;

// Passes v through when low <= v <= high and throws EInOutError otherwise; e.g. bounded(256, 0,
// 255) throws while bounded(-1, -1, 255) returns -1.
int bounded(int v, int low, int high)
{
    if (v < low || v > high)
        throw EInOutError(damaged);
    return v;
}

int bounded_line(TextReader& file, int low, int high)
{
    return bounded(file.read_int_line(), low, high);
}

// A size or position of a glyph.
int position(TextReader& file)
{
    return bounded(file.read_int(), -formula_position_limit, formula_position_limit);
}

bool lower_hex(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

std::string digest(const std::string& salt, const std::string& password)
{
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(salt + password), QCryptographicHash::Sha256);
    return hash.toHex().toStdString();
}

} // namespace

// Groups values on lines exactly as read_hyglif expects: where several values share a line, the
// reader takes them with read_int and then skips the rest of that line.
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
    // The code is bounded to 0..255 before the cast, so the uint8_t never wraps; level and part
    // are handled the same way.
    auto g = std::make_unique<Thyglif>(static_cast<std::uint8_t>(bounded_line(file, 0, 255)));
    g->level = static_cast<std::int8_t>(bounded_line(file, -128, 127));
    g->height = position(file);
    g->width = position(file);
    g->x = position(file);
    g->y = position(file);
    file.skip_line();
    g->box_height = position(file);
    g->box_width = position(file);
    g->box_x = position(file);
    g->box_y = position(file);
    file.skip_line();
    g->after_index = bounded_line(file, -1, 255);
    g->partner = bounded(file.read_int(), -1, 255);
    g->owner = bounded(file.read_int(), -1, 255);
    file.skip_line();
    g->part = static_cast<std::uint8_t>(bounded_line(file, 0, 255));
    g->is_structure = file.read_int_line() == 1;
    return g;
}

// Short record order: kind, glyph count, the glyphs, base size, font, top and left on one line,
// the sentinel glyph, then the box; load reads in this same order.
void Tformula::save(TextWriter& file) const
{
    file.write_int(formula_kind);
    file.end_line();
    file.write_int(hyglif_count);
    file.end_line();
    for (int i = 0; i < hyglif_count; ++i)
        write_hyglif(hyglif_at(i), file);
    file.write_int(base_size);
    file.end_line();
    save_font(file, font);
    file.write_int(top);
    file.write_int(left);
    file.end_line();
    write_hyglif(sentinel, file);
    box.save(file);
}

void Tformula::saveb(TextWriter& file) const
{
    save(file);
    file.write_int(relation);
    file.end_line();
    file.write_bool(shown);
    file.end_line();
    // Passed through protected_password, so the line written is empty or protected even if the
    // field held plain text.
    file.write_line(protected_password(password));
}

void Tformula::load(TextReader& file, Tform1* main, Tform1* display)
{
    const int kind = bounded_line(file, 0, 255);
    const int count = file.read_int_line();
    // Too many glyphs is reported as a range error and a negative count as damage; both checks
    // come before any glyph is read.
    if (count > capacity)
        throw ERangeError("Too many glyphs in formula record");
    if (count < 0)
        throw EInOutError(damaged);
    // Glyphs read so far are owned here, so a throw frees them and leaves the formula's list
    // untouched.
    std::array<std::unique_ptr<Thyglif>, capacity> glyphs;
    for (int i = 0; i < count; ++i)
        glyphs[static_cast<std::size_t>(i)] = read_hyglif(file);
    const int size = bounded_line(file, formula_base_size_min, formula_base_size_max);
    platform::Font new_font = font;
    load_font(file, new_font);
    const int new_top = bounded(file.read_int(), -formula_position_limit, formula_position_limit);
    const int new_left = bounded(file.read_int(), -formula_position_limit, formula_position_limit);
    file.skip_line();
    // The sentinel is checked like any glyph but not taken over: another
    // code there would change what every index outside the list reads.
    read_hyglif(file);
    const Tbox new_box = Tbox::load(file);

    // Commit point: nothing before here has touched the formula; the old glyphs are cleared and
    // the new array is moved in.
    clear_hyglifs();
    hyglifs = std::move(glyphs);
    hyglif_count = count;
    formula_kind = static_cast<std::uint8_t>(kind);
    base_size = size;
    font = new_font;
    top = new_top;
    left = new_left;
    box = new_box;
    // The short record has no relation or shown flag, so these get defaults; loadb overwrites both
    // afterwards.
    relation = 0;
    shown = true;
    main_form = main;
    display_form = display;
}

std::unique_ptr<Tformula> Tformula::load(TextReader& file, Tform1* main, Tform1* display,
                                         const Tevaluation_settings* settings)
{
    auto f = std::make_unique<Tformula>(0, 0, 0, display, main, nullptr, settings);
    f->load(file, main, display);
    return f;
}

std::unique_ptr<Tformula> Tformula::loadb(TextReader& file, Tform1* main, Tform1* display,
                                          const Tevaluation_settings* settings)
{
    auto f = load(file, main, display, settings);
    // 0 means no relation; otherwise only less through greater_equal pass, so 52 is kept while 49
    // (equals) or 54 fail as damage.
    const int rel = file.read_int_line();
    if (rel != 0 && (rel < glyph::less || rel > glyph::greater_equal))
        throw EInOutError(damaged);
    f->relation = rel;
    f->shown = file.read_flag_line();
    f->password = protected_password(file.read_line());
    return f;
}

std::string protect_password(const std::string& typed)
{
    if (typed.empty())
        return typed;
    // A fresh 64-bit salt on each call, so the same password gives a different line every time;
    // salt 0x1f0a is written as 1f0a.
    const quint64 salt_value = QRandomGenerator::system()->generate64();
    const std::string salt = QByteArray::number(salt_value, 16).toStdString();
    return password_prefix + salt + ":" + digest(salt, typed);
}

std::string protected_password(const std::string& line)
{
    if (line.empty() || is_protected_password(line))
        return line;
    return protect_password(line);
}

bool is_protected_password(const std::string& line)
{
    if (line.rfind(password_prefix, 0) != 0)
        return false;
    const std::string rest = line.substr(password_prefix.size());
    const std::size_t colon = rest.find(':');
    // No colon, or a salt over 16 digits, fails; a colon right after the prefix gives an empty
    // salt, which lower_hex rejects.
    if (colon == std::string::npos || colon > salt_digits_max)
        return false;
    const std::string salt = rest.substr(0, colon);
    const std::string hash = rest.substr(colon + 1);
    return lower_hex(salt) && hash.size() == digest_digits && lower_hex(hash);
}

bool password_matches(const std::string& stored, const std::string& typed)
{
    if (!is_protected_password(stored))
        return equal_in_constant_time(stored, typed);
    // The search starts past the prefix, which itself ends in a colon, so this finds the colon
    // after the salt.
    const std::size_t colon = stored.find(':', password_prefix.size());
    const std::string salt = stored.substr(password_prefix.size(), colon - password_prefix.size());
    // The typed text is hashed with the stored salt and compared to the stored digest in constant
    // time.
    return equal_in_constant_time(digest(salt, typed), std::string_view(stored).substr(colon + 1));
}
