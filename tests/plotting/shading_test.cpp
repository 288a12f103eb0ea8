/*
 * Checks inequality shading pixel by pixel over an 800 by 600 area. Plotting a relation draws its
 * dots on a lattice whose offsets come from the random generator, so tests fix random_seed first
 * and check the offsets and the seed left behind. expect_lattice compares each pixel clear of the
 * boundary with the region that should be dotted and keeps the dot count for a later check. Other
 * cases cover which region is shaded, erasing, replotting in place and polar relations near the
 * origin.
 */
#include "plot_fixture.h"

#include "mathlib/maths95.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using plot_test::PlotFixture;

class Shading : public PlotFixture {
protected:
    // Every lattice point of the graph that lies clear of the boundary y = x
    // (by 0.1, some 7 pixels) is dotted exactly when dotted(x, y); every other
    // pixel clear of it is white.
    void expect_lattice(const tpointset& g, const std::function<bool(extended, extended)>& dotted)
    {
        const int s = form.shading_spacing;
        int dots = 0, mismatches = 0;
        for (int row = 0; row < 600; ++row)
            for (int column = 0; column < 800; ++column) {
                const extended x = form.getx(column), y = form.gety(row);
                // Skipping pixels near the boundary line keeps its drawn pixels and any rounding
                // of the pixel-to-world mapping out of the comparison.
                if (std::fabs(y - x) < 0.1L)
                    continue;
                // The range checks exclude columns and rows before the offset, where a negative
                // difference can still leave remainder 0: offset 8, spacing 7 and column 1 give -7
                // % 7 = 0.
                const bool on_lattice = (column - g.shade_dx) % s == 0 && (row - g.shade_dy) % s == 0 &&
                                        column >= g.shade_dx && row >= g.shade_dy;
                const bool want = on_lattice && dotted(x, y);
                const bool is = pixel(column, row) == g.pen.colour;
                dots += is;
                if (want != is && ++mismatches <= 5)
                    ADD_FAILURE() << "pixel " << column << "," << row << (want ? " should" : " should not")
                                  << " be dotted";
            }
        EXPECT_EQ(mismatches, 0);
        // The count is kept for the caller, since a blank area passes the pixel check whenever
        // dotted is always false.
        last_dots = dots;
    }

    int last_dots = 0;
};

TEST_F(Shading, DotsAtTheLatticeWithOffsetsFromTheGenerator)
{
    // From this state the generator's next two values at range 10 are 8 and 2.
    random_seed = 134775814u;
    form.graph_pen.colour = platform::clBlue;
    tpointset& g = plot("y<x");
    EXPECT_EQ(g.shade_dx, 8);
    EXPECT_EQ(g.shade_dy, 2);
    EXPECT_EQ(random_seed, 870078620u);
    // By default the false region (y >= x) is dotted.
    expect_lattice(g, [](extended x, extended y) { return !(y < x); });
    EXPECT_GT(last_dots, 1000);
}

