#pragma once

#include "formula/evaluation_settings.h"
#include "formula/glyph_codes.h"
#include "formula/hyglif.h"
#include "formula/value_pool.h"
#include "formula/variables.h"
#include "mathlib/extended.h"
#include "platform/canvas.h"
#include "plotwindow/lines.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

class TextReader;
class TextWriter;
class Tform1;
class Tpapercanvas;

// Formula kinds.
namespace formula_kind {
constexpr int none = 0;
constexpr int x_of_y = 1;
constexpr int y_of_x = 2;
constexpr int polar_R = 3;
constexpr int polar_theta = 4;
constexpr int parametric_x = 5;
constexpr int parametric_y = 6;
constexpr int implicit = 7;
constexpr int first_order_de = 8;
constexpr int second_order_de = 9;
constexpr int assignment = 10;
} // namespace formula_kind

// Flags of Tformula::find_hyglif.
namespace find_flag {
constexpr int backward = 1;
constexpr int number = 2;
constexpr int variable = 4;
constexpr int function = 8;
constexpr int opening = 16;
constexpr int closing = 32;
constexpr int jump_pairs = 64;
constexpr int part_open = 128;
constexpr int part_close = 256;
constexpr int constant = 512;
constexpr int minus = 1024;
} // namespace find_flag

// A formula as typed: a list of glyphs, with its compiled program.
class Tformula {
public:
    static constexpr int capacity = 201;      // room in the glyph list
    static constexpr int insert_limit = 190;  // a list holding more refuses insertions

    // An empty formula. Its label box takes the z-order number *next_tag,
    // which then goes up by one (the main window's counter); evaluation
    // reads settings (defaults when null).
    Tformula(int left, int top, int base_size, Tform1* display_form, Tform1* main_form,
             Tvariables* variables, const Tevaluation_settings* settings = nullptr, int* next_tag = nullptr);
    virtual ~Tformula();
    Tformula(const Tformula&) = delete;
    Tformula& operator=(const Tformula&) = delete;

    // The glyph at index, or the sentinel for an index outside the list.
    Thyglif& hyglif_at(int index);
    const Thyglif& hyglif_at(int index) const;

    // Inserts a glyph at index 0 .. hyglif_count (any other index does
    // nothing). A list of more than 190 glyphs refuses it with information
    // box 200. Links at or beyond the index move up. True when inserted.
    virtual bool add_hyglif(int index, std::unique_ptr<Thyglif> glyph);
    // Removes the glyph at index and hands it back (empty outside the list).
    // Links beyond the index move down.
    virtual std::unique_ptr<Thyglif> remove_hyglif(int index);
    // Whether count more glyphs can all go in. A command that inserts a
    // structure asks first, so that a structure goes in whole or not at all;
    // when they do not fit information box 200 is shown once.
    bool room_for(int count);
    // Whether count more glyphs fit, without a message.
    bool fits(int count) const { return hyglif_count + count <= insert_limit + 1; }
    // Frees every glyph.
    void clear_hyglifs();

    bool uses_variable(int k) const;
    bool uses_variable_right(int k) const;
    bool depends_on_variable(int k) const;
    bool is_assignment_of(int k) const;
    bool is_relation_of(int k) const;
    static bool is_prefix_function(int code);

    // Directional search from index by the flags of find_flag; -1 for none.
    int find_hyglif(int index, int flags) const;

    const Tevaluation_settings& evaluation_settings() const { return *settings; }

    // Compiles the glyph list into the instruction list over the value pool.
    // err 0 on success, 1 after a failure reported in an information box.
    void compile(int& err);
    // Whether the last compile succeeded with a program that can run: it has
    // instructions and every operand names an entry of the pool.
    bool can_evaluate() const { return compiled_; }
    // The operation of the last instruction, 0 when there is none (or when
    // the last slot is the second slot of a sum or product).
    int last_operation() const;

    // Variable k's entry of the value pool (constant_count + k). Setting a
    // variable the formula was not compiled with is ignored; reading one
    // gives 0.
    void set_variable(int k, extended value)
    {
        if (k >= 0 && k < variable_count)
            values[constant_count + k] = value;
    }
    extended variable_value(int k) const
    {
        return k >= 0 && k < variable_count ? values[constant_count + k] : 0;
    }

