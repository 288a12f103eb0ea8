// Inserting glyphs and structures at the cursor.
#include "formula/formula.h"
#include "formula/formula_editor.h"
#include "formula/formula_messages.h"
#include "mathlib/error_unit.h"
#include "plotwindow/tform1.h"

#include <algorithm>

namespace {

// Backward operand search: a number (its first digit), a variable or
// derivative, a minus, pi or e, a function-like glyph, or a bracket or part
// (a closing glyph is jumped to its opening one).
constexpr int operand_flags = 1663;

const QString not_valid_here = QStringLiteral("Operation not valid here");

bool is_infix_code(int code) { return code == glyph::fraction || code == glyph::ncr || code == glyph::npr; }

} // namespace

// The cursor starts after the last glyph, so new input is appended to a bound formula. With no
// formula, variables stays null and other_var returns at once.
void Tformula_editor::bind_formula(Tform1* main, Tformula* f)
{
    main_window = main;
    formula = f;
    variables = f ? f->variables : nullptr;
    cursor = f ? f->hyglif_count : 0;
}

// Each glyph access dereferences formula, so a formula must be bound before any editing call.
Thyglif& Tformula_editor::at(int index) { return formula->hyglif_at(index); }
const Thyglif& Tformula_editor::at(int index) const { return formula->hyglif_at(index); }
int Tformula_editor::code_at(int index) const { return formula->hyglif_at(index).code; }

// Links the markers both ways and tags both with the owning structure glyph and its part number.
// The arguments are list positions, so this must run after every insertion that could shift them.
void Tformula_editor::link_part(int open, int close, int owner, int part)
{
    Thyglif& o = at(open);
    Thyglif& c = at(close);
    o.partner = close;
    c.partner = open;
    o.owner = c.owner = owner;
    o.part = c.part = static_cast<std::uint8_t>(part);
}

// The search walks backward from index and jumps each closing glyph to its opening one. A negative
// result, which callers test with s < 0, means no operand ends at index.
int Tformula_editor::operand_start(int index) const
{
    return formula->find_hyglif(index, operand_flags);
}

// The cursor moves only when add_hyglif reports that the glyph went in, so a full formula leaves
// the cursor where it was.
void Tformula_editor::insert_hyglif(int code)
{
    if (formula->add_hyglif(cursor, make_hyglif(static_cast<std::uint8_t>(code))))
        ++cursor;
}

// Even plain glyphs overwrite last_structure_code, so the field always holds the code of the
// latest button.
void Tformula_editor::insert_hyglif_btnsel(int code)
{
    last_structure_code = code;
    insert_hyglif(code);
}

// The cursor does not move and the result of add_hyglif is dropped, so callers check room_for
// first.
void Tformula_editor::insert_cntrlfn_at(int code, int index)
{
    formula->add_hyglif(index, make_structural_hyglif(static_cast<std::uint8_t>(code)));
}

// Error code 203 covers both the insertion and the redraw. after_button also re-enables or
// disables the jump and push-back buttons for the new cursor.
void Tformula_editor::normal_char(int code)
{
    guarded(203, QStringLiteral("Error occured entering new character routine"), [&] {
        insert_hyglif_btnsel(code);
        after_button();
    });
}

// Says whether an infix operator may follow the glyph at index. It may not follow another operator
// (plus through fraction), a prefix function, int, "(", "=", the opening marker of a part, or the
// end of a log's part.
bool Tformula_editor::can_prec_4_rule_op(int index) const
{
    const int c = code_at(index);
    if (c >= glyph::plus && c <= glyph::fraction)
        return false;
    if ((c >= glyph::ln && c <= glyph::tan) || (c >= glyph::sinh && c <= glyph::artanh) || c == glyph::int_part)
        return false;
    if (c == glyph::open_bracket || c == glyph::equals || c == glyph::part_open)
        return false;
    if (c == glyph::part_close && code_at(at(index).owner) == glyph::log)
        return false;
    return true;
}

// plus, times and equals share this guard and differ only in their error codes (205, 227 and 226).
void Tformula_editor::plusClick()
{
    if (can_prec_4_rule_op(cursor - 1))
        normal_char(glyph::plus);
    else
        report_formula_error(205, "-", not_valid_here.toStdString());
}

void Tformula_editor::timesClick()
{
    if (can_prec_4_rule_op(cursor - 1))
        normal_char(glyph::times);
    else
        report_formula_error(227, "-", not_valid_here.toStdString());
}

void Tformula_editor::equalsClick()
{
    if (can_prec_4_rule_op(cursor - 1))
        normal_char(glyph::equals);
    else
        report_formula_error(226, "-", not_valid_here.toStdString());
}

// Minus is not guarded, so it may start the formula or follow another operator.
void Tformula_editor::minusClick() { normal_char(glyph::minus); }

