/*
 * Drives a Tformula_editor from a compact key string, mapping each character or braced name to the
 * editor call a user's button or key press would make, and turns a formula back into the same
 * notation. type_formula scans left to right, consuming two characters for <= and >= and a whole
 * {name} at once; build_formula wraps it with a fresh editor. describe_formula and link_difference
 * read a formula back, the latter by rebuilding the expected glyphs with set_formula and comparing
 * links.
 */
#include "support/formula_builder.h"

#include "formula/formula.h"
#include "formula/formula_editor.h"
#include "support/glyph_notation.h"

#include <cctype>
#include <functional>
#include <map>
#include <stdexcept>

namespace support {

namespace {

// Every unreadable key string ends here, with the whole string quoted in the message.
[[noreturn]] void fail(std::string_view keys, const std::string& why)
{
    throw std::invalid_argument("formula keys \"" + std::string(keys) + "\": " + why);
}

using Command = std::function<void(Tformula_editor&)>;

Command glyph_command(int code)
{
    return [code](Tformula_editor& e) { e.normal_char(code); };
}

Command variable_command(int k)
{
    // Variable buttons insert the glyph code glyph::of_variable gives for the fixed index, unlike
    // a bare letter, which goes through other_var.
    return [k](Tformula_editor& e) { e.normal_char(glyph::of_variable(k)); };
}

const std::map<std::string, Command>& named_commands()
{
    using E = Tformula_editor;
    // Built once on first use; each name maps either to a glyph typed through normal_char or
    // straight to an editor click handler.
    static const std::map<std::string, Command> names = {
        {"sin", glyph_command(glyph::sin)},       {"cos", glyph_command(glyph::cos)},
        {"tan", glyph_command(glyph::tan)},       {"sinh", glyph_command(glyph::sinh)},
        {"cosh", glyph_command(glyph::cosh)},     {"tanh", glyph_command(glyph::tanh)},
        {"asin", glyph_command(glyph::arcsin)},   {"acos", glyph_command(glyph::arccos)},
        {"atan", glyph_command(glyph::arctan)},   {"asinh", glyph_command(glyph::arsinh)},
        {"acosh", glyph_command(glyph::arcosh)},  {"atanh", glyph_command(glyph::artanh)},
        {"ln", glyph_command(glyph::ln)},         {"int", glyph_command(glyph::int_part)},
        {"pi", glyph_command(glyph::pi)},         {"e", glyph_command(glyph::e)},
        {"dydx", glyph_command(glyph::dy_dx)},    {"d2ydx2", glyph_command(glyph::d2y_dx2)},
        {"root", &E::rootClick},                  {"log", &E::logClick},
        {"abs", &E::modulusClick},                {"C", &E::ncrClick},
        {"P", &E::nprClick},                      {"sum", &E::sigmaClick},
        {"prod", &E::cappieClick},                {"left", &E::backwardClick},
        {"right", &E::forwardsClick},             {"del", &E::delClick},
        {"AC", &E::ACClick},
        {"x", variable_command(variable_index::x)},
        {"y", variable_command(variable_index::y)},
        {"R", variable_command(variable_index::R)},
        {"q", variable_command(variable_index::theta)},
        {"t", variable_command(variable_index::t)},
    };
    return names;
}

} // namespace

void type_formula(Tformula_editor& e, std::string_view s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ' ')
            continue;
        // Digit glyph codes equal the digit, so '7' is typed as code 7.
        if (c >= '0' && c <= '9') { e.normal_char(c - '0'); continue; }
        switch (c) {
        case '.': e.normal_char(glyph::decimal_point); continue;
        case '+': e.plusClick(); continue;
        case '-': e.minusClick(); continue;
        case '*': e.timesClick(); continue;
        case '/': e.divideClick(); continue;
        case '^': e.powerClick(); continue;
        case '!': e.normal_char(glyph::factorial); continue;
        case '(': e.openbracketClick(); continue;
        case ')': e.closebracketClick(); continue;
        case '=': e.equalsClick(); continue;
        // Push back and Jump over are pressed only when the editor allows them; otherwise the key
        // is skipped silently rather than failing.
        case '[': if (e.can_push_back()) e.back55Click(); continue;
        case ']': if (e.can_jump_over()) e.jumpClick(); continue;
        case '<':
        case '>': {
            // For "<=" the '=' is consumed here so it is not also typed as an equals sign.
            const bool or_equal = i + 1 < s.size() && s[i + 1] == '=';
            if (or_equal)
                ++i;
            e.normal_char(c == '<' ? (or_equal ? glyph::less_equal : glyph::less)
                                   : (or_equal ? glyph::greater_equal : glyph::greater));
            continue;
        }
        case '{': {
            // The name runs to the first '}', and setting i to it lets the loop step past the
            // brace.
            const std::size_t end = s.find('}', i);
            if (end == std::string_view::npos)
                fail(s, "unclosed {");
            const std::string name(s.substr(i + 1, end - i - 1));
            i = end;
            const auto& names = named_commands();
            if (const auto it = names.find(name); it != names.end()) {
                it->second(e);
            } else if (name.size() == 5 && name.compare(0, 4, "alt-") == 0 &&
                       std::isalpha(static_cast<unsigned char>(name[4]))) {
                // {alt-b} becomes other_var('B', false, true): the letter upper-cased, whether it
                // was upper case, and true for the Alt form.
                const char letter = name[4];
                e.other_var(std::toupper(static_cast<unsigned char>(letter)),
                            std::isupper(static_cast<unsigned char>(letter)) != 0, true);
            } else {
                fail(s, "unknown {" + name + "}");
            }
            continue;
        }
        default:
            break;
        }
        // A bare letter presses its key: 'x' gives other_var('X', false, false), and 'X' the same
        // with true.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            e.other_var(std::toupper(static_cast<unsigned char>(c)), std::isupper(static_cast<unsigned char>(c)) != 0,
                        false);
            continue;
        }
        // Any other character, such as a tab or '%', aborts the whole string.
        fail(s, std::string("unknown character ") + c);
    }
}

