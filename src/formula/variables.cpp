/*
 * Creates variables owned by a Tvariables collection, keeps their names within a fixed length,
 * finds them by name and appends the standard set in table order.
 */
#include "formula/variables.h"

Tvariable& Tvariable::Create(Tvariables& collection, const std::string& name, bool greek, extended value)
{
    return collection.add(std::make_unique<Tvariable>(name, greek, value));
}

Tvariable::Tvariable(const std::string& name, bool greek, extended value)
    : number(value), greek(greek)
{
    set_name(name);
}

void Tvariable::set_name(const std::string& text)
{
    // substr cuts at max_name_length bytes: "velocity1" becomes "velocity", and shorter names stay
    // whole.
    name = text.substr(0, max_name_length);
}

Tvariable& Tvariables::add(std::unique_ptr<Tvariable> variable)
{
    items_.push_back(std::move(variable));
    return *items_.back();
}

int Tvariables::index_of(const std::string& name) const
{
    // A linear scan from index 0; add accepts duplicate names, so the earliest one wins.
    for (int k = 0; k < count(); ++k)
        if (items_[static_cast<std::size_t>(k)]->name == name)
            return k;
    return -1;
}

// Rows are appended in the order listed, which fixes each variable's index; add_standard_variables
// uses only the name, greek, kind and value fields.
const Tstandard_variable standard_variables[standard_variable_count] = {
    {"x", false, variable_kind::x, -6, 6, -6},
    {"y", false, variable_kind::y, -4, 4, -4},
    {"R", false, variable_kind::R, 0, 0, 0},
    {"q", true, variable_kind::theta, 0, 2 * 3.14159265358979323846264338327950288L, 0},
    {"t", false, variable_kind::t, -10, 10, -10},
    {"dy/dx", false, variable_kind::dy_dx, 0, 0, 0},
    {"d2y/dx2", false, variable_kind::d2y_dx2, 0, 0, 0},
    {"a", false, variable_kind::dummy, 0, 0, 1},
    {"b", false, variable_kind::dummy, 0, 0, 1},
    {"c", false, variable_kind::dummy, 0, 0, 1},
    {"d", false, variable_kind::dummy, 0, 0, 1},
    {"i", false, variable_kind::dummy, 0, 0, 1},
    {"k", false, variable_kind::dummy, 0, 0, 1},
    {"r", false, variable_kind::dummy, 0, 0, 1},
    {"n", false, variable_kind::dummy, 0, 0, 1},
};

void add_standard_variables(Tvariables& collection)
{
    for (const Tstandard_variable& s : standard_variables) {
        Tvariable& v = Tvariable::Create(collection, s.name, s.greek, s.value);
        // kind is set after Create, which leaves the default dummy kind.
        v.kind = s.kind;
    }
}
