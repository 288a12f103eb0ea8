#include "app/box_var.h"

#include "app/main_window.h"

Tbox_var::Tbox_var(const std::string& name_, bool greek_, extended value) : Tvariable(name_, greek_, value) {}

Tbox_var::~Tbox_var() = default;

Tbox_var& Tbox_var::Create(Tvariables& collection, const std::string& name, bool greek, int kind, extended value,
                           int left, int top, TForm2& form)
{
    auto v = std::make_unique<Tbox_var>(name, greek, value);
    v->kind = kind;
    v->step = 1.0L;
    v->factor = 2.0L;
    v->form = &form;
    v->box = std::make_unique<Tbox>(left, top, 2, 2);
    v->box->tag = form.next_tag++;
    return static_cast<Tbox_var&>(collection.add(std::move(v)));
}

Tbox_var& Tbox_var::CreateBuiltin(Tvariables& collection, const std::string& name, bool greek, int kind,
                                  extended range_low, extended range_high)
{
    auto v = std::make_unique<Tbox_var>(name, greek, range_low);
    v->kind = kind;
    v->range_low = range_low;
    v->range_high = range_high;
    return static_cast<Tbox_var&>(collection.add(std::move(v)));
}