int build_formula(Tformula& formula, std::string_view keys)
{
    Tformula_editor editor;
    // Bound with a null first argument and only the formula; the cursor returned is wherever
    // typing left it.
    editor.bind_formula(nullptr, &formula);
    type_formula(editor, keys);
    return editor.cursor;
}

namespace {

std::string braced(const std::string& name)
{
    std::string text = "{";
    text += name;
    text += '}';
    return text;
}

// Inverse of the key notation for one glyph: digits and operators give their character, named
// glyphs their braced name.
std::string glyph_text(const Tformula& f, int code)
{
    if (code >= glyph::digit_0 && code <= glyph::digit_9)
        return std::string(1, static_cast<char>('0' + code));
    switch (code) {
    case glyph::decimal_point: return ".";
    case glyph::plus: return "+";
    case glyph::minus: return "-";
    case glyph::times: return "*";
    case glyph::factorial: return "!";
    case glyph::open_bracket: return "(";
    case glyph::close_bracket: return ")";
    case glyph::equals: return "=";
    case glyph::less: return "<";
    case glyph::greater: return ">";
    case glyph::less_equal: return "<=";
    case glyph::greater_equal: return ">=";
    case glyph::fraction: return "/";
    case glyph::power: return "^";
    case glyph::part_open: return "[";
    case glyph::part_close: return "]";
    case glyph::sin: return "{sin}";
    case glyph::cos: return "{cos}";
    case glyph::tan: return "{tan}";
    case glyph::sinh: return "{sinh}";
    case glyph::cosh: return "{cosh}";
    case glyph::tanh: return "{tanh}";
    case glyph::arcsin: return "{asin}";
    case glyph::arccos: return "{acos}";
    case glyph::arctan: return "{atan}";
    case glyph::arsinh: return "{asinh}";
    case glyph::arcosh: return "{acosh}";
    case glyph::artanh: return "{atanh}";
    case glyph::ln: return "{ln}";
    case glyph::int_part: return "{int}";
    case glyph::pi: return "{pi}";
    case glyph::e: return "{e}";
    case glyph::dy_dx: return "{dydx}";
    case glyph::d2y_dx2: return "{d2ydx2}";
    case glyph::root: return "{root}";
    case glyph::log: return "{log}";
    case glyph::modulus: return "{abs}";
    case glyph::ncr: return "{C}";
    case glyph::npr: return "{P}";
    case glyph::sum: return "{sum}";
    case glyph::product: return "{prod}";
    case glyph::bit_and: return "{and}";
    case glyph::bit_or: return "{or}";
    case glyph::bit_xor: return "{xor}";
    case glyph::bit_not: return "{not}";
    default: break;
    }
    // Other codes are tried as variables; a name is used only when looking it up leads back to
    // this same index, so duplicate or empty names fall through to #code.
    const int k = code - glyph::variable_0;
    if (f.variables && f.variables->valid_index(k) && k >= 0) {
        const std::string& name = (*f.variables)[k].name;
        if (f.variables->index_of(name) == k && !name.empty())
            return name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])) ? name : braced(name);
    }
    // A code with no name and no usable variable prints as, for example, #200.
    std::string text = "#";
    text += std::to_string(code);
    return text;
}

} // namespace

