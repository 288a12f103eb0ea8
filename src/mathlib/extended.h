#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

// Every real of the program is an 80-bit extended value.
using extended = long double;

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "extended must be the x87 80-bit type");

// The fields of an extended as the x87 stores it: the 64-bit significand,
// its integer bit explicit (bit 63), and the 16 bits above it, the sign (bit
// 15) and the biased exponent (16383 for 1, 0 for zeros and subnormals,
// 0x7fff for infinities and NaNs). Read and written as integers, off the
// x87; put_bits writes the ten bytes of the value and leaves the rest of
// the entry alone.
struct extended_bits {
    std::uint64_t mantissa;
    std::uint16_t top;

    static constexpr int bias = 16383;
    static constexpr std::uint16_t sign_bit = 0x8000u;
    static constexpr std::uint16_t exponent_mask = 0x7fffu;
};

inline extended_bits bits_of(const extended& x)
{
    extended_bits b;
    std::memcpy(&b.mantissa, &x, sizeof b.mantissa);
    std::memcpy(&b.top, reinterpret_cast<const char*>(&x) + sizeof b.mantissa, sizeof b.top);
    return b;
}

inline void put_bits(extended& to, extended_bits b)
{
    std::memcpy(&to, &b.mantissa, sizeof b.mantissa);
    std::memcpy(reinterpret_cast<char*>(&to) + sizeof b.mantissa, &b.top, sizeof b.top);
}

inline extended from_bits(extended_bits b)
{
    extended x = 0;
    put_bits(x, b);
    return x;
}
