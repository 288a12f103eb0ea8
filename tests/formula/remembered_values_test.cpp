// Sines and cosines remembered for the arguments a run has met: every value
// and every failure as the evaluator gives them without remembering.

#include "compiled_formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int X = variable_index::x, Y = variable_index::y;

bool same_bits(extended a, extended b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

class RememberedValues : public formula_test::CompiledFormula {
protected:
    // The formula's result at x (and y), with its failure flag.
    struct Result {
        extended value;
        int err;
    };
    Result at(extended x, extended y)
    {
        f.set_variable(X, x);
        f.set_variable(Y, y);
        int err = 0;
        if (f.formula_kind == formula_kind::implicit)
            return {f.evaluate_residual(err), err};
        f.evaluate(err);
        return {f.variable_value(Y), err};
    }
};

// Arguments of every kind, each met several times and in between others:
// signed zeros, the smallest values, values of one mantissa and other
// exponents, the quick and the slow reductions, libm's range, failures.
std::vector<extended> arguments()
{
    const extended inf = std::numeric_limits<extended>::infinity();
    const std::vector<extended> kinds = {0.0L,  -0.0L,   0x1p-16445L, -0x1p-16445L, 0.5L,     1.0L,     2.0L,
                                         -0.5L, 0.7L,    -0.7L,       1.5707963267948966L, 3.141592653589793L,
                                         1e4L,  -2e5L,   1e6L + 0.3L, 3e7L,         1e300L,   -1e4000L, inf,
                                         -inf,  std::numeric_limits<extended>::quiet_NaN()};
    std::vector<extended> all;
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < kinds.size(); ++i)
            all.push_back(kinds[round == 1 ? kinds.size() - 1 - i : i]);
    // More arguments than places, met again in another order.
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> spread(-50, 50);
    std::vector<extended> many;
    for (int i = 0; i < 300; ++i)
        many.push_back(static_cast<extended>(spread(random)) / 7);
    all.insert(all.end(), many.begin(), many.end());
    for (std::size_t i = 0; i < many.size(); ++i)
        all.push_back(many[(i * 37) % many.size()]);
    return all;
}

struct Case {
    const char* notation;
    int kind;
};

const Case cases[] = {
    {"y={sin}x", formula_kind::y_of_x},
    {"y={cos}x", formula_kind::y_of_x},
    {"y={sin}x+{cos}(2x)", formula_kind::y_of_x},
    {"y={sin}({sin}x)", formula_kind::y_of_x},
    {"y=x{sin}x/{cos}x", formula_kind::y_of_x},
    {"{sin}x+{cos}y=0.5", formula_kind::implicit},
    {"y={sum}[k=1][3]{sin}(kx)", formula_kind::y_of_x},
};

TEST_F(RememberedValues, EveryValueAndFailureAsWithoutRemembering)
{
    const std::vector<extended> xs = arguments();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation);
        compile(c.notation, c.kind);
        std::vector<Result> plain, in_degrees;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            plain.push_back(at(xs[i], xs[(i * 7) % xs.size()]));
            settings.angle_in_degrees = true;
            in_degrees.push_back(at(xs[i], xs[(i * 7) % xs.size()]));
            settings.angle_in_degrees = false;
        }
        for (bool degrees_between : {false, true}) {
            f.remember_circular_values(true);
            for (std::size_t i = 0; i < xs.size(); ++i) {
                // Now and then in degrees, which take no remembered value
                // and leave none.
                const bool degrees = degrees_between && i % 3 == 1;
                settings.angle_in_degrees = degrees;
                const Result remembered = at(xs[i], xs[(i * 7) % xs.size()]);
                settings.angle_in_degrees = false;
                const Result& expected = degrees ? in_degrees[i] : plain[i];
                ASSERT_EQ(remembered.err, expected.err) << i << " at " << static_cast<double>(xs[i]);
                ASSERT_TRUE(same_bits(remembered.value, expected.value))
                    << i << " at " << static_cast<double>(xs[i]) << ": " << static_cast<double>(remembered.value)
                    << " against " << static_cast<double>(expected.value);
            }
            f.remember_circular_values(false);
        }
    }
}

// A compile ends the remembering: the new program's steps are not the old.
TEST_F(RememberedValues, ACompileForgets)
{
    compile("y={sin}x");
    f.remember_circular_values(true);
    const Result sine = at(0.7L, 0);
    compile("y={cos}x");
    const Result cosine = at(0.7L, 0);
    EXPECT_EQ(sine.err, 0);
    EXPECT_EQ(cosine.err, 0);
    EXPECT_TRUE(same_bits(cosine.value, std::cos(0.7L)) || std::fabs(cosine.value - std::cos(0.7L)) < 1e-18L);
    EXPECT_FALSE(same_bits(cosine.value, sine.value));
}

} // namespace
