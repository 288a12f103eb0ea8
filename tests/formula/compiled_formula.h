#pragma once

// A formula over the standard variables, compiled from its notation, for the
// tests of the compiler and the evaluator.

#include "formula/formula.h"
#include "support/glyph_notation.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace formula_test {

class CompiledFormula : public ::testing::Test {
protected:
    CompiledFormula() { add_standard_variables(vars); }

    // Compiles the notation; fails the test when the compile fails.
    void compile(const std::string& notation, int kind = formula_kind::y_of_x)
    {
        set_formula(f, notation);
        f.formula_kind = static_cast<std::uint8_t>(kind);
        int err = -1;
        f.compile(err);
        ASSERT_EQ(err, 0) << notation;
    }

    Tvariables vars;
    Tevaluation_settings settings;
    Tformula f{0, 0, 20, nullptr, nullptr, &vars, &settings};
    support::ScriptedDialogs script;
};

} // namespace formula_test
