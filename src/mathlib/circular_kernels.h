#pragma once

// The argument reduction and polynomials of the circular functions, and the
// sine and cosine made from them, inline: the evaluator's steps take them
// in place, so that the values it keeps in registers stay there. circular.cpp
// gives the same routines out of line (circular.h).

#include "mathlib/circular.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace maths95::kernels {

// pi/2 = pi_2_1 + pi_2_2 + pi_2_3 + pi_2_4: the first three of 44 bits, so
// that their products with a quadrant number below 2^20 are exact, the last
// rounded to 64 bits (its product's error is below 2^-170).
inline constexpr extended pi_2_1 = 0xc90fdaa221600000p-63L;
inline constexpr extended pi_2_2 = 0x8c234c4c66200000p-107L;
inline constexpr extended pi_2_3 = 0x8b80dc1cd1200000p-151L;
inline constexpr extended pi_2_4 = 0x9024e088a67cc740p-195L;
// For quadrant numbers below 2^12: pi_2_2 + pi_2_3 cut to 52 bits, so that its
// product with the quadrant number is exact, and what is left of pi/2.
inline constexpr extended pi_2_23 = 0x8c234c4c6628b000p-107L;
inline constexpr extended pi_2_rest = 0x80dc1cd129024e09p-159L;
inline constexpr extended quick_bound = 0x1p12L;
// Where the quick reduction keeps more than enough bits; below it, the full one.
inline constexpr extended quick_smallest = 0x1p-30L;
inline constexpr extended two_over_pi = 0xa2f9836e4e44152ap-64L;
inline constexpr extended pi_4 = 0xc90fdaa22168c235p-64L;

// Taylor coefficients, each 1/n! rounded: on |r| <= pi/4 the terms left out
// are below 2^-70 of the result.
inline constexpr extended s3 = -0xaaaaaaaaaaaaaaabp-66L, s5 = 0x8888888888888889p-70L, s7 = -0xd00d00d00d00d00dp-76L,
                   s9 = 0xb8ef1d2ab6399c7dp-82L, s11 = -0xd7322b3faa271c7fp-89L, s13 = 0xb092309d43684be5p-96L,
                   s15 = -0xd73f9f399dc0f88fp-104L, s17 = 0xca963b81856a5359p-112L,
                   s19 = -0x97a4da340a0ab926p-120L;
inline constexpr extended c4 = 0xaaaaaaaaaaaaaaabp-68L, c6 = -0xb60b60b60b60b60bp-73L, c8 = 0xd00d00d00d00d00dp-79L,
                   c10 = -0x93f27dbbc4fae397p-85L, c12 = 0x8f76c77fc6c4bdaap-92L, c14 = -0xc9cba54603e4e906p-100L,
                   c16 = 0xd73f9f399dc0f88fp-108L, c18 = -0xb413c31dcbecbbdep-116L,
                   c20 = 0xf2a15d201011283dp-125L;

// Below this size sin x and tan x round to x, cos x to 1.
inline constexpr extended tiny = 0x1p-33L;

// An 80-bit constant as two doubles whose sum it is exactly, the low one
// holding its last bits. The x87 loads an 80-bit value by microcode, at
// several times the cost of loading a double and adding another, and a
// sine loads some ten constants.
struct Parts {
    double hi, lo;
};
constexpr Parts parts_of(extended c)
{
    return {static_cast<double>(c), static_cast<double>(c - static_cast<double>(c))};
}

// The constants of the reduction and the polynomials, in parts.
#define KURVEX_CIRCULAR_PARTS(X)                                                                       \
    X(two_over_pi) X(pi_2_rest) X(pi_4) X(s3) X(s5) X(s7) X(s9) X(s11) X(s13) X(s15) X(s17) X(s19) X(c4) \
        X(c6) X(c8) X(c10) X(c12) X(c14) X(c16) X(c18) X(c20)
