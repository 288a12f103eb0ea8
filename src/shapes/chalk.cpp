#include "shapes/chalk.h"

#include "app/main_window.h"
#include "mathlib/text_values.h"
#include "plotwindow/records.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace {

const char* const damaged = "Damaged chalk record";

Tchalk& add_as_own_group(Tcollection<Tchalk>& collection, std::unique_ptr<Tchalk> mark)
{
    mark->group = Tchalk::new_group(collection);
    return collection.add(std::move(mark));
}

} // namespace

Tchalk::Tchalk(TForm2& form_) : form(&form_) {}

Tchalk& Tchalk::Create(Tcollection<Tchalk>& collection, std::int32_t px, std::int32_t py,
                       const platform::Pen& pen_, TForm2& form_)
{
    auto mark = std::make_unique<Tchalk>(form_);
    mark->x = form_.getx(px);
    mark->y = form_.gety(py);
    mark->pen = pen_;
    return add_as_own_group(collection, std::move(mark));
}

std::int32_t Tchalk::new_group(const Tcollection<Tchalk>& collection)
{
    std::int32_t highest = -1;
    for (int i = 0; i < collection.count(); ++i)
        highest = std::max(highest, collection[i].group);
    if (highest < INT_MAX)
        return highest + 1;
    // Every number up to the largest is in use somewhere: take the lowest free one.
    std::vector<std::int32_t> used;
    used.reserve(static_cast<std::size_t>(collection.count()));
    for (int i = 0; i < collection.count(); ++i)
        used.push_back(collection[i].group);
    std::sort(used.begin(), used.end());
    std::int32_t candidate = 0;
    for (std::int32_t g : used) {
        if (g > candidate)
            break;
        if (g == candidate)
            ++candidate;
    }
    return candidate;
}

void Tchalk::add_pixel_point(std::int32_t px, std::int32_t py) { add_point(form->getx(px), form->gety(py)); }

void Tchalk::add_point(extended x_, extended y_) { bits.add(std::make_unique<Tchalk_bit>(x_, y_)); }

void Tchalk::save(TextWriter& file) const
{
    save_pen(file, pen);
    file.write_real(x);
    file.write_real(y);
    file.end_line();
    file.write_int(bits.count());
    file.end_line();
    for (int i = 0; i < bits.count(); ++i) {
        file.write_real(bits[i].x);
        file.write_real(bits[i].y);
        file.end_line();
    }
}

Tchalk& Tchalk::load(Tcollection<Tchalk>& collection, TForm2& form, TextReader& file)
{
    auto mark = std::make_unique<Tchalk>(form);
    file.expect_line(damaged);
    load_pen(file, mark->pen);
    file.expect_line(damaged);
    mark->x = file.read_real();
    mark->y = file.read_real();
    file.skip_line();
    file.expect_line(damaged);
    const int n = file.read_count_line(point_limit, damaged);
    for (int i = 0; i < n; ++i) {
        file.expect_line(damaged);
        const extended px = file.read_real();
        const extended py = file.read_real();
        file.skip_line();
        mark->add_point(px, py);
    }
    return add_as_own_group(collection, std::move(mark));
}