    // Total loop passes allowed to the sums and products of one evaluation.
    static constexpr long max_loop_passes = 1000000;

    // Every evaluation below fails at once (err 1) past the deadline of the
    // wait's running scope.
    // Runs the program with its last instruction as "=": a variable on the
    // left (not for kind 7) receives the right side's value, otherwise
    // residual is set. err 1 after any failure.
    void evaluate(int& err);
    // Runs the program with every relation giving 1 or 0; true when the
    // final value is not 0.
    bool evaluate_relation(int& err);
    // As evaluate, then the residual (left side minus right side).
    extended evaluate_residual(int& err);
    // Runs the instructions; the last instruction's result, 0 after an error.
    extended run_program(int& err);
    // Whether the program compares variable k, alone on the left, with a
    // side that does not change with k: its last instruction is k's entry
    // < > <= or >= a right side, and no other instruction reads or writes
    // k's entry (sums' control variables and summands included).
    bool compares_variable_alone(int k) const;
    // For such a program: runs it as evaluate_relation does (one evaluation
    // for the wait) and gives the right side of the last comparison; 0 with
    // err 1 after a failure.
    extended evaluate_compared_side(int& err);
    // Whether the last comparison holds for the value v on its left and
    // side on its right, as the program makes it.
    bool compared_side_holds(extended v, extended side) const;
    // While on, a sine or cosine in radians whose argument has the bits it
    // had at an earlier run of the same instruction gives the value it gave
    // then, bit for bit. For a scan of a lattice, which meets the value of
    // each column and of each row many times. Off after every compile.
    void remember_circular_values(bool on);

    // Typesetting (typeset.cpp). Lays out every glyph from (left, top).
    void layout();
    // Draws every glyph with a clear brush; the brush style is restored.
    void draw(Tpapercanvas& surface);
    // Bounding box of glyphs first .. last; a laid-out structure counts as its box.
    void range_extent(int first, int last, int& left, int& top, int& height, int& width) const;
    // The box: the extent of every glyph, 2 pixels wider on each side; active.
    void update_box();
    bool box_contains(int x, int y) const { return box.contains(x, y); }
    void shift_range(int dx, int dy, int first, int last);
    int move_range_top(int y, int first, int last);
    int move_range_left(int x, int first, int last);
    // The glyph that closes the group around position i; -1 when none does.
    int matching_close(int i) const;
    int centre_offset(int y, int a, int b) const;

    // Records (formula_records.cpp). The short record: kind, glyph count,
    // glyphs, base size, font, "top left", sentinel glyph, label box. The
    // full record adds the relation, the shown flag and the view password
    // line (the protected form; empty for none).
    void save(TextWriter& file) const;
    void saveb(TextWriter& file) const;
    // Reads a short record into this formula, which changes only once the
    // whole record has been read: its kind, glyphs, base size, font,
    // position and box come from the file; relation 0, shown; the main and
    // display window are set. The sentinel is read and checked but kept, and
    // the variables collection is left as it is. A glyph count above 201
    // fails with ERangeError, any other damage with EInOutError.
    void load(TextReader& file, Tform1* main_form, Tform1* display_form);
    // A new formula from a short record (load) or a full record (loadb),
    // evaluating with settings, without a variables collection. A plain view
    // password line of an earlier version is turned into its protected form.
    static std::unique_ptr<Tformula> load(TextReader& file, Tform1* main_form, Tform1* display_form,
                                          const Tevaluation_settings* settings);
    static std::unique_ptr<Tformula> loadb(TextReader& file, Tform1* main_form, Tform1* display_form,
                                           const Tevaluation_settings* settings);

