#pragma once

// Numeric routines shared by the whole program: guarded arithmetic with error
// flags, unguarded formulas, rounding and integer conversion, the axis-step rule
// and small plane-geometry routines. All routines are pure and keep no state.
//
// Error flag (the `int& err` first argument): 0 fine, 1 error, 2 logarithm of a
// number that is not positive (safe_ln only). A routine that reports an error also
// returns its fixed failure value. Guarded routines never throw and never return
// NaN or infinity; a NaN or infinite argument counts as a failure.
//
// Unguarded routines throw EMathError (mathlib/errors.h) where the arithmetic
// fails (overflow, invalid operation, division by zero); underflow is no failure.
// floor_int and factorial_of_real throw ERangeError outside the 32-bit range.
//
// The circular and hyperbolic formulas (sinh, cosh, tanh, arcsin, arccos,
// arsinh, arcosh, artanh) are computed with the C library's functions of the same
// meaning: the same values within rounding, without the cancellation of the plain
// formulas (arsinh of large negative x, sinh of tiny x) and with the same failure
// domains. In safe_power a negative base to a whole exponent n is the product
// of its factors (only an overflow fails): for n = 2, 3 and 4 and a base
// within 2^-4000 .. 2^4000 in size the products b b, b (b b) and (b b)^2,
// each rounded (maths95::cube, maths95::fourth_power; within 1.5 and 1.92
// units in the last place); any other n rounded once from the exact power,
// to the nearest value, subnormals and signed zeros included (a power within
// some 2^-30 units of halfway between two values may round to the farther).
// In power the magnitude comes in closed form and the sign from the parity.
// ln n! for large n comes from ln Gamma.
//
// Names: every routine lives in the global namespace except `hypot`, which is
// maths95::hypot. A global `hypot(extended, extended)` would clash with the C
// library's ::hypot and with the `using std::hypot` that <math.h> performs, so
// callers write maths95::hypot(a, b). `power` does not clash with <cmath> and
// stays global.

#include "mathlib/extended.h"

#include <memory>
#include <numbers>
#include <string_view>

inline constexpr extended extended_pi = std::numbers::pi_v<extended>;

// ---- guarded routines -------------------------------------------------------

extended safe_divide(int& err, extended x, extended y);
extended safe_power(int& err, extended base, extended exponent);
extended safe_root(int& err, extended x, extended n);
extended safe_log(int& err, extended base, extended x);
extended safe_ln(int& err, extended x);
extended safe_exp(int& err, extended x);
extended safe_sinh(int& err, extended x);
extended safe_cosh(int& err, extended x);
extended safe_tan(int& err, extended x);
extended safe_arcsin(int& err, extended x);
extended safe_arccos(int& err, extended x);
extended safe_arcosh(int& err, extended x);
extended safe_artanh(int& err, extended x);
extended safe_factorial(int& err, extended x, extended latitude);
extended safe_int(int& err, extended x, extended latitude);
// safe_ncr and safe_npr only ever set err to 1; the caller clears it first. The
// final exponential is not guarded: a result beyond the extended range throws
// EMathError.
extended safe_ncr(int& err, extended n, extended r, extended latitude);
extended safe_npr(int& err, extended n, extended r, extended latitude);
extended log_factorial(int& err, extended n, extended latitude);
extended safe_tan_deg(int& err, extended x);
extended safe_arcsin_deg(int& err, extended x);
extended safe_arccos_deg(int& err, extended x);
// Direction of (x, y) in [0, 2 pi); err 1 and 0 for the null vector (both
// components below 1e-4000 in size).
extended polar_angle(int& err, extended x, extended y);
extended sin_between(int& err, extended x1, extended y1, extended x2, extended y2,
                     extended x3, extended y3);
extended cos_between(int& err, extended ax, extended ay, extended bx, extended by);

// ---- unguarded routines (throw EMathError on failure) ----------------------

