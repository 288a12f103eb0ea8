#pragma once

#include "mathlib/extended.h"

#include <memory>
#include <string>
#include <vector>

// A value as a real or (never set by the program) as a fraction.
class Tnumber {
public:
    Tnumber() = default;
    explicit Tnumber(extended value) { set_value(value); }

    void set_value(extended value)
    {
        real_value = value;
        is_real = 1;
    }
    extended get_value() const
    {
        return is_real ? real_value : static_cast<extended>(numerator) / denominator;
    }

    unsigned char is_real = 1;
    int numerator = 0;
    int denominator = 1;
    extended real_value = 0;
};

class Tvariables;

// Kind bits of a variable.
namespace variable_kind {
constexpr int x = 1;
constexpr int y = 2;
constexpr int R = 4;
constexpr int theta = 8;
constexpr int t = 16;
constexpr int dummy = 64;
constexpr int dy_dx = 128;
constexpr int d2y_dx2 = 256;
} // namespace variable_kind

// An item of the variables collection; variable k is glyph code 80 + k.
class Tvariable {
public:
    static constexpr std::size_t max_name_length = 8;

    // A new variable appended to the collection, which owns it.
    static Tvariable& Create(Tvariables& collection, const std::string& name, bool greek, extended value);

    Tvariable(const std::string& name, bool greek, extended value);
    virtual ~Tvariable() = default;
    Tvariable(const Tvariable&) = delete;
    Tvariable& operator=(const Tvariable&) = delete;

    virtual void set_value(extended value) { number.set_value(value); }
    extended get_value() const { return number.get_value(); }

    // Sets the name, cut to its first eight characters.
    void set_name(const std::string& text);

    Tnumber number;
    std::string name;
    bool greek = false;       // the name is shown in the symbol font
    int kind = variable_kind::dummy;
    bool allowed = true;      // a new formula may use it
    bool in_error = false;    // set by the dummy-variable solver
};

// The shared variables collection: it owns its items and keeps their order,
// which fixes the glyph code of every variable.
class Tvariables {
public:
    int count() const { return static_cast<int>(items_.size()); }
    Tvariable& operator[](int k) { return *items_[static_cast<std::size_t>(k)]; }
    const Tvariable& operator[](int k) const { return *items_[static_cast<std::size_t>(k)]; }
    bool valid_index(int k) const { return k >= 0 && k < count(); }

    // Appends a variable and returns it.
    Tvariable& add(std::unique_ptr<Tvariable> variable);
    // The index of the first variable with the name, -1 for none.
    int index_of(const std::string& name) const;
    void clear() { items_.clear(); }
    // Exchanges the variables of the two collections.
    void swap(Tvariables& other) { items_.swap(other.items_); }

private:
    std::vector<std::unique_ptr<Tvariable>> items_;
};

// Indices of the built-in variables; the dummy variables follow from 7.
namespace variable_index {
constexpr int x = 0;
constexpr int y = 1;
constexpr int R = 2;
constexpr int theta = 3;
constexpr int t = 4;
constexpr int dy_dx = 5;
constexpr int d2y_dx2 = 6;
constexpr int first_dummy = 7;
} // namespace variable_index

// The variables every document starts with, in collection order.
struct Tstandard_variable {
    const char* name;
    bool greek;
    int kind;
    extended range_low;   // built-in variables: the range; their value starts at range_low
    extended range_high;
    extended value;
};

inline constexpr int builtin_variable_count = 7;
inline constexpr int standard_variable_count = 15;
extern const Tstandard_variable standard_variables[standard_variable_count];

// Appends the seven built-in variables and the dummy variables a, b, c, d, i,
// k, r, n (value 1.0) as plain variables.
void add_standard_variables(Tvariables& collection);
