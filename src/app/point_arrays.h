#pragma once

// Growable arrays of reals and of 32-bit integers: the points of every graph,
// the variable snapshots, the scatter points and the boundary path.

#include "mathlib/extended.h"

#include <cstdint>
#include <memory>
#include <vector>

class TextReader;
class TextWriter;

// Size, capacity and the growth rule shared by both array types.
//
// A full array grows by its increment, silently when auto_expand is set, else
// after the question "Array full - Do you wish to expand and continue"; it
// never grows past max_capacity slots (information box 121; an array created
// larger simply cannot grow). Once box 121 has refused a value, further values
// are refused without the box until the array is cleared, so one trace that
// runs into the ceiling reports it once.
class Tdata {
public:
    static constexpr std::int32_t max_capacity = 64000;

    virtual ~Tdata();
    Tdata(const Tdata&) = delete;
    Tdata& operator=(const Tdata&) = delete;

    std::int32_t reserved3 = 0; // 1 for the point arrays of a graph, else 0
    std::int32_t reserved4 = 0; // always 0
    std::int32_t size = 0;
    std::int32_t capacity = 0;
    std::int32_t increment = 0;
    bool auto_expand = false;

    // The first two lines of the array record: the five integers, the flag.
    void save_header(TextWriter& file) const;

protected:
    // A capacity below 0 counts as 0 and an increment below 1 as 1, so that
    // every growth step adds room.
    Tdata(std::int32_t reserved3, std::int32_t reserved4, std::int32_t capacity, std::int32_t increment,
          bool auto_expand);

    // Room for one more value: true at once while size < capacity, else after
    // growing by the rule above (grown is then set); false when refused.
    bool make_room(bool& grown);
    // Throws ERangeError unless 0 <= i < size.
    void check_index(std::int32_t i) const
    {
        if (i < 0 || i >= size) [[unlikely]]
            throw_range_error();
    }
    [[noreturn]] static void throw_range_error();
    // Forgets that the ceiling was reported.
    void reset_ceiling() { ceiling_reported_ = false; }

    virtual void resize_storage(std::int32_t new_capacity) = 0;

private:
    bool ceiling_reported_ = false;
};

// Reals.
class Trealdata : public Tdata {
public:
    Trealdata(std::int32_t reserved3, std::int32_t reserved4, std::int32_t capacity, std::int32_t increment,
              bool auto_expand);
    ~Trealdata() override;

    // Appends value; false when nothing was appended. expanded becomes 1 when
    // the array grew to take it.
    bool add(unsigned char& expanded, extended value)
    {
        if (size < capacity) [[likely]] {
            values_[static_cast<std::size_t>(size++)] = value;
            return true;
        }
        return add_growing(expanded, value);
    }
    bool add(extended value)
    {
        unsigned char expanded = 0;
        return add(expanded, value);
    }
    // Removes element i (0 <= i < size, else ERangeError); later ones move down.
    void delete_at(std::int32_t i);
    // size := 0; capacity and storage stay.
    void clear();

    // Slots below size, checked (ERangeError).
    extended& operator[](std::int32_t i)
    {
        check_index(i);
        return values_[static_cast<std::size_t>(i)];
    }
    extended operator[](std::int32_t i) const
    {
        check_index(i);
        return values_[static_cast<std::size_t>(i)];
    }
    extended last() const { return (*this)[size - 1]; }

    // Array record: the header, then size lines of one real each.
    void save(TextWriter& file) const;
    // Reads an array record. Unless 0 <= size <= capacity <= max_capacity and
    // increment >= 1 the read fails (EInOutError) before anything is stored.
    static std::unique_ptr<Trealdata> load(TextReader& file);

protected:
    void resize_storage(std::int32_t new_capacity) override;

private:
    bool add_growing(unsigned char& expanded, extended value);
    // Slots below capacity; those from size on are not written until used.
    std::unique_ptr<extended[]> values_;
};

// 32-bit integers.
class Tintdata : public Tdata {
public:
    Tintdata(std::int32_t reserved3, std::int32_t reserved4, std::int32_t capacity, std::int32_t increment,
             bool auto_expand);
    ~Tintdata() override;

    // Appends value; false when nothing was appended.
    bool add(std::int32_t value)
    {
        if (size < capacity) [[likely]] {
            values_[static_cast<std::size_t>(size++)] = value;
            return true;
        }
        return add_growing(value);
    }
    void delete_at(std::int32_t i);
    void clear();

    std::int32_t& operator[](std::int32_t i)
    {
        check_index(i);
        return values_[static_cast<std::size_t>(i)];
    }
    std::int32_t operator[](std::int32_t i) const
    {
        check_index(i);
        return values_[static_cast<std::size_t>(i)];
    }
    std::int32_t last() const { return (*this)[size - 1]; }

protected:
    void resize_storage(std::int32_t new_capacity) override;

private:
    bool add_growing(std::int32_t value);
    std::unique_ptr<std::int32_t[]> values_;
};