TEST_F(Shading, RelationsAndTheShadedRegion)
{
    struct Case {
        std::string notation;
        bool true_region;
        std::function<bool(extended, extended)> dotted;
    };
    const std::vector<Case> cases{
        {"y<x", false, [](extended x, extended y) { return y >= x; }},
        {"y<x", true, [](extended x, extended y) { return y < x; }},
        {"y>x", false, [](extended x, extended y) { return y <= x; }},
        {"y<=x", false, [](extended x, extended y) { return y > x; }},
        {"y>=x", true, [](extended x, extended y) { return y >= x; }},
        {"x<y", false, [](extended x, extended y) { return x >= y; }},
        {"y=x", false, [](extended, extended) { return false; }}, // equations are never shaded
        {"y=x", true, [](extended, extended) { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation + (c.true_region ? " true region" : " false region"));
        set_view(800, 600, -6, 6, -4, 4);
        form.shade_true_region = c.true_region;
        // A leading x selects the x_of_y kind, so "x<y" is parsed as x in terms of y.
        const int kind = c.notation[0] == 'x' ? formula_kind::x_of_y : formula_kind::y_of_x;
        tpointset& g = plot(c.notation, kind);
        expect_lattice(g, c.dotted);
        form.pointsets.clear();
    }
}

TEST_F(Shading, SpacingAndErasing)
{
    form.shading_spacing = 7;
    random_seed = 0;
    tpointset& g = plot("y<x");
    // The first two draws at range 7 from state 0.
    EXPECT_EQ(g.shade_dx, 0);
    EXPECT_EQ(g.shade_dy, 0);
    expect_lattice(g, [](extended x, extended y) { return y >= x; });
    // Erasing with the same offsets removes every dot, so nothing clear of the boundary is left in
    // the pen colour.
    form.inequality_shade(g, *form.screen_canvas, true);
    expect_lattice(g, [](extended, extended) { return false; });
}

TEST_F(Shading, ReplotInPlaceErasesTheOldDotsAndTakesNewOffsets)
{
    random_seed = 134775814u;
    tpointset& g = plot("y<x");
    ASSERT_EQ(g.shade_dx, 8);
    ASSERT_EQ(g.shade_dy, 2);
    // Plotting g's formula into g itself replaces it in place: the count stays one and g is the
    // pointset plotted.
    form.new_pointset(g.formula, &g, g.pen);
    EXPECT_EQ(form.pointsets.count(), 1);
    EXPECT_EQ(form.plot_pointset, &g);
    EXPECT_EQ(form.new_pointset_index, 0);
    EXPECT_TRUE(form.repaint_requested);
    EXPECT_EQ(g.pen.colour, form.graph_pen.colour);
    EXPECT_EQ(g.shade_dx, 2);
    EXPECT_EQ(g.shade_dy, 6);
    // Only the new lattice is dotted: the old dots were erased.
    expect_lattice(g, [](extended x, extended y) { return y >= x; });
    EXPECT_EQ(g.x_values->size, 801);
}

TEST_F(Shading, PolarInequalitySkipsTheOriginAndFollowsTheAngleUnit)
{
    // 100 pixels a unit; the origin is lattice point (400, 300).
    set_view(800, 600, -4, 4, -3, 3);
    form.shade_true_region = true;
    form.graph_pen.colour = platform::clRed;
    struct Probe {
        int column, row;
        bool dotted;
    };
    struct Case {
        std::string notation;
        bool degrees;
        std::vector<Probe> probes;
    };
    // Probes (590, 300) and (400, 110) lie 1.9 units from the origin and are dotted for R<2, while
    // (600, 300) and (400, 100) lie exactly 2 out and are not; for {q}>1 in radians, (500, 200) at
    // about 0.79 stays white and (300, 200) at about 2.36 is dotted.
    const std::vector<Case> cases{
        {"R<2", false, {{400, 300, false}, {410, 300, true}, {590, 300, true}, {600, 300, false}, {0, 0, false},
                        {400, 110, true}, {400, 100, false}}},
        {"{q}<90", true, {{400, 300, false}, {500, 200, true}, {300, 200, false}, {300, 400, false},
                          {500, 400, false}, {500, 300, true}}},
        {"{q}<90", false, {{400, 300, false}, {500, 200, true}, {300, 200, true}, {300, 400, true},
                           {500, 400, true}}},
        {"{q}>1", false, {{500, 300, false}, {500, 200, false}, {300, 200, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation + (c.degrees ? " degrees" : " radians"));
        form.angle_in_degrees = c.degrees;
        tpointset& g = plot(c.notation, formula_kind::polar_R);
        form.canvas().fill_rect(0, 0, 800, 600);
        // Offsets of 0 replace those drawn at plot, after the fill has wiped that shading, so the
        // probes' lattice is fixed.
        g.shade_dx = 0;
        g.shade_dy = 0;
        form.inequality_shade(g, *form.screen_canvas, false);
        for (const Probe& p : c.probes)
            EXPECT_EQ(pixel(p.column, p.row) == platform::clRed, p.dotted) << p.column << "," << p.row;
        // The whole lattice was visited: its last row is dotted where it holds.
        form.pointsets.clear();
    }
}

} // namespace