std::string describe_formula(const Tformula& f, int cursor)
{
    std::string out;
    // The loop runs one past the last glyph so a cursor at the end still gets its bar: the digits
    // 1 and 2 with cursor 2 give "12|", and cursor -1 gives no bar.
    for (int i = 0; i <= f.hyglif_count; ++i) {
        if (i == cursor)
            out += "|";
        if (i < f.hyglif_count)
            out += glyph_text(f, f.hyglif_at(i).code);
    }
    return out;
}

std::string link_difference(const Tformula& formula, std::string_view notation)
{
    // The expected formula shares formula's variable list, so names in the notation resolve to the
    // same codes.
    Tformula expected(0, 0, 20, nullptr, nullptr, formula.variables);
    set_formula(expected, notation);
    // Counts are compared first so the per-glyph loop can index both formulas alike.
    if (expected.hyglif_count != formula.hyglif_count)
        return "glyph count " + std::to_string(formula.hyglif_count) + ", expected " +
               std::to_string(expected.hyglif_count);
    for (int i = 0; i < formula.hyglif_count; ++i) {
        const Thyglif& g = formula.hyglif_at(i);
        const Thyglif& x = expected.hyglif_at(i);
        const std::string at = "glyph " + std::to_string(i) + ": ";
        if (g.code != x.code)
            return at + "code " + std::to_string(g.code) + ", expected " + std::to_string(x.code);
        if (g.is_structure != x.is_structure)
            return at + "structural flag differs";
        // Partners matter only for brackets and part markers, owners only for markers, and part
        // numbers for markers and structure glyphs, where they count parts; other fields are not
        // compared.
        const bool bracket = g.code == glyph::open_bracket || g.code == glyph::close_bracket;
        const bool marker = g.code == glyph::part_open || g.code == glyph::part_close;
        if ((bracket || marker) && g.partner != x.partner)
            return at + "partner " + std::to_string(g.partner) + ", expected " + std::to_string(x.partner);
        if (marker && g.owner != x.owner)
            return at + "owner " + std::to_string(g.owner) + ", expected " + std::to_string(x.owner);
        if ((marker || g.is_structure) && g.part != x.part)
            return at + "part " + std::to_string(g.part) + ", expected " + std::to_string(x.part);
    }
    // No glyph differs, so the empty string signals a match.
    return {};
}

} // namespace support
