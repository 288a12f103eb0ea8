// Squares and whole powers of negative values along each path of the
// evaluator (the general run, a power with its exponent in a variable, the
// straight residual with its operand in the pool or in a register, the
// passes of a sum): (-b)^n is b^n, negated for odd n, to the last bit, and
// fails where b^n does.
#include "formula/formula.h"
#include "support/glyph_notation.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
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
    extended value_at(extended x, extended a, int& err)
    {
        f.set_variable(X, x);
        f.set_variable(Y, 0);
        f.set_variable(A, a);
        f.set_variable(N, 3);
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

struct PathCase {
    const char* notation;
    int kind;
    bool odd; // the value is odd in x (else even)
};

TEST_F(NegativePowers, EveryPathMirrorsThePositiveBase)
{
    const PathCase cases[] = {
        {"y=x^[2]", formula_kind::y_of_x, false},
        {"y=2x^[2]+1", formula_kind::y_of_x, false},
        {"y=x^[a]", formula_kind::y_of_x, false},
        {"x^[2]+y^[2]=4", formula_kind::implicit, false},
        {"(x*1)^[2]+y^[2]=4", formula_kind::implicit, false},
        {"(x^[2]+y^[2])^[2]-4(x^[2]-y^[2])=0", formula_kind::implicit, false},
        {"y={sum}[k=1][n](x^[2])", formula_kind::y_of_x, false},
        {"y={sum}[k=1][n](x^[2])+1", formula_kind::y_of_x, false},
        {"y={prod}[k=1][n](x^[2])", formula_kind::y_of_x, false},
    };
    const extended bases[] = {0.7L, 3, 1e-100L, 1e-1300L, 1e1300L, 1e-3000L, 1e3000L, 1e-4940L, LDBL_MIN, 0};
    int failures = 0;
    for (const PathCase& c : cases) {
        compile(c.notation, c.kind);
        for (const extended b : bases) {
            int err_positive = -1, err_negative = -1;
            const extended positive = value_at(b, 2, err_positive);
            const extended negative = value_at(-b, 2, err_negative);
            EXPECT_EQ(err_negative, err_positive) << c.notation << " at " << static_cast<double>(b);
            EXPECT_TRUE(err_positive != 0 ? negative == 0 && positive == 0
                                          : same_bits(negative, c.odd ? -positive : positive))
                << c.notation << " at " << static_cast<double>(b) << ": " << static_cast<double>(negative)
                << " against " << static_cast<double>(positive);
            failures += err_positive != 0;
        }
    }
    // Squares beyond the range and below it fail on every path.
    EXPECT_GE(failures, 4 * 9);
}

TEST_F(NegativePowers, WholeExponentsInAVariable)
{
    compile("y=x^[a]", formula_kind::y_of_x);
    const extended bases[] = {0.7L, 1.1L, 3, 10, 1e-100L, 1e100L, 1e-3000L};
    const extended exponents[] = {1, 2, 3, 4, 5, 7, 31, 63, 64, 65, -1, -2, -3, -64, -65, 1001, 0};
    for (const extended b : bases)
        for (const extended n : exponents) {
            int err_positive = -1, err_negative = -1;
            const extended positive = value_at(b, n, err_positive);
            const extended negative = value_at(-b, n, err_negative);
            const bool odd = static_cast<long>(n) % 2 != 0;
            EXPECT_EQ(err_negative, err_positive) << static_cast<double>(b) << " ^ " << static_cast<double>(n);
            EXPECT_TRUE(err_positive != 0 ? negative == 0 && positive == 0
                                          : same_bits(negative, odd ? -positive : positive))
                << static_cast<double>(b) << " ^ " << static_cast<double>(n) << ": " << static_cast<double>(negative)
                << " against " << static_cast<double>(positive);
        }
    // Exponents that are not whole keep failing for negative bases; near
    // enough to whole they give the nearest whole power.
    int err = -1;
    value_at(-2, 2.5L, err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(value_at(-2, 3.0000001L, err), -8);
    EXPECT_EQ(err, 0);
}

TEST_F(NegativePowers, SquaresOfAControlValueThroughZero)
{
    compile("y={sum}[k=a][n](k^[2])", formula_kind::y_of_x);
    int err = -1;
    EXPECT_EQ(value_at(0, -3, err), 28);
    EXPECT_EQ(err, 0);
    compile("y={prod}[k=a][n](k^[2])", formula_kind::y_of_x);
    EXPECT_EQ(value_at(0, -3, err), 0);
    EXPECT_EQ(err, 0);
}

} // namespace
