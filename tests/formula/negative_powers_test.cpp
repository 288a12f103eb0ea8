// Squares, cubes, fourth powers and whole powers of negative values along
// each path of the evaluator (the general run, a power with its exponent in
// a variable, the straight residual with its operand in the pool or in a
// register, the passes of a sum and of a product): the product of the
// factors, against its exact value; an underflow gives 0 or a subnormal,
// only an overflow fails.
#include "formula/formula.h"
#include "mathlib/maths95.h"
#include "mathlib/negative_power_table.h"
#include "support/glyph_notation.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr int X = variable_index::x, Y = variable_index::y, A = variable_index::first_dummy,
              N = variable_index::first_dummy + 7;

bool same_bits(extended a, extended b) { return std::memcmp(&a, &b, 10) == 0; }

class NegativePowers : public ::testing::Test {
protected:
    NegativePowers()
    {
        add_standard_variables(vars);
        script.allow_information_boxes();
    }

    void compile(const std::string& notation, int kind)
    {
        set_formula(f, notation);
        f.formula_kind = static_cast<std::uint8_t>(kind);
        int err = -1;
        f.compile(err);
        ASSERT_EQ(err, 0) << notation;
    }

    // The formula's value (y, or the residual for an implicit one) at x.
    extended value_at(extended x, extended a, int& err, extended n = 1)
    {
        f.set_variable(X, x);
        f.set_variable(Y, 0);
        f.set_variable(A, a);
        f.set_variable(N, n);
        if (f.formula_kind == formula_kind::implicit)
            return f.evaluate_residual(err);
        f.evaluate(err);
        return f.variable_value(Y);
    }

    support::ScriptedDialogs script;
    Tvariables vars;
    Tevaluation_settings settings;
    Tformula f{0, 0, 20, nullptr, nullptr, &vars, &settings};
};

// How many units in the last place of expected lie between v and expected.
extended units_off(extended v, extended expected)
{
    const extended size = std::fabs(expected);
    const extended unit = std::nextafter(size, std::numeric_limits<extended>::infinity()) - size;
    return std::fabs(v - expected) / unit;
}

// Each formula's value is x^n (the sum and the product run once).
struct PathCase {
    const char* notation;
    int kind;
    int exponent; // the constant exponent (x^2, x^3, x^4), else 0 for x^a
};

TEST_F(NegativePowers, EveryPathGivesTheProductOfFactors)
{
    const PathCase cases[] = {
        {"y=x^[2]", formula_kind::y_of_x, 2},
        {"y=x^[a]", formula_kind::y_of_x, 0},
        {"x^[2]=y", formula_kind::implicit, 2},
        {"(x*1)^[2]=y", formula_kind::implicit, 2},
        {"x^[a]=y", formula_kind::implicit, 0},
        {"y={sum}[k=1][n](x^[2])", formula_kind::y_of_x, 2},
        {"y={prod}[k=1][n](x^[2])", formula_kind::y_of_x, 2},
        {"y={sum}[k=1][n](x^[a])", formula_kind::y_of_x, 0},
        {"y=x^[3]", formula_kind::y_of_x, 3},
        {"x^[3]=y", formula_kind::implicit, 3},
        {"(x*1)^[3]=y", formula_kind::implicit, 3},
        {"x^[4]=y", formula_kind::implicit, 4},
        {"(x*1)^[4]=y", formula_kind::implicit, 4},
    };
    for (const PathCase& c : cases) {
        compile(c.notation, c.kind);
        for (const negative_power_table::Row& row : negative_power_table::rows) {
            if (c.exponent != 0 && row.exponent != c.exponent)
                continue;
            SCOPED_TRACE(testing::Message() << c.notation << " at " << static_cast<double>(row.base) << " ^ "
                                            << row.exponent);
            int err = -1;
            const extended v = value_at(row.base, static_cast<extended>(row.exponent), err);
            if (row.overflow) {
                EXPECT_NE(err, 0);
                continue;
            }
            EXPECT_EQ(err, 0);
            if (row.value == 0)
                EXPECT_EQ(v, 0);
            else if (row.exponent == 2)
                EXPECT_TRUE(same_bits(v, row.value)) << static_cast<double>(v); // one product
            else
                EXPECT_LE(units_off(v, row.value), 2) << static_cast<double>(v);
        }
    }
}