#define KURVEX_PART(name) part_##name,
enum Part : int { KURVEX_CIRCULAR_PARTS(KURVEX_PART) part_count };
#undef KURVEX_PART
// Out of line (circular.cpp), so that the compiler cannot fold a pair back
// into the 80-bit constant.
extern const Parts circular_parts[part_count];

// The constant again, exact at the x87's 64-bit precision (which nothing
// here changes).
__attribute__((always_inline)) inline extended value_of(Part p)
{
    return static_cast<extended>(circular_parts[p].hi) + circular_parts[p].lo;
}

// x - k pi/2 as hi + lo (|hi| a little above pi/4 at most), with k mod 4.
struct Reduced {
    extended hi, lo;
    unsigned quadrant;
};

// s + e = a + b exactly.
__attribute__((always_inline)) inline void two_sum(extended a, extended b, extended& s, extended& e)
{
    s = a + b;
    const extended bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// p + e = a * b exactly (Dekker, splitting at 32 bits).
__attribute__((always_inline)) inline void two_product(extended a, extended b, extended& p, extended& e)
{
    constexpr extended split = 0x1p32L + 1;
    const extended ca = split * a, cb = split * b;
    const extended ah = ca - (ca - a), al = a - ah;
    const extended bh = cb - (cb - b), bl = b - bh;
    p = a * b;
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

__attribute__((always_inline)) inline Reduced reduce(extended x)
{
    // Adding and taking away 1.5 * 2^63 rounds to a whole number.
    constexpr extended magic = 13835058055282163712.0L;
    const extended shifted = x * value_of(part_two_over_pi) + magic;
    const extended k = shifted - magic;
    // (k mod 4 from the low bits of the shifted value, without a conversion.)
    std::uint64_t low;
    std::memcpy(&low, &shifted, sizeof low);
    // x - k pi_2_1 is exact (the two are within a factor 2 of each other, or
    // k is 0), and so are the products.
    const extended y = x - k * pi_2_1;
    Reduced r;
    r.quadrant = static_cast<unsigned>(low & 3u);
    if (std::fabs(x) < quick_bound) {
        // y - t is made exactly as h + l (|y| >= |t| where |h| is not tiny);
        // the rest's product errs by far less than a unit of h.
        const extended t = k * pi_2_23;
        const extended h = y - t;
        if (std::fabs(h) >= quick_smallest) {
            const extended l = ((y - h) - t) - k * value_of(part_pi_2_rest);
            r.hi = h + l;
            r.lo = (h - r.hi) + l;
            return r;
        }
    }
    extended h, l, h2, l2;
    two_sum(y, -(k * pi_2_2), h, l);
    two_sum(h, -(k * pi_2_3), h2, l2);
    const extended tail = (l + l2) - k * pi_2_4;
    r.hi = h2 + tail;
    r.lo = (h2 - r.hi) + tail;
    return r;
}

// k0 + k1 z + ... + k7 z^7, in pairs (Estrin), so that fewer steps wait
// on each other.
__attribute__((always_inline)) inline extended degree_7(extended z, Part k0, Part k1, Part k2, Part k3, Part k4,
                                                        Part k5, Part k6, Part k7)
{
    const extended z2 = z * z, z4 = z2 * z2;
    const extended a = value_of(k0) + z * value_of(k1), b = value_of(k2) + z * value_of(k3);
    const extended c = value_of(k4) + z * value_of(k5), d = value_of(k6) + z * value_of(k7);
    return (a + z2 * b) + z4 * (c + z2 * d);
}

// (sin r - r - r^3 s3) / r^5 in terms of z = r^2.
__attribute__((always_inline)) inline extended sin_rest(extended z)
{
    return degree_7(z, part_s5, part_s7, part_s9, part_s11, part_s13, part_s15, part_s17, part_s19);
}

// sin (hi + lo) for |hi| up to a little above pi/4, lo within half a unit
// of hi: hi + hi^3 s3 + hi^5 sin_rest, with the two products of hi made
// beside the polynomial.
__attribute__((always_inline)) inline extended sin_kernel(extended hi, extended lo)
{
    const extended z = hi * hi, z2 = z * z;
    const extended cube = hi * z, fifth = hi * z2;
    return hi + ((cube * value_of(part_s3) + lo * (1 - 0.5L * z)) + fifth * sin_rest(z));
}

// sin_kernel (hi, 0) without its term in lo, which adds an exact +0 to
// cube * s3 (never 0 itself, hi being at least tiny in size): the same bits
// for fewer x87 operations.
__attribute__((always_inline)) inline extended sin_kernel(extended hi)
{
    const extended z = hi * hi, z2 = z * z;
    const extended cube = hi * z, fifth = hi * z2;
    return hi + (cube * value_of(part_s3) + fifth * sin_rest(z));
}

// (cos r - 1 + r^2/2 - r^4 c4) / r^6 in terms of z = r^2.
__attribute__((always_inline)) inline extended cos_rest(extended z)
{
    return degree_7(z, part_c6, part_c8, part_c10, part_c12, part_c14, part_c16, part_c18, part_c20);
}

// cos (hi + lo) likewise: 1 - z/2 is made exactly as w + its error.
__attribute__((always_inline)) inline extended cos_kernel(extended hi, extended lo)
{
    const extended z = hi * hi, z2 = z * z;
    const extended half = 0.5L * z, w = 1 - half;
    return w + (((1 - w) - half) + ((z2 * value_of(part_c4) - hi * lo) + z2 * z * cos_rest(z)));
}

// sin x and cos x as circular.h gives them.
__attribute__((always_inline)) inline extended sine_of(extended x)
{
    const extended size = std::fabs(x);
    if (size <= value_of(part_pi_4)) {
        if (size < tiny)
            return x;
        return sin_kernel(x);
    }
    if (!(size <= circular_bound))
        return std::sin(x);
    const Reduced r = reduce(x);
    const extended v = r.quadrant & 1u ? cos_kernel(r.hi, r.lo) : sin_kernel(r.hi, r.lo);
    return r.quadrant & 2u ? -v : v;
}

// sin x for an x at most pi/4 in size, as sine_of gives it, told from the
// bits of x in memory rather than by x87 comparisons (the x87 being the
// busiest unit of an evaluation); false, v untouched, for any other x and
// for encodings the x87 takes as NaN. v is then finite.
__attribute__((always_inline)) inline bool small_sine_at(const extended& x, extended& v)
{
    std::uint64_t mantissa;
    std::uint16_t top;
    std::memcpy(&mantissa, &x, sizeof mantissa);
    std::memcpy(&top, reinterpret_cast<const char*>(&x) + sizeof mantissa, sizeof top);
    const unsigned exponent = top & 0x7fffu;
    const bool normal = (mantissa >> 63) != 0;
    // Normal values from tiny = 2^-33 (exponent 0x3fde) up to pi_4 =
    // 0xc90fdaa22168c235p-64 (exponent 0x3ffe).
    if (normal && exponent - 0x3fdeu <= 0x20u && (exponent != 0x3ffe || mantissa <= 0xc90fdaa22168c235u)) {
        v = sin_kernel(x);
        return true;
    }
    // Zeros and subnormals, then the normal values below tiny.
    if (exponent == 0 || (normal && exponent < 0x3fde)) {
        v = x;
        return true;
    }
    return false;
}

__attribute__((always_inline)) inline extended cosine_of(extended x)
{
    const extended size = std::fabs(x);
    if (size <= value_of(part_pi_4))
        return cos_kernel(x, 0);
    if (!(size <= circular_bound))
        return std::cos(x);
    const Reduced r = reduce(x);
    const extended v = r.quadrant & 1u ? sin_kernel(r.hi, r.lo) : cos_kernel(r.hi, r.lo);
    return (r.quadrant + 1) & 2u ? -v : v;
}

} // namespace maths95::kernels
