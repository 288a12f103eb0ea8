/*
 * Reads the glyph notation into a flat list of items, each a glyph code with its structural flag,
 * and then set_formula works out the links between them before writing anything into the formula.
 * It matches brackets and part markers with a stack, finds the structure each part belongs to and
 * numbers its parts. Only then does it clear the formula, insert every glyph in order and set
 * partner, owner and part fields. Errors throw std::invalid_argument before the formula is
 * cleared, except a glyph the formula refuses.
 */
#include "support/glyph_notation.h"

#include "formula/formula.h"

#include <cctype>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Item {
    int code;
    bool structural;
    bool raw = false; // given by its code: never linked
};

// Includes the bitwise glyphs, which have notation names here but no entries among the formula
// builder's commands.
const std::map<std::string, int>& named_codes()
{
    static const std::map<std::string, int> names = {
        {"sin", glyph::sin},       {"cos", glyph::cos},       {"tan", glyph::tan},
        {"sinh", glyph::sinh},     {"cosh", glyph::cosh},     {"tanh", glyph::tanh},
        {"asin", glyph::arcsin},   {"acos", glyph::arccos},   {"atan", glyph::arctan},
        {"asinh", glyph::arsinh},  {"acosh", glyph::arcosh},  {"atanh", glyph::artanh},
        {"ln", glyph::ln},         {"int", glyph::int_part},  {"pi", glyph::pi},
        {"e", glyph::e},           {"dydx", glyph::dy_dx},    {"d2ydx2", glyph::d2y_dx2},
        {"and", glyph::bit_and},   {"or", glyph::bit_or},     {"xor", glyph::bit_xor},
        {"not", glyph::bit_not},   {"root", glyph::root},     {"log", glyph::log},
        {"abs", glyph::modulus},   {"C", glyph::ncr},         {"P", glyph::npr},
        {"sum", glyph::sum},       {"prod", glyph::product},
    };
    return names;
}

// Structure glyphs own parts; part markers count as structural too, and these codes are added with
// the structural flag.
bool is_structure_code(int code)
{
    switch (code) {
    case glyph::fraction: case glyph::power: case glyph::root: case glyph::log:
    case glyph::modulus: case glyph::ncr: case glyph::npr: case glyph::three_part:
    case glyph::integral: case glyph::sum: case glyph::product:
    case glyph::part_open: case glyph::part_close:
        return true;
    default:
        return false;
    }
}

// Infix structures follow their first part, as in "[1]/[2]", instead of preceding all of them.
bool is_infix(int code) { return code == glyph::fraction || code == glyph::ncr || code == glyph::npr; }

[[noreturn]] void fail(std::string_view notation, const std::string& why)
{
    throw std::invalid_argument("glyph notation \"" + std::string(notation) + "\": " + why);
}

int variable_code(const Tformula& formula, const std::string& name, std::string_view notation)
{
    // Without a variable list every name is unknown; a found index k becomes code variable_0 + k.
    const int k = formula.variables ? formula.variables->index_of(name) : -1;
    if (k < 0)
        fail(notation, "no variable " + name);
    return glyph::variable_0 + k;
}

std::vector<Item> read_items(const Tformula& formula, std::string_view s)
{
    std::vector<Item> items;
    auto add = [&](int code) { items.push_back({code, is_structure_code(code)}); };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ' ')
            continue;
        if (c >= '0' && c <= '9') { add(c - '0'); continue; }
        switch (c) {
        case '.': add(glyph::decimal_point); continue;
        case '+': add(glyph::plus); continue;
        case '-': add(glyph::minus); continue;
        case '*': add(glyph::times); continue;
        case '!': add(glyph::factorial); continue;
        case '(': add(glyph::open_bracket); continue;
        case ')': add(glyph::close_bracket); continue;
        case '=': add(glyph::equals); continue;
        // '/' is the fraction structure here, where type_formula presses divide instead.
        case '/': add(glyph::fraction); continue;
        case '^': add(glyph::power); continue;
        case '[': add(glyph::part_open); continue;
        case ']': add(glyph::part_close); continue;
        case '<':
        case '>': {
            const bool or_equal = i + 1 < s.size() && s[i + 1] == '=';
            if (or_equal)
                ++i;
            add(c == '<' ? (or_equal ? glyph::less_equal : glyph::less)
                         : (or_equal ? glyph::greater_equal : glyph::greater));
            continue;
        }
        case '{': {
            const std::size_t end = s.find('}', i);
            if (end == std::string_view::npos)
                fail(s, "unclosed {");
            const std::string name(s.substr(i + 1, end - i - 1));
            i = end;
            const auto& names = named_codes();
            const auto it = names.find(name);
            // Braced names that are not glyph names are looked up as variables, so multi-letter
            // variable names can be written in braces.
            add(it != names.end() ? it->second : variable_code(formula, name, s));
            continue;
        }
        case '#': {
            // "#12" reads code 12 and leaves i on the last digit so the loop moves to the next
            // character; no digits or a value above 255 fails, keeping the later byte cast exact.
            std::size_t j = i + 1;
            int code = 0;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
                code = code * 10 + (s[j++] - '0');
            if (j == i + 1 || code > 255)
                fail(s, "bad #code");
            items.push_back({code, is_structure_code(code), true});
            i = j - 1;
            continue;
        }
        default:
            break;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            add(variable_code(formula, std::string(1, c), s));
            continue;
        }
        fail(s, std::string("unknown character ") + c);
    }
    return items;
}

} // namespace

