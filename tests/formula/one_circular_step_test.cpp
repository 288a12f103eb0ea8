// Programs of one sine or cosine and the last instruction, which evaluate
// makes without the main loop: at the bounds of the small sines' path
// (pi/4 and tiny, both sides) and of the reduction, the value, residual and
// failure flag as the main loop gives them (remembering the circular values
// sends the program through it) and the value maths95 gives.
#include "compiled_formula.h"

#include "mathlib/circular.h"
#include "mathlib/circular_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int X = variable_index::x, Y = variable_index::y;

bool same_bits(extended a, extended b) { return std::memcmp(&a, &b, 10) == 0; }

std::vector<extended> bound_arguments()
{
    using maths95::kernels::pi_4;
    using maths95::kernels::tiny;
    const extended inf = std::numeric_limits<extended>::infinity();
    std::vector<extended> all;
    for (const extended x : {pi_4, std::nextafter(pi_4, inf), std::nextafter(pi_4, 0.0L), tiny,
                             std::nextafter(tiny, 0.0L), std::nextafter(tiny, inf), 0.0L,
                             std::numeric_limits<extended>::denorm_min(), std::numeric_limits<extended>::min(), 0.7L,
                             1.0L, maths95::circular_bound, std::nextafter(maths95::circular_bound, inf), inf,
                             std::numeric_limits<extended>::quiet_NaN()}) {
        all.push_back(x);
        all.push_back(-x);
    }
    return all;
}

class OneCircularStep : public formula_test::CompiledFormula {
protected:
    struct Result {
        extended value;
        extended residual;
        int err;
    };
    Result at(extended x, extended y)
    {
        f.set_variable(X, x);
        f.set_variable(Y, y);
        int err = -1;
        f.evaluate(err);
        return {f.variable_value(Y), f.residual, err};
    }
};

TEST_F(OneCircularStep, AsTheMainLoopAtTheBounds)
{
    const struct {
        const char* notation;
        int kind;
    } cases[] = {
        {"y={sin}x", formula_kind::y_of_x},
        {"y={cos}x", formula_kind::y_of_x},
        {"{sin}x=y", formula_kind::implicit},
        {"{sin}x=0.5", formula_kind::implicit},
    };
    const std::vector<extended> xs = bound_arguments();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notation);
        compile(c.notation, c.kind);
        for (const bool degrees : {false, true}) {
            settings.angle_in_degrees = degrees;
            for (const extended x : xs) {
                const Result direct = at(x, 0.25L);
                f.remember_circular_values(true);
                const Result looped = at(x, 0.25L);
                f.remember_circular_values(false);
                ASSERT_EQ(direct.err, looped.err) << static_cast<double>(x) << " degrees " << degrees;
                ASSERT_TRUE(same_bits(direct.value, looped.value)) << static_cast<double>(x);
                ASSERT_TRUE(same_bits(direct.residual, looped.residual)) << static_cast<double>(x);
            }
        }
        settings.angle_in_degrees = false;
    }
}

TEST_F(OneCircularStep, ValuesAndFailures)
{
    compile("y={sin}x");
    for (const extended x : bound_arguments()) {
        const Result r = at(x, 0.25L);
        if (std::isfinite(x)) {
            EXPECT_EQ(r.err, 0) << static_cast<double>(x);
            EXPECT_TRUE(same_bits(r.value, maths95::sine(x))) << static_cast<double>(x);
        } else {
            // A failure leaves y as it was.
            EXPECT_EQ(r.err, 1) << static_cast<double>(x);
            EXPECT_EQ(r.value, 0.25L);
        }
    }
}

} // namespace