// [s .. cursor - 1] code [ ]: the operand before the cursor becomes the first
// part, the cursor goes into the empty second part. False when no operand
// precedes the cursor; nothing is inserted then.
bool Tformula_editor::insert_infix(int code)
{
    // For a fraction, when the search stops on a power glyph, the operand before that glyph is
    // taken in as well. For nCr and nPr, a part preceded by a prefix-function glyph takes that
    // glyph in too. When that glyph is a power, the operand before it is taken instead.
    int s = operand_start(cursor - 1);
    if (code == glyph::fraction) {
        if (s >= 0 && code_at(s) == glyph::power)
            s = operand_start(s - 1);
    } else if (s >= 1 && code_at(s) == glyph::part_open && Tformula::is_prefix_function(code_at(s - 1))) {
        s = code_at(s - 1) == glyph::power ? operand_start(s - 2) : s - 1;
    }
    if (s < 0)
        return false;
    // Running out of room returns true with nothing inserted, so callers raise no error for it.
    if (!formula->room_for(5))
        return true;
    const int c = cursor;
    // Worked example with the operand at s = 0 and c = 1. Inserting at s shifts the operand one
    // place, so the close goes at c + 1. The result is open 0, operand 1, close 2, structure 3,
    // open 4, close 5, and the cursor ends at 5, inside the empty second part.
    insert_cntrlfn_at(glyph::part_open, s);
    insert_cntrlfn_at(glyph::part_close, c + 1);
    insert_cntrlfn_at(code, c + 2);
    insert_cntrlfn_at(glyph::part_open, c + 3);
    insert_cntrlfn_at(glyph::part_close, c + 4);
    // Linking comes after all five inserts, because each insert moves every index after it.
    link_part(s, c + 1, c + 2, 1);
    link_part(c + 3, c + 4, c + 2, 2);
    // The structure glyph's part field holds its number of parts, as insert_prefix also records.
    at(c + 2).part = 2;
    cursor = c + 4;
    return true;
}

// code followed by parts empty parts at the cursor; the cursor goes into the
// first part.
void Tformula_editor::insert_prefix(int code, int parts)
{
    // Nothing happens without room for the glyph plus two markers per part. Each pair goes after
    // the previous one, so linking inside the loop sees final positions.
    if (!formula->room_for(1 + 2 * parts))
        return;
    const int c = cursor;
    insert_cntrlfn_at(code, c);
    for (int p = 0; p < parts; ++p) {
        insert_cntrlfn_at(glyph::part_open, c + 1 + 2 * p);
        insert_cntrlfn_at(glyph::part_close, c + 2 + 2 * p);
        link_part(c + 1 + 2 * p, c + 2 + 2 * p, c, p + 1);
    }
    at(c).part = static_cast<std::uint8_t>(parts);
    // Worked example for a root at c: root c, (c+1, c+2) first part, (c+3, c+4) second part. c + 2
    // puts the cursor between the first part's markers.
    cursor = c + 2;
}

void Tformula_editor::divideClick()
{
    if (!can_prec_4_rule_op(cursor - 1)) {
        report_formula_error(207, "-", not_valid_here.toStdString());
        return;
    }
    guarded(208, QStringLiteral("Error occured in entering division"), [&] {
        last_structure_code = glyph::fraction;
        // A missing operand is reported under the same code, 208, as the guarded error.
        if (!insert_infix(glyph::fraction)) {
            report_formula_error(208, "-", "Error occured in entering division");
            return;
        }
        after_button();
    });
}

void Tformula_editor::powerClick()
{
    // A power is refused directly after the end of a fraction, nCr, nPr or root part, and after +,
    // - or ×.
    const Thyglif& b = at(cursor - 1);
    if (b.code == glyph::part_close) {
        const int owner = code_at(b.owner);
        if (is_infix_code(owner) || owner == glyph::root) {
            report_formula_error(209, "-", "You need to use brackets to use a power here");
            return;
        }
    }
    if (b.code == glyph::plus || b.code == glyph::minus || b.code == glyph::times) {
        report_formula_error(210, "-", "You cannot place a power here");
        return;
    }
    guarded(211, QStringLiteral("Error occured entering a power"), [&] {
        last_structure_code = glyph::power;
        insert_prefix(glyph::power, 1);
        after_button();
    });
}

void Tformula_editor::rootClick()
{
    guarded(212, QStringLiteral("Error occured entering a root"), [&] {
        last_structure_code = glyph::root;
        // A root has two parts; log, modulus and power have one.
        insert_prefix(glyph::root, 2);
        after_button();
    });
}

void Tformula_editor::logClick()
{
    guarded(213, QStringLiteral("Error occured entering a log"), [&] {
        last_structure_code = glyph::log;
        insert_prefix(glyph::log, 1);
        after_button();
    });
}

