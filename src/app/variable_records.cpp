/*
 * Writes and reads the variables section: a count line, then one Tbox_var record per variable.
 * Reading builds every record before it touches the collection. The stored selected variable is
 * checked against the variable count.
 */
#include "app/variable_records.h"

#include "app/box_var.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"

#include <memory>
#include <vector>

void save_variables(TextWriter& file, const Tvariables& variables)
{
    file.write_int(variables.count());
    file.end_line();
    for (int k = 0; k < variables.count(); ++k) {
        const auto* variable = dynamic_cast<const Tbox_var*>(&variables[k]);
        if (!variable)
            throw EError("Variable without its record");
        variable->save(file);
    }
}

void load_variables(TextReader& file, TForm2& form, Tvariables& variables, std::int32_t& next_tag)
{
    const int count = file.read_int_line();
    if (count < builtin_variable_count || count > max_variable_count)
        throw EInOutError("Damaged variables section");
    // All records are read into this list first. A throw from any load leaves variables as it was,
    // and only after the last record is read are the old items replaced.
    std::vector<std::unique_ptr<Tbox_var>> read;
    read.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        read.push_back(Tbox_var::load(file, form, next_tag, k < builtin_variable_count));
    variables.clear();
    for (auto& variable : read)
        variables.add(std::move(variable));
}

std::int32_t read_selected_var(TextReader& file, int variable_count)
{
    const int k = file.read_int_line();
    // Only -1 or a dummy index below variable_count passes.
    if (k != -1 && (k < variable_index::first_dummy || k >= variable_count))
        throw EInOutError("Damaged selected variable");
    return k;
}
