#pragma once

#include "mathlib/extended.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A formula's value pool, indexed from -1 (the zero slot). An index outside
// the pool reads 0 and a write to it is dropped, so a caller that writes a
// variable the formula was not compiled with changes nothing.
class Tvalue_pool {
public:
    // count entries from index 0 on, all 0, besides the zero slot.
    void reset(int count) { data_.assign(static_cast<std::size_t>(count) + 1, 0.0L); }
    void clear() { data_.clear(); }
    // Number of entries from index 0 on.
    int size() const { return static_cast<int>(data_.size()) - (data_.empty() ? 0 : 1); }
    // One comparison (a caller's setting of a variable is mostly this),
    // and none valid in an empty pool.
    bool valid(int index) const { return static_cast<std::size_t>(std::int64_t{index} + 1) < data_.size(); }

    extended& operator[](int index)
    {
        if (!valid(index)) {
            scratch_ = 0;
            return scratch_;
        }
        return data_[static_cast<std::size_t>(index + 1)];
    }
    extended operator[](int index) const { return valid(index) ? data_[static_cast<std::size_t>(index + 1)] : 0; }

    // Entry -1, entry p lying p + 1 places after it. Only for indices
    // already checked.
    extended* zero_slot() { return data_.empty() ? nullptr : data_.data(); }

private:
    std::vector<extended> data_;
    extended scratch_ = 0;
};
