#include "mathlib/circular.h"
#include "mathlib/circular_kernels.h"

#include <cmath>

namespace maths95 {

namespace kernels {

#define KURVEX_PART(name) parts_of(name),
const Parts circular_parts[part_count] = {KURVEX_CIRCULAR_PARTS(KURVEX_PART)};
#undef KURVEX_PART
#define KURVEX_PART_EXACT(name)                                                                        \
    static_assert(static_cast<extended>(parts_of(name).hi) + parts_of(name).lo == name, #name " in parts");
KURVEX_CIRCULAR_PARTS(KURVEX_PART_EXACT)
#undef KURVEX_PART_EXACT

} // namespace kernels

using namespace kernels;

namespace {

// The quotient of a + al by b + bl, rounded once from an error of about 2^-66.
inline extended quotient(extended a, extended al, extended b, extended bl)
{
    const extended q = a / b;
    extended p, pe;
    two_product(q, b, p, pe);
    return q + ((((a - p) - pe) + al) - q * bl) / b;
}

// tan (hi + lo), or -cot (hi + lo) when odd: sine and cosine as unevaluated
// sums of two values each, r^2 and the sine's leading r^3 s3 made exactly.
inline extended tan_kernel(extended hi, extended lo, bool odd)
{
    extended z, zl, cube, cube_low, t, tl;
    two_product(hi, hi, z, zl);
    two_product(hi, z, cube, cube_low);
    cube_low += hi * zl;
    two_product(cube, s3, t, tl);
    const extended rest = cube * z * sin_rest(z) + cube_low * s3 + lo * (1 - 0.5L * z);
    const extended lead = hi + t, low = ((hi - lead) + t) + (tl + rest);
    const extended s = lead + low, sl = (lead - s) + low;
    const extended half = 0.5L * z, w = 1 - half;
    const extended cl = (((1 - w) - half) - 0.5L * zl) + ((z * z * c4 - hi * lo) + z * z * z * cos_rest(z));
    const extended c = w + cl, cll = (w - c) + cl;
    return odd ? -quotient(c, cll, s, sl) : quotient(s, sl, c, cll);
}

} // namespace

extended sine(extended x) { return kernels::sine_of(x); }

extended cosine(extended x) { return kernels::cosine_of(x); }

extended tangent(extended x)
{
    const extended size = std::fabs(x);
    if (size <= pi_4) {
        if (size < tiny)
            return x;
        return tan_kernel(x, 0, false);
    }
    if (!(size <= circular_bound))
        return std::tan(x);
    const Reduced r = reduce(x);
    return tan_kernel(r.hi, r.lo, r.quadrant & 1u);
}

} // namespace maths95