void Tformula_editor::modulusClick()
{
    guarded(214, QStringLiteral("Error occured entering modulus"), [&] {
        last_structure_code = glyph::modulus;
        insert_prefix(glyph::modulus, 1);
        after_button();
    });
}

void Tformula_editor::insert_combinatoric()
{
    // Any stored code other than nPr gives nCr. A false result from insert_infix (no operand)
    // inserts nothing and shows no message here.
    insert_infix(last_structure_code == glyph::npr ? glyph::npr : glyph::ncr);
    after_button();
}

void Tformula_editor::ncrClick()
{
    last_structure_code = glyph::ncr;
    insert_combinatoric();
}

void Tformula_editor::nprClick()
{
    last_structure_code = glyph::npr;
    insert_combinatoric();
}

void Tformula_editor::insert_iterated()
{
    // Any stored code other than product gives a sum with two parts.
    insert_prefix(last_structure_code == glyph::product ? glyph::product : glyph::sum, 2);
    after_button();
}

void Tformula_editor::sigmaClick()
{
    last_structure_code = glyph::sum;
    insert_iterated();
}

void Tformula_editor::cappieClick()
{
    last_structure_code = glyph::product;
    insert_iterated();
}

void Tformula_editor::openbracketClick()
{
    guarded(219, QStringLiteral("Error occured entering open bracket"), [&] {
        last_structure_code = glyph::open_bracket;
        auto g = make_hyglif(glyph::open_bracket);
        // A new "(" starts unpaired; closebracketClick pairs it, and delClick refuses to remove it
        // while it is paired.
        g->partner = -1;
        if (formula->add_hyglif(cursor, std::move(g)))
            ++cursor;
        after_button();
    });
}

void Tformula_editor::closebracketClick()
{
    guarded(220, QStringLiteral("Error occured entering close bracket"), [&] {
        last_structure_code = glyph::close_bracket;
        // The innermost unmatched "(" that the new ")" can pair with without
        // crossing another pair: closed brackets and whole parts before the
        // cursor are passed over; the start of the part the cursor is in, or
        // a linked "(" whose ")" lies behind the cursor, ends the search.
        int open = cursor - 1;
        while (open >= 0) {
            const int code = code_at(open);
            const int partner = at(open).partner;
            if (code == glyph::open_bracket && partner == -1)
                break;
            if (code == glyph::part_open || (code == glyph::open_bracket && partner >= cursor)) {
                open = -1;
                break;
            }
            // Worked example: "( ( 1 ) |" with cursor 4. At 3, the ")" paired with 1 makes open 1,
            // and the decrement gives 0. That "(" is unpaired, so the new ")" pairs with it.
            if ((code == glyph::part_close || code == glyph::close_bracket) && partner >= 0 && partner < open)
                open = partner;
            --open;
        }
        if (open < 0) {
            report_formula_error(232,
                                 "You cannot enter a close bracket before you enter an open bracket as this "
                                 "causes formatting problems",
                                 "no open bracket");
            return;
        }
        // The new ")" sits at cursor until the increment, so at(cursor) addresses it. Pairing
        // happens only if the insertion succeeded.
        if (!formula->add_hyglif(cursor, make_hyglif(glyph::close_bracket)))
            return;
        at(cursor).partner = open;
        at(open).partner = cursor;
        ++cursor;
        after_button();
    });
}

void Tformula_editor::other_var(int key, bool shifted, bool symbol)
{
    if (key < 'A' || key > 'Z' || !variables)
        return;
    // The name is the lower-case letter unless shifted; symbol selects the Greek set. A variable
    // matches only on both name and Greek flag.
    const std::string name(1, static_cast<char>(shifted ? key : key - 'A' + 'a'));
    for (int k = 0; k < variables->count(); ++k) {
        const Tvariable& v = (*variables)[k];
        if (v.greek == symbol && v.name == name) {
            // A known variable past max_glyph_variable inserts nothing.
            if (k <= glyph::max_glyph_variable)
                normal_char(glyph::of_variable(k));
            return;
        }
    }
    const int n = variables->count();
    if (n >= max_variables) {
        report_formula_error(202, "No more than 121 variables can be used in all, the seven built-in ones included",
                             "Too many variables");
        return;
    }
    // Each new variable lies 20 pixels below the previous one; for example n = 18 gives 116. The
    // value is kept 40 pixels above the bottom of the main window's client area.
    int top = 56 + 20 * (n - 15);
    if (main_window)
        top = std::min(top, main_window->client_height() - 40);
    // When a creation callback is set, it places the variable at x 150. Otherwise the variable is
    // made directly with value 1 and the dummy kind.
    if (create_dummy_variable) {
        create_dummy_variable(*variables, name, symbol, 150, top);
    } else {
        Tvariable& v = Tvariable::Create(*variables, name, symbol, 1.0L);
        v.kind = variable_kind::dummy;
    }
    // The new variable takes index n, the count before creation.
    normal_char(glyph::of_variable(n));
}
