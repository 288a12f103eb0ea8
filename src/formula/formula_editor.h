#pragma once

#include <QString>

#include <functional>
#include <string>

class Tform1;
class Tformula;
class Thyglif;
class Tvariable;
class Tvariables;

// Which equation the entry window is taking: it decides which parametric
// halves Enter accepts.
enum class Tentry_purpose {
    new_equation,      // a new equation, which may also be the x half of a pair
    second_parametric, // the y half of a parametric pair
    edit,              // an equation being edited
};

// The editing commands of the formula entry window over a bound formula: a
// cursor (a glyph index 0 .. glyph count; the next glyph goes in at the
// cursor), inserting plain glyphs and whole structures, deleting with regard
// to structures, cursor moves, and the classification of the equation kind.
// Every command ends with after_button, the window's redraw; without a window
// it does nothing, so formulas can be built without one.
class Tformula_editor {
public:
    Tformula_editor() = default;
    virtual ~Tformula_editor() = default;
    Tformula_editor(const Tformula_editor&) = delete;
    Tformula_editor& operator=(const Tformula_editor&) = delete;

    // Binds the editor to a formula and puts the cursor after its last glyph.
    void bind_formula(Tform1* main_window, Tformula* formula);

    Tform1* main_window = nullptr;
    Tformula* formula = nullptr;
    Tvariables* variables = nullptr;  // the formula's collection
    int cursor = 0;
    int last_structure_code = 0;      // tells the shared routines nCr from nPr, sum from product
    bool entry_error = false;         // set by form_error while Enter runs
    Tentry_purpose entry_purpose = Tentry_purpose::new_equation;

    // Makes a new dummy variable for other_var: name, symbol-font flag and the
    // place of its value box on the main window. The main window sets it to
    // build its own variables (with their boxes and z-order numbers); unset, a
    // plain dummy variable of value 1 is appended to the collection.
    std::function<Tvariable&(Tvariables&, const std::string& name, bool greek, int left, int top)>
        create_dummy_variable;

    // Most variables the collection may hold; other_var adds no more.
    static constexpr int max_variables = 121;

    // The redraw after every edit.
    virtual void after_button() {}

    // Inserting.
    void normal_char(int code);
    void insert_hyglif_btnsel(int code);
    void insert_hyglif(int code);
    void insert_cntrlfn_at(int code, int index);
    bool can_prec_4_rule_op(int index) const;
    void plusClick();
    void timesClick();
    void equalsClick();
    void minusClick();
    void divideClick();
    void powerClick();
    void rootClick();
    void logClick();
    void modulusClick();
    void ncrClick();
    void nprClick();
    void sigmaClick();
    void cappieClick();
    void openbracketClick();
    void closebracketClick();
    // The letter key (virtual key 'A' .. 'Z'): the variable of that name with
    // that symbol-font flag, made when there is none.
    void other_var(int key, bool shifted, bool symbol);

    // Deleting and the cursor.
    void backwardClick();
    void forwardsClick();
    void new_cursor_pos(bool backward);
    void delClick();
    void ACClick();
    void jumpClick();
    void back55Click();
    // Whether "Jump over" and "Push back" can act now.
    bool can_jump_over() const;
    bool can_push_back() const;
    // Whether the cursor may not rest at position.
    bool forbidden_cursor_position(int position) const;

    // Enter's classification of the equation kind: every failed test calls
    // form_error and the tests go on. Returns the kind found (0 when none).
    int classify_equation();
    // The plain error dialog of a classification failure; sets entry_error.
    void form_error(const QString& message);

protected:
    // Clears the picture of the formula after a deletion (the formula's box
    // widened by the given amounts) and after All clear.
    virtual void erase_formula(int /*extra_width*/, int /*extra_height*/) {}
    virtual void erase_all() {}

private:
    Thyglif& at(int index);
    const Thyglif& at(int index) const;
    int code_at(int index) const;
    void link_part(int open, int close, int owner, int part);
    int operand_start(int index) const;
    bool insert_infix(int code);
    void insert_prefix(int code, int parts);
    void insert_combinatoric();
    void insert_iterated();
    void remove_at(int index);
    // The first part open to which push back would move the first part of the
    // fraction, nCr or nPr around the cursor, and that part's open glyph; -1
    // when none.
    int push_back_target(int& first_open, int& part_close) const;
};