extended sin_deg(extended x);
extended cos_deg(extended x);
extended arctan_deg(extended x);
// Fails once e^abs(x) overflows (abs(x) above about 11356).
extended plain_tanh(extended x);
extended plain_arsinh(extended x);
extended plain_tan(extended x);
extended plain_arcsin(extended x);
extended plain_arccos(extended x);
extended plain_sinh(extended x);
extended plain_cosh(extended x);
extended plain_arcosh(extended x);
extended plain_artanh(extended x);
extended power(extended base, extended exponent);
extended log_base(extended base, extended x);
// 1 for n = 0, -1 for n < 0, -2 for n >= 1755, else n!.
extended factorial(int n);
// factorial(Trunc(x + 0.5)); ERangeError when that is outside the 32-bit range.
extended factorial_of_real(extended x);
extended nice_step(bool integer_only, extended raw);
namespace maths95 {
// The whole powers 3 and 4 of a base of either sign as safe_power and the
// evaluator make them where small_power_fits: there they are normal and
// finite, and within e^-11300 .. e^11300 for a positive base.
inline bool small_power_fits(extended base)
{
    const extended size = base < 0 ? -base : base;
    return size >= 0x1p-4000L && size <= 0x1p4000L;
}
inline extended cube(extended base) { return base * (base * base); }
inline extended fourth_power(extended base)
{
    const extended square = base * base;
    return square * square;
}
// sqrt(a^2 + b^2) computed directly (so it overflows above about 1e2466).
extended hypot(extended a, extended b);
// The processor has the x87 truncating store (fisttp, with SSE3); false until known.
extern const bool truncating_store;
}
extended dot_product(extended a1, extended a2, extended b1, extended b2);

// ---- rounding, conversion and comparison -----------------------------------

// Truncation toward zero, saturated at +-2147000000; NaN gives 0.
inline int float_to_int(extended x)
{
    if (!(x <= 2147000000))
        return x > 0 ? 2147000000 : 0; // above, or NaN
    if (x < -2147000000)
        return -2147000000;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // The x87 truncating store: a plain conversion switches the rounding mode there and back
    // around an ordinary store, which stalls the floating-point unit twice.
    if (maths95::truncating_store) {
        int r;
        __asm__("fisttpl %0" : "=m"(r) : "t"(x) : "st");
        return r;
    }
#endif
    return static_cast<int>(x);
}
// Halves away from zero, saturated as float_to_int.
int round_int(extended x);
// Largest integer <= x; ERangeError outside the 32-bit range.
int floor_int(extended x);
bool is_integer(extended x);
bool near_integer(extended x, extended tolerance);
bool near_equal(extended a, extended b, extended tolerance);
int clamp_int(int x, int a, int b);
int sign_of(extended x);
extended min_real(extended a, extended b);
extended max_real(extended a, extended b);
int min_int(int a, int b);
int max_int(int a, int b);
extended bool_to_real(bool b);
int bool_to_int(bool b);
bool int_to_bool(int v);
void toggle_bool(bool& b);
void swap_real(extended& a, extended& b);
void swap_int(int& a, int& b);
// True when x is NaN or infinite.
bool is_bad_number(extended x);
// A zero-filled buffer of n + 1 characters holding at most the first n
// characters of text (up to its first zero character).
std::unique_ptr<char[]> new_pchar(std::string_view text, int n);

// ---- plane geometry --------------------------------------------------------

// Scales (x, y) to unit length in place; a vector shorter than 1e-1200 (or one
// with a NaN or infinite component) becomes (0, 0).
void normalise(extended& x, extended& y);
extended triangle_area(extended x1, extended y1, extended x2, extended y2, extended x3,
                       extended y3);
// Parameter of the foot of the perpendicular from P onto A B (0 at A, 1 at B);
// 1e4000 when A and B coincide.
extended foot_parameter(extended xa, extended ya, extended xb, extended yb, extended xp,
                        extended yp);
extended point_line_distance(bool segment, extended x1, extended y1, extended x2,
                             extended y2, extended xp, extended yp);
