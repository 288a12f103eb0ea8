/*
 * Builds, saves and reads the variables of the main window's collection. Create makes a dummy
 * variable with a value box tagged from the main window's counter, and CreateBuiltin makes a
 * boxless one with a range; both fill the variable before the collection takes ownership.
 * mark_error, take_back_value and recorded_value share in_error and value_before_error, so a
 * failing assignment keeps the last sound value and a saved record holds that value. save writes
 * the fields in the same order that load reads them back.
 */
#include "app/box_var.h"

#include "app/main_window.h"
#include "mathlib/text_values.h"

Tbox_var::Tbox_var(const std::string& name_, bool greek_, extended value) : Tvariable(name_, greek_, value) {}

Tbox_var::~Tbox_var() = default;

Tbox_var& Tbox_var::Create(Tvariables& collection, const std::string& name, bool greek, int kind, extended value,
                           int left, int top, TForm2& form)
{
    // The variable is filled in first; add then takes ownership, and the reference returned points
    // at the object now held by the collection.
    auto v = std::make_unique<Tbox_var>(name, greek, value);
    v->kind = kind;
    v->step = 1.0L;
    v->factor = 2.0L;
    v->form = &form;
    v->box = std::make_unique<Tbox>(left, top, 2, 2);
    // Post-increment: with next_tag at 5 this box gets tag 5 and the next box gets 6.
    v->box->tag = form.next_tag++;
    return static_cast<Tbox_var&>(collection.add(std::move(v)));
}

Tbox_var& Tbox_var::CreateBuiltin(Tvariables& collection, const std::string& name, bool greek, int kind,
                                  extended range_low, extended range_high)
{
    // The value starts at the low end, so a range 0 .. 10 gives value 0.
    auto v = std::make_unique<Tbox_var>(name, greek, range_low);
    v->kind = kind;
    v->range_low = range_low;
    v->range_high = range_high;
    return static_cast<Tbox_var&>(collection.add(std::move(v)));
}

void Tbox_var::mark_error()
{
    // Only the first failure records a value. A second mark_error while in error keeps the value
    // from before the first failure.
    if (!in_error)
        value_before_error = get_value();
    in_error = true;
}

void Tbox_var::take_back_value()
{
    // A sound variable has nothing to restore, so it keeps its current value.
    if (!in_error)
        return;
    in_error = false;
    set_value(value_before_error);
}

extended Tbox_var::recorded_value() const
{
    return in_error ? value_before_error : get_value();
}

// ---- variable record ------------------------------------------------------------

namespace {

void write_int_line(TextWriter& file, int v)
{
    file.write_int(v);
    file.end_line();
}

} // namespace

void Tbox_var::save(TextWriter& file) const
{
    // Never the failure's marker: solving after the read marks the variable
    // again, and taking the value back then gives this one.
    file.write_real(recorded_value());
    file.end_line();
    file.write_line(name);
    file.write_bool(greek);
    file.end_line();
    write_int_line(file, kind);
    file.write_bool(allowed);
    file.end_line();
    file.write_real(step);
    file.write_real(factor);
    file.end_line();
    file.write_bool(spare_flag);
    file.end_line();
    file.write_real(range_low);
    file.write_real(range_high);
    file.end_line();
    // The 1 or 0 line tells load whether a box record follows.
    write_int_line(file, box ? 1 : 0);
    if (box)
        box->save(file);
}

std::unique_ptr<Tbox_var> Tbox_var::load(TextReader& file, TForm2& form, std::int32_t& next_tag, bool builtin)
{
    // The name and value are placeholders; the record's first lines replace them.
    auto v = std::make_unique<Tbox_var>("?", false, 0);
    v->form = &form;
    // A dummy variable gets a default box and uses up a tag. A box record read below replaces that
    // box.
    if (!builtin) {
        v->box = std::make_unique<Tbox>(0, 0, 2, 2);
        v->box->tag = next_tag++;
    }

    v->set_value(file.read_real_line());
    v->set_name(file.read_line());
    v->greek = file.read_flag_line();
    v->kind = file.read_int_line();
    v->allowed = file.read_flag_line();
    v->step = file.read_real();
    v->factor = file.read_real();
    // Step and factor share one line, so skip_line moves past its end before the next flag line.
    file.skip_line();
    v->spare_flag = file.read_flag_line();
    v->range_low = file.read_real();
    v->range_high = file.read_real();
    // The two range ends also share a line.
    file.skip_line();
    if (file.read_int_line() == 1)
        v->box = std::make_unique<Tbox>(Tbox::load(file));
    return v;
}