    std::uint8_t formula_kind = formula_kind::none;
    int colour = 0;
    std::array<std::unique_ptr<Thyglif>, capacity> hyglifs;
    int hyglif_count = 0;
    int base_size = 0;
    platform::Font font;       // "times new roman", character height base_size
    Tvariables* variables = nullptr;
    Tform1* display_form = nullptr;
    Tform1* main_form = nullptr;
    const Tevaluation_settings* settings = nullptr;
    int top = 0;
    int left = 0;
    Tbox box;                  // the label box on the paper
    // Compiled program (see compiler.cpp and evaluator.cpp).
    std::vector<int> tokens;   // compiler work list: codes below 256, 256 + p the value at pool index p
    int token_count = 0;
    int program_end = 0;       // one past the last instruction
    int constant_count = 0;
    int variable_count = 0;
    Tvalue_pool values;
    std::vector<int> ops;      // indexed by instruction number, from constant_count + variable_count
    std::vector<int> left_args;
    std::vector<int> right_args;

    extended residual = 0;
    bool relation_mode = false;
    int relation = 0;          // 0 for "=", else the glyph code 50 .. 53
    bool shown = true;         // false while hidden behind the view password
    std::string password;      // view password, protected form (formula_records.h); empty for none

    // Returned for any index outside the list: code 255, every position, size
    // and box field -7, after_index, partner and owner 255.
    Thyglif sentinel;

private:
    friend class Tcompiler;

    void clear_program();
    // Checks every operand of the compiled program against the pool.
    bool program_is_sound() const;

    bool compiled_ = false;
    // Second slots of sums and products, indexed like ops.
    std::vector<unsigned char> sum_tail_;

    // The program as the evaluator runs it, decoded once after a successful
    // compile: one step per instruction, its handler and its operands as
    // byte offsets from the zero slot (all checked against the pool). The
    // second slot of a sum or product holds the control variable (out), the
    // step to go on at after a pass (left) and the summand (right). A step of
    // a run of arithmetic also says how that run takes it (fast).
    struct Tstep {
        std::int16_t kind;
        std::uint16_t fast;
        std::int32_t out;
        std::int32_t left;
        std::int32_t right;
    };
    std::vector<Tstep> steps_;
    // The values remember_circular_values keeps: for each step, a few
    // arguments by their bits (placed by a hash of them) with their values.
    struct Tremembered {
        std::uint64_t mantissa = 0;
        std::uint16_t top = 0;
        bool used = false;
        extended value = 0;
    };
    static constexpr std::size_t remembered_per_step = 64;
    std::vector<Tremembered> remembered_;
    // The sine (or cosine) of argument at the step: remembered, or made and
    // remembered when it is finite.
    extended remembered_value(std::size_t step, const extended& argument, bool cosine);
    bool last_is_tail_ = false;       // the last slot is a sum's second slot
    bool last_left_is_variable_ = false;
    // The last upper limit a sum or product rounded, and its rounded value.
    struct {
        extended upper = std::numeric_limits<extended>::quiet_NaN();
        extended rounded = 0;
    } limit_seen_;
    // The same for the quick passes of a sum or product: the upper limit and
    // the latitude last seen (as bits), whether that limit is whole within
    // the latitude and its rounded value.
    struct {
        extended upper = std::numeric_limits<extended>::quiet_NaN();
        extended latitude = std::numeric_limits<extended>::quiet_NaN();
        double rounded = 0;
        bool fits = false;
    } quick_limit_;
    // A program of arithmetic and the last instruction as "=", as
    // straight_residual takes it: one step per instruction, each with the
    // handler of its operation, operand sources and window move (the last
    // instruction's handler says which side is the latest result), whether
    // its result goes to the pool and whether it is tested there (checked)
    // rather than through the residual. A last sum, difference or product
    // whose result is the left side of the last instruction makes one step
    // with it, out being the last instruction's and last_right its right
    // side. Empty for any other program.
    struct Tstraight_step {
        std::uint16_t handler;
        bool store;
        bool checked;
        std::int32_t out;
        std::int32_t left;
        std::int32_t right;
        std::int32_t last_right;
    };
    std::vector<Tstraight_step> straight_;
    void decode_program();
    void decode_runs();
    void decode_straight();
    extended straight_residual(int& err);
    extended general_residual(int& err);
    template <bool as_equation>
    extended run(int& err);
    bool quick_sum_then_last(int& err);

    int variables_count() const { return variables ? variables->count() : 0; }
    static bool is_linking(int code);
};