void set_formula(Tformula& formula, std::string_view notation)
{
    const std::vector<Item> items = read_items(formula, notation);
    const int n = static_cast<int>(items.size());
    std::vector<int> partner(items.size(), 0), owner(items.size(), 0), part(items.size(), 0);

    // Match brackets and parts.
    std::vector<int> open_stack;
    for (int i = 0; i < n; ++i) {
        // Raw items get -1, so a #code bracket never takes part in matching.
        const int c = items[static_cast<std::size_t>(i)].raw ? -1 : items[static_cast<std::size_t>(i)].code;
        if (c == glyph::open_bracket || c == glyph::part_open) {
            open_stack.push_back(i);
            // An open stays -1 until matched; a "(" never closed keeps -1 and is allowed.
            partner[static_cast<std::size_t>(i)] = -1;
        } else if (c == glyph::close_bracket || c == glyph::part_close) {
            // A part closes over any "(" left open inside it.
            while (c == glyph::part_close && !open_stack.empty() &&
                   items[static_cast<std::size_t>(open_stack.back())].code == glyph::open_bracket)
                open_stack.pop_back();
            if (open_stack.empty())
                fail(notation, "unmatched close");
            const int o = open_stack.back();
            open_stack.pop_back();
            const int oc = items[static_cast<std::size_t>(o)].code;
            // A ")" meeting an open "[" fails here; a "]" has already dropped any "(" lying above
            // its "[".
            if ((oc == glyph::part_open) != (c == glyph::part_close))
                fail(notation, "bracket closes a part");
            partner[static_cast<std::size_t>(o)] = i;
            partner[static_cast<std::size_t>(i)] = o;
        }
    }
    // Only unclosed parts fail; open brackets may stay unmatched.
    for (int o : open_stack)
        if (items[static_cast<std::size_t>(o)].code == glyph::part_open)
            fail(notation, "unclosed part");

    // Give each part its structure: the structure glyph before it (directly or
    // through earlier parts), or the infix structure after the first part.
    std::vector<int> parts_of(items.size(), 0);
    for (int i = 0; i < n; ++i) {
        if (items[static_cast<std::size_t>(i)].code != glyph::part_open || items[static_cast<std::size_t>(i)].raw)
            continue;
        const int close = partner[static_cast<std::size_t>(i)];
        int structure = -1;
        // Walks back over earlier sibling parts: in "{log}[2][8]" the second part's search jumps
        // from its preceding "]" to the glyph before that part's "[", reaching log.
        int j = i - 1;
        while (j >= 0 && items[static_cast<std::size_t>(j)].code == glyph::part_close)
            j = partner[static_cast<std::size_t>(j)] - 1;
        if (j >= 0 && is_structure_code(items[static_cast<std::size_t>(j)].code) &&
            items[static_cast<std::size_t>(j)].code != glyph::part_open)
            structure = j;
        // An infix after the part wins unless the part already belongs to an infix: in "[1]/[2]"
        // the first part takes the "/" after it, and the second finds the same "/" before it.
        if (close + 1 < n && is_infix(items[static_cast<std::size_t>(close + 1)].code) &&
            (structure < 0 || is_infix(items[static_cast<std::size_t>(structure)].code) == false))
            structure = close + 1;
        if (structure < 0)
            fail(notation, "part without a structure");
        // Parts are numbered from 1 in notation order for each structure, and both markers of a
        // part record it.
        const int number = ++parts_of[static_cast<std::size_t>(structure)];
        for (int m : {i, close}) {
            owner[static_cast<std::size_t>(m)] = structure;
            part[static_cast<std::size_t>(m)] = number;
        }
    }

    formula.clear_hyglifs();
    for (int i = 0; i < n; ++i) {
        const Item& it = items[static_cast<std::size_t>(i)];
        auto g = it.structural ? make_structural_hyglif(static_cast<std::uint8_t>(it.code))
                               : make_hyglif(static_cast<std::uint8_t>(it.code));
        // Each glyph goes in at its own position, so formula positions match item indices for the
        // linking pass.
        if (!formula.add_hyglif(i, std::move(g)))
            fail(notation, "the formula refused a glyph");
    }
    // Links are set once every glyph is in, so no insertion moves them.
    for (int i = 0; i < n; ++i) {
        const int code = items[static_cast<std::size_t>(i)].code;
        const std::size_t u = static_cast<std::size_t>(i);
        Thyglif& g = formula.hyglif_at(i);
        // Raw glyphs are left as inserted.
        if (items[u].raw)
            continue;
        if (code == glyph::open_bracket || code == glyph::close_bracket || code == glyph::part_open ||
            code == glyph::part_close) {
            // A plain bracket gets its partner, with owner and part left 0.
            g.partner = partner[u];
            g.owner = owner[u];
            g.part = static_cast<std::uint8_t>(part[u]);
        } else if (items[u].structural) {
            // A structure glyph's part field holds how many parts it owns, for example 2 for the
            // log in "{log}[2][8]".
            g.part = static_cast<std::uint8_t>(parts_of[u]);
        }
    }
}
