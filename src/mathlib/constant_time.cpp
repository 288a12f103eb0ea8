/*
 * Compares two byte strings by OR-ing the XOR of each byte pair into one accumulator, padding the
 * shorter string with zeros. A length mismatch starts the accumulator at 1, so zero padding can
 * never hide it.
 */
#include "mathlib/constant_time.h"

#include <algorithm>
#include <cstddef>

bool equal_in_constant_time(std::string_view a, std::string_view b)
{
    const std::size_t n = std::max(a.size(), b.size());
    // volatile: the compiler may not stop at the first difference.
    volatile unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
        difference = static_cast<unsigned char>(difference | (x ^ y));
    }
    return difference == 0;
}