// A cube and a fourth power by a constant exponent, along the general run
// and the straight residual (operand in the pool, in a register), come out
// as safe_power makes them for a negative base, and as the products
// rounded at each step for a positive one (failing outside e^-11300 ..
// e^11300): the same bits, and the same failures, on either side of the
// small range.
TEST_F(NegativePowers, CubesAndFourthPowersAlongEveryPath)
{
    const PathCase cases[] = {
        {"y=x^[3]", formula_kind::y_of_x, 3},     {"x^[3]=y", formula_kind::implicit, 3},
        {"(x*1)^[3]=y", formula_kind::implicit, 3}, {"y=x^[4]", formula_kind::y_of_x, 4},
        {"x^[4]=y", formula_kind::implicit, 4},     {"(x*1)^[4]=y", formula_kind::implicit, 4},
    };
    const extended sizes[] = {
        0.7L, 1.25L, 3, 6.02214076e23L, 0x1.8p3000L, 0x1.8p-3000L, 0x1.123456789abcdefp-2000L,
        // the edges of the small range, and just beyond them
        0x1p4000L, 0x1p-4000L, 0x1.0000000000000002p4000L, 0x1.fffffffffffffffep-4001L,
        0x1.123456789abcdefp4001L, 0x1.123456789abcdefp-4001L,
        // beyond e^11300 for a fourth power; beyond the range; below it
        0x1.5p4090L, 1e1300L, 1e1700L, 1e-1300L, 1e-1700L};
    const extended high = std::exp(11300.0L), low = std::exp(-11300.0L);
    for (const PathCase& c : cases) {
        compile(c.notation, c.kind);
        for (const extended size : sizes) {
            for (const extended base : {size, -size}) {
                SCOPED_TRACE(testing::Message() << c.notation << " at " << static_cast<double>(base));
                extended expected = 0;
                int expected_err = 0;
                if (base > 0) {
                    expected = c.exponent == 3 ? base * (base * base) : (base * base) * (base * base);
                    expected_err = expected >= low && expected <= high ? 0 : 1;
                } else {
                    expected = safe_power(expected_err, base, c.exponent);
                }
                int err = -1;
                const extended v = value_at(base, 0, err);
                EXPECT_EQ(err != 0, expected_err != 0);
                if (err == 0 && expected_err == 0) {
                    EXPECT_TRUE(same_bits(v, expected)) << static_cast<double>(v) << " for "
                                                        << static_cast<double>(expected);
                }
            }
        }
    }
}

TEST_F(NegativePowers, OtherExponentsOfNegativeBases)
{
    compile("y=x^[a]", formula_kind::y_of_x);
    // Exponents that are not whole keep failing for negative bases; near
    // enough to whole they give the nearest whole power.
    int err = -1;
    value_at(-2, 2.5L, err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(value_at(-2, 3.0000001L, err), -8);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(value_at(-2, 0, err), 1);
    EXPECT_EQ(err, 0);
    // A positive base keeps its range: e^-11300 .. e^11300.
    value_at(1e-3000L, 2, err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(value_at(-1e-3000L, 2, err), 0);
    EXPECT_EQ(err, 0);
}

TEST_F(NegativePowers, SquaresOfAControlValueThroughZero)
{
    compile("y={sum}[k=a][n](k^[2])", formula_kind::y_of_x);
    int err = -1;
    EXPECT_EQ(value_at(0, -3, err, 3), 28);
    EXPECT_EQ(err, 0);
    compile("y={prod}[k=a][n](k^[2])", formula_kind::y_of_x);
    EXPECT_EQ(value_at(0, -3, err, 3), 0);
    EXPECT_EQ(err, 0);
}

} // namespace
