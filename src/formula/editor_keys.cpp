// The entry window's keyboard map.
#include "formula/editor_window.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"

#include <QToolButton>

using namespace platform;

void Tedit_form::FormKeyDown(int& key, ShiftState shift)
{
    // The base handler runs first. key is copied so the guarded call works on the value as
    // pressed.
    Tform1::FormKeyDown(key, shift);
    if (!formula)
        return;
    const int k = key;
    guarded(222, QStringLiteral("Error occured pressing key"), [&] { key_action(k, shift); });
}

void Tedit_form::key_action(int key, ShiftState shift)
{
    using namespace variable_index;
    auto variable = [this](int k) { normal_char(glyph::of_variable(k)); };
    // Only Shift, Alt and Ctrl count, and each combination below is matched exactly; combinations
    // not listed, such as Ctrl+Alt, do nothing.
    const ShiftState mods = shift & (ssShift | ssAlt | ssCtrl);

    if (mods == 0) {
        if (key >= '0' && key <= '9') {
            // Digit glyph codes equal their values, as the digit buttons also assume.
            normal_char(key - '0');
            return;
        }
        switch (key) {
        case VK_BACK: delClick(); return;
        case VK_RETURN: enterClick(); return;
        case VK_LEFT: backwardClick(); return;
        case VK_RIGHT: forwardsClick(); return;
        // The eight dummy letters map in the same order as the dummy buttons in the window.
        case 'A': variable(first_dummy + 0); return;
        case 'B': variable(first_dummy + 1); return;
        case 'C': variable(first_dummy + 2); return;
        case 'D': variable(first_dummy + 3); return;
        case 'I': variable(first_dummy + 4); return;
        case 'K': variable(first_dummy + 5); return;
        case 'R': variable(first_dummy + 6); return;
        case 'N': variable(first_dummy + 7); return;
        case 'E': normal_char(glyph::e); return;
        case 'T': variable(variable_index::t); return;
        case 'X': variable(variable_index::x); return;
        case 'Y': variable(variable_index::y); return;
        case VK_OEM_PLUS: equalsClick(); return;
        case VK_OEM_MINUS: minusClick(); return;
        case VK_OEM_PERIOD: normal_char(glyph::decimal_point); return;
        case VK_OEM_2: divideClick(); return;
        // The push-back and jump keys act only while their buttons are enabled, which setback55
        // and setjumpover keep in step with the cursor.
        case VK_OEM_4:
            if (back55->isEnabled())
                back55Click();
            return;
        case VK_OEM_6:
            if (jump->isEnabled())
                jumpClick();
            return;
        // Any other key goes to other_var, which ignores everything but A to Z.
        default: other_var(key, false, false); return;
        }
    }
    if (mods == ssShift) {
        switch (key) {
        // Shifted digits give ), !, ^, * and ( as on a US layout.
        case '0': closebracketClick(); return;
        case '1': normal_char(glyph::factorial); return;
        case '6': powerClick(); return;
        case '8': timesClick(); return;
        case '9': openbracketClick(); return;
        case 'C': ncrClick(); return;
        case 'P': nprClick(); return;
        // Shift R is the polar radius here and never reaches other_var as a shifted letter.
        case 'R': variable(variable_index::R); return;
        case VK_OEM_PLUS: plusClick(); return;
        case VK_OEM_COMMA: normal_char(glyph::less); return;
        case VK_OEM_PERIOD: normal_char(glyph::greater); return;
        case VK_OEM_5: modulusClick(); return;
        default: other_var(key, true, false); return;
        }
    }
    if (mods == ssAlt) {
        switch (key) {
        case 'P': normal_char(glyph::pi); return;
        case 'Q': variable(variable_index::theta); return;
        default: other_var(key, false, true); return;
        }
    }
    if (mods == ssCtrl) {
        switch (key) {
        case 'G': logClick(); return;
        case 'L': normal_char(glyph::ln); return;
        case 'M': modulusClick(); return;
        case 'N': normal_char(glyph::int_part); return;
        case 'R': rootClick(); return;
        // 0, 1 and 2 pick sin, cos and tan from the set chosen by the hyp and inv toggles.
        case 'S': trig_function(0); return;
        case 'C': trig_function(1); return;
        case 'T': trig_function(2); return;
        case VK_BACK: ACClick(); return;
        case 'D': normal_char(glyph::dy_dx); return;
        case 'E': normal_char(glyph::d2y_dx2); return;
        case 'H': hypClick(); return;
        case 'I': invClick(); return;
        // Other Ctrl keys do nothing; they never create variables.
        default: return;
        }
    }
    if (mods == (ssAlt | ssShift)) {
        switch (key) {
        case 'P': cappieClick(); return;
        case 'S': sigmaClick(); return;
        // Alt Shift with other letters creates or inserts shifted Greek variables.
        default: other_var(key, true, true); return;
        }
    }
    if (mods == (ssCtrl | ssShift)) {
        switch (key) {
        case 'C': ncrClick(); return;
        case 'P': nprClick(); return;
        case VK_OEM_COMMA: normal_char(glyph::less_equal); return;
        case VK_OEM_PERIOD: normal_char(glyph::greater_equal); return;
        default: return;
        }
    }
}
