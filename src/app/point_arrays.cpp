/*
 * Implements the storage behind the growable arrays. The inline add in the header fills free
 * slots, and only a full array reaches add_growing and make_room, where Tdata applies the growth
 * rule and the typed class's resize_storage swaps in larger storage through regrow. Removal shifts
 * later slots down and clear only resets the count. Trealdata records are written as save_header's
 * two lines plus one real per line, and load reads them back in that order.
 */
#include "app/point_arrays.h"

#include "mathlib/error_unit.h"
#include "mathlib/errors.h"
#include "mathlib/text_values.h"
#include "platform/dialogs.h"

#include <algorithm>

namespace {

const char* const ceiling_message = "Array cannot be expanded any further";
const char* const ceiling_more_info = "The maximum size an array can have is 64000 elements. Try using a larger "
                                      "step length if you need a very long graph.";
const char* const growth_question = "Array full - Do you wish to expand and continue";

} // namespace

Tdata::Tdata(std::int32_t reserved3_, std::int32_t reserved4_, std::int32_t capacity_, std::int32_t increment_,
             bool auto_expand_)
    : reserved3(reserved3_), reserved4(reserved4_), size(0), capacity(std::max<std::int32_t>(capacity_, 0)),
      increment(std::max<std::int32_t>(increment_, 1)), auto_expand(auto_expand_)
{
}

Tdata::~Tdata() = default;

void Tdata::save_header(TextWriter& file) const
{
    file.write_int(reserved3);
    file.write_int(reserved4);
    file.write_int(size);
    file.write_int(capacity);
    file.write_int(increment);
    file.end_line();
    file.write_bool(auto_expand);
    file.end_line();
}

bool Tdata::make_room(bool& grown)
{
    grown = false;
    if (size < capacity)
        return true;
    // In 64 bits: capacity and increment may each be near the 32-bit limit.
    if (static_cast<std::int64_t>(capacity) + increment > max_capacity) {
        if (!ceiling_reported_) {
            ceiling_reported_ = true;
            information_box(121, ceiling_more_info, ceiling_message);
        }
        return false;
    }
    // With auto_expand set the question is never asked; any answer but Yes refuses the value and
    // leaves the array unchanged.
    if (!auto_expand && platform::dialogs().question(growth_question) != platform::mrYes)
        return false;
    // Storage is replaced before capacity changes, so if allocation throws, capacity still matches
    // the old storage.
    resize_storage(capacity + increment);
    capacity += increment;
    grown = true;
    return true;
}

void Tdata::throw_range_error()
{
    throw ERangeError();
}

namespace {

// Storage of capacity slots, left unwritten: every slot is written before it
// is read.
template <typename T>
std::unique_ptr<T[]> fresh_storage(std::int32_t capacity)
{
    return std::make_unique_for_overwrite<T[]>(static_cast<std::size_t>(std::max<std::int32_t>(capacity, 0)));
}

// Storage of new_capacity slots holding the first size values of values.
template <typename T>
void regrow(std::unique_ptr<T[]>& values, std::int32_t size, std::int32_t new_capacity)
{
    std::unique_ptr<T[]> grown = fresh_storage<T>(new_capacity);
    // Only the first size values are copied; the new slots from size on stay unwritten until add
    // fills them.
    std::copy_n(values.get(), std::min(size, new_capacity), grown.get());
    values = std::move(grown);
}

// Removes slot i of the first size values, the later ones moving down.
template <typename T>
void remove_at(T* values, std::int32_t size, std::int32_t i)
{
    // Example: size 5 and i 1 moves slots 2 to 4 into 1 to 3; slot 4 keeps its old value but lies
    // outside the shrunk size.
    std::copy(values + i + 1, values + size, values + i);
}

} // namespace

// ---------------------------------------------------------------------------

Trealdata::Trealdata(std::int32_t reserved3_, std::int32_t reserved4_, std::int32_t capacity_,
                     std::int32_t increment_, bool auto_expand_)
    : Tdata(reserved3_, reserved4_, capacity_, increment_, auto_expand_), values_(fresh_storage<extended>(capacity))
{
}

Trealdata::~Trealdata() = default;

void Trealdata::resize_storage(std::int32_t new_capacity)
{
    regrow(values_, size, new_capacity);
}

// The room made first (the array grows or refuses).
bool Trealdata::add_growing(unsigned char& expanded, extended value)
{
    bool grown = false;
    if (!make_room(grown))
        return false;
    // expanded is only ever set to 1 here, never cleared, so the caller's flag must start at 0, as
    // the one-argument add does.
    if (grown)
        expanded = 1;
    values_[static_cast<std::size_t>(size)] = value;
    ++size;
    return true;
}

void Trealdata::delete_at(std::int32_t i)
{
    check_index(i);
    remove_at(values_.get(), size, i);
    --size;
}

void Trealdata::clear()
{
    size = 0;
    // Clearing also re-enables box 121, so a fresh trace that reaches the ceiling reports it
    // again.
    reset_ceiling();
}

void Trealdata::save(TextWriter& file) const
{
    save_header(file);
    for (std::int32_t i = 0; i < size; ++i) {
        file.write_real(values_[static_cast<std::size_t>(i)]);
        file.end_line();
    }
}

std::unique_ptr<Trealdata> Trealdata::load(TextReader& file)
{
    // Read in the order save_header writes them: five integers, the rest of that line skipped,
    // then the flag line.
    const std::int32_t tag3 = file.read_int();
    const std::int32_t tag4 = file.read_int();
    const std::int32_t stored_size = file.read_int();
    const std::int32_t stored_capacity = file.read_int();
    const std::int32_t stored_increment = file.read_int();
    file.skip_line();
    const bool expand = file.read_flag_line();
    // Checked before anything is allocated, so a damaged record with a huge capacity or a size
    // beyond it never reaches storage.
    if (stored_size < 0 || stored_size > stored_capacity || stored_capacity > max_capacity || stored_increment < 1)
        throw EInOutError("Damaged array record");
    auto array = std::make_unique<Trealdata>(tag3, tag4, stored_capacity, stored_increment, expand);
    // Written straight into values_ because size is still 0 here and operator[] would throw for
    // every index.
    for (std::int32_t i = 0; i < stored_size; ++i)
        array->values_[static_cast<std::size_t>(i)] = file.read_real_line();
    array->size = stored_size;
    return array;
}

// ---------------------------------------------------------------------------

Tintdata::Tintdata(std::int32_t reserved3_, std::int32_t reserved4_, std::int32_t capacity_,
                   std::int32_t increment_, bool auto_expand_)
    : Tdata(reserved3_, reserved4_, capacity_, increment_, auto_expand_), values_(fresh_storage<std::int32_t>(capacity))
{
}

Tintdata::~Tintdata() = default;

void Tintdata::resize_storage(std::int32_t new_capacity)
{
    regrow(values_, size, new_capacity);
}

// Unlike the real array there is no expanded flag, so callers cannot tell a grown array from one
// that had room.
bool Tintdata::add_growing(std::int32_t value)
{
    bool grown = false;
    if (!make_room(grown))
        return false;
    values_[static_cast<std::size_t>(size)] = value;
    ++size;
    return true;
}

void Tintdata::delete_at(std::int32_t i)
{
    check_index(i);
    remove_at(values_.get(), size, i);
    --size;
}

void Tintdata::clear()
{
    size = 0;
    reset_ceiling();
}
