#pragma once

// A main window with a plot area covering its whole client area, and graphs
// plotted on it from formulas in the glyph notation.

#include "app/main_window.h"
#include "app/pointset.h"
#include "formula/formula.h"
#include "plotting/random.h"
#include "support/glyph_notation.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plot_test {

class PlotFixture : public ::testing::Test {
protected:
    PlotFixture() { saved_seed_ = random_seed; }
    ~PlotFixture() override { random_seed = saved_seed_; }

    void SetUp() override
    {
        form.create();
        set_view(800, 600, -6, 6, -4, 4);
    }

    // A client area of width x height pixels, the plot area all of it, no margin.
    void set_view(int width, int height, extended x_min, extended x_max, extended y_min, extended y_max)
    {
        // The window keeps a smallest size; the plot area is exactly the one asked for.
        form.set_client_size(width, height);
        form.setup_axes(0, 0, x_min, x_max, y_min, y_max, width, height, 0, 0);
        form.canvas().fill_rect(0, 0, form.canvas().width(), form.canvas().height());
    }

    // A compiled formula of the main window (not yet owned by a graph).
    Tformula* formula(const std::string& notation, int kind = formula_kind::y_of_x)
    {
        auto* f = new Tformula(0, 0, 20, &form, &form, &form.variables, &form);
        set_formula(*f, notation);
        f->formula_kind = static_cast<std::uint8_t>(kind);
        int err = -1;
        f->compile(err);
        EXPECT_EQ(err, 0) << notation;
        return f;
    }

    // A new graph of the formula, plotted through new_pointset.
    tpointset& plot(const std::string& notation, int kind = formula_kind::y_of_x)
    {
        form.new_pointset(formula(notation, kind), nullptr, form.graph_pen);
        return form.pointsets[form.pointsets.count() - 1];
    }

    static std::vector<int> statuses(const tpointset& g)
    {
        std::vector<int> v;
        for (int i = 0; i < g.pen_status->size; ++i)
            v.push_back((*g.pen_status)[i]);
        return v;
    }
    static std::vector<int> links(const tpointset& g)
    {
        std::vector<int> v;
        for (int i = 0; i < g.links->size; ++i)
            v.push_back((*g.links)[i]);
        return v;
    }
    int px(extended x) const
    {
        int out = 0;
        return form.screenx(x, out);
    }
    int py(extended y) const
    {
        int out = 0;
        return form.screeny(y, out);
    }
    platform::Colour pixel(int x, int y) { return form.canvas().pixel(x, y); }
    // Pixels of colour c in the block left .. right, top .. bottom.
    int graph_pixels(int left, int right, int top, int bottom, platform::Colour c)
    {
        int n = 0;
        for (int x = left; x <= right; ++x)
            for (int y = top; y <= bottom; ++y)
                n += form.canvas().pixel(x, y) == c;
        return n;
    }

    // The lattice points of the graph's shading in its pen colour, rows first.
    std::vector<std::pair<int, int>> lattice_dots(const tpointset& g)
    {
        std::vector<std::pair<int, int>> at;
        for (int py = g.shade_dy; py < form.height(); py += form.shading_spacing)
            for (int px = g.shade_dx; px < form.width(); px += form.shading_spacing)
                if (pixel(px, py) == g.pen.colour)
                    at.emplace_back(px, py);
        return at;
    }
    // The first `points` lattice points of the graph's shading, rows first,
    // where the relation evaluated directly is false (each must evaluate).
    std::vector<std::pair<int, int>> direct_dots(const std::string& notation, const tpointset& g,
                                                 std::size_t points)
    {
        std::unique_ptr<Tformula> direct(formula(notation));
        std::vector<std::pair<int, int>> expected;
        std::size_t at = 0;
        for (int py = g.shade_dy; py < form.height(); py += form.shading_spacing)
            for (int px = g.shade_dx; px < form.width() && at < points; px += form.shading_spacing, ++at) {
                direct->set_variable(variable_index::x, form.getx(px));
                direct->set_variable(variable_index::y, form.gety(py));
                int err = 0;
                const bool holds = direct->evaluate_relation(err);
                EXPECT_EQ(err, 0) << px << ", " << py;
                if (!holds)
                    expected.emplace_back(px, py);
            }
        return expected;
    }

    support::ScriptedDialogs script;
    TForm2 form;

private:
    std::uint32_t saved_seed_ = 0;
};

} // namespace plot_test
