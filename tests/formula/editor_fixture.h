#pragma once

// A formula over the standard variables with an editor bound to it, for the
// entry window's editing tests.

#include "formula/formula.h"
#include "formula/formula_editor.h"
#include "support/formula_builder.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <string>

class EditorTest : public ::testing::Test {
protected:
    EditorTest()
    {
        add_standard_variables(vars);
        editor.bind_formula(nullptr, &formula);
    }

    void type(const std::string& keys) { support::type_formula(editor, keys); }

    // The glyphs in glyph notation with "|" at the cursor.
    std::string state() const { return support::describe_formula(formula, editor.cursor); }

    // The state is expected, and every link is the one the notation gives.
    void expect_state(const std::string& expected)
    {
        EXPECT_EQ(state(), expected);
        std::string plain = expected;
        std::erase(plain, '|');
        EXPECT_EQ(support::link_difference(formula, plain), "") << expected;
    }

    // n digit glyphs, the cursor after them.
    void fill_digits(int n)
    {
        formula.clear_hyglifs();
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(formula.add_hyglif(i, make_hyglif(static_cast<std::uint8_t>(1 + i % 9))));
        editor.cursor = n;
    }

    Tvariables vars;
    Tformula formula{0, 0, 20, nullptr, nullptr, &vars};
    Tformula_editor editor;
};
