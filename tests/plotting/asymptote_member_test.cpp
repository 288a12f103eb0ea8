/*
 * Tests how form.find_asymtote treats a jump between stored samples. StoredJumpTest::graph creates
 * a pointset, gives it a formula and stores each sample through form.put_line. For polar_R and
 * parametric_x graphs it also stores each sample's parameter in t_values. Each test then calls
 * find_asymtote once and checks the stored x, y and t arrays, the statuses and the links. Views
 * are set beforehand with set_view, and form state changed inside a test is reset before it ends.
 */
#include "plot_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using plot_test::PlotFixture;

// Kept as extended so the degree-to-radian factor in the polar case loses no precision against the
// stored values.
constexpr extended pi = 3.14159265358979323846L;

// A graph holding two stored samples, with their parameters for the kinds
// that have one.
struct Sample {
    // t is read only for the kinds that store a parameter; for other kinds it is ignored and may
    // be 0.
    extended x, y, t;
};

class StoredJumpTest : public PlotFixture {
protected:
    // Samples are stored in the given order, each through put_line with status 1; the pixel
    // coordinates it returns are not used.
    tpointset& graph(const std::string& notation, int kind, const std::vector<Sample>& samples)
    {
        tpointset& g = tpointset::Create(form.pointsets, 100, 100, form.graph_pen, true);
        g.formula = formula(notation, kind);
        for (const Sample& s : samples) {
            int px = 0, py = 0, status = 1;
            EXPECT_TRUE(form.put_line(px, py, s.x, s.y, status, g, false));
            // Only these two kinds store parameters, so a y_of_x graph keeps t_values empty; the
            // first test checks this after the jump is resolved.
            if (kind == formula_kind::polar_R || kind == formula_kind::parametric_x)
                g.t_values->add(s.t);
        }
        return g;
    }
};

TEST_F(StoredJumpTest, JumpReplacesTheLastSampleByBothSidesAndItself)
{
    // y = 1/x in a tall view: both samples inside it.
    set_view(800, 600, -6, 6, -300, 300);
    tpointset& g =
        graph("y=[1]/[x]", formula_kind::y_of_x, {{-0.5L, -2, 0}, {-0.005L, -200, 0}, {0.01L, 100, 0}});
    // Starts at -1, outside (0, 1), so the range checks show that find_asymtote wrote the jump's
    // position.
    extended position = -1;
    EXPECT_TRUE(form.find_asymtote(g, position));
    EXPECT_GT(position, 0);
    EXPECT_LT(position, 1);
    // Three samples plus the two sides of the pole: 3 + 2 = 5 points, with both sides between the
    // second and third samples.
    ASSERT_EQ(g.x_values->size, 5);
    EXPECT_EQ((*g.x_values)[1], -0.005L);
    EXPECT_LT((*g.x_values)[2], 0);
    EXPECT_LT((*g.y_values)[2], -300);
    EXPECT_GT((*g.x_values)[3], 0);
    EXPECT_GT((*g.y_values)[3], 300);
    EXPECT_EQ((*g.x_values)[4], 0.01L);
    EXPECT_EQ((*g.y_values)[4], 100);
    // The side below the view gets 7 and the side above restarts at 6, the status that
    // LastPointOutsideTheViewIsPenUp gives a point outside the view.
    EXPECT_EQ(statuses(g), (std::vector<int>{6, 1, 7, 6, 1}));
    EXPECT_EQ(links(g), (std::vector<int>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(g.t_values->size, 0);
}

TEST_F(StoredJumpTest, SidesInsideAVeryTallViewAreKeptApartByABreak)
{
    // The search ends by its step before the sides of 1/x leave a view this
    // tall; the far side is a break, so the drawing does not join them.
    set_view(800, 600, -6, 6, -1e13L, 1e13L);
    tpointset& g =
        graph("y=[1]/[x]", formula_kind::y_of_x, {{-0.5L, -2, 0}, {-0.005L, -200, 0}, {0.01L, 100, 0}});
    extended position = 0;
    EXPECT_TRUE(form.find_asymtote(g, position));
    ASSERT_EQ(g.x_values->size, 5);
    EXPECT_LT((*g.y_values)[2], -1e9L);
    EXPECT_GT((*g.y_values)[3], 1e9L);
    // In this view the sides stay inside it, so the far side gets status 8, the break the comment
    // above describes, in place of the pen-up restart.
    EXPECT_EQ(statuses(g), (std::vector<int>{6, 1, 1, 8, 1}));
}

TEST_F(StoredJumpTest, LastPointOutsideTheViewIsPenUp)
{
    // Default view: the second sample (y = 100) lies above it.
    tpointset& g = graph("y=[1]/[x]", formula_kind::y_of_x, {{-0.5L, -2, 0}, {0.01L, 100, 0}});
    extended position = 0;
    EXPECT_TRUE(form.find_asymtote(g, position));
    // Two samples plus two sides; the last sample, with y = 100, lies outside the view and so ends
    // with status 6.
    ASSERT_EQ(g.x_values->size, 4);
    EXPECT_EQ(statuses(g).back(), 6);
}

TEST_F(StoredJumpTest, SmoothTurnChangesNothing)
{
    tpointset& g = graph("y=x^[2]", formula_kind::y_of_x, {{-0.01L, 0.0001L, 0}, {0.005L, 0.000025L, 0}});
    extended position = 0;
    // x^2 has no jump between the samples, so the call returns false and adds no point.
    EXPECT_FALSE(form.find_asymtote(g, position));
    EXPECT_EQ(g.x_values->size, 2);
    EXPECT_EQ(statuses(g), (std::vector<int>{6, 1}));
}

TEST_F(StoredJumpTest, ParametersOfPolarAndParametricGraphsFollowTheSides)
{
    set_view(800, 600, -300, 300, -300, 300);
    struct Case {
        std::string name;
        bool degrees;
    };
    for (const Case& c : std::vector<Case>{{"radians", false}, {"degrees", true}}) {
        SCOPED_TRACE(c.name);
        // Degree mode changes the angle the formula is given; it is set back to radians after the
        // loop so later tests are not affected.
        form.angle_in_degrees = c.degrees;
        // R = 1/(theta - 1) (theta - 1 degree in degree mode) has its pole at
        // theta = 1.
        const extended ta = 0.99L, tb = 1.02L;
        // Converts the parameter to radians for cos and sin: pi / 180 per degree, 1 in radian
        // mode.
        const extended unit = c.degrees ? pi / 180 : 1;
        const auto point = [&](extended t) {
            const extended r = 1 / (t - 1);
            return Sample{r * std::cos(t * unit), r * std::sin(t * unit), t};
        };
        tpointset& g = graph("R=[1]/[{q}-1]", formula_kind::polar_R, {point(ta), point(tb)});
        extended position = 0;
        EXPECT_TRUE(form.find_asymtote(g, position));
        // Two samples plus two sides give four parameters, in step with the four points.
        ASSERT_EQ(g.t_values->size, 4);
        ASSERT_EQ(g.x_values->size, 4);
        const Trealdata& t = *g.t_values;
        EXPECT_EQ(t[0], ta);
        EXPECT_LT(t[1], 1);
        EXPECT_GT(t[2], 1);
        EXPECT_NEAR(static_cast<double>(t[1]), 1.0, 1e-2);
        EXPECT_NEAR(static_cast<double>(t[2]), 1.0, 1e-2);
        EXPECT_EQ(t[3], tb);
        // Each stored side is the curve's point at its stored parameter.
        for (int i : {1, 2, 3}) {
            const Sample p = point(t[i]);
            // A relative tolerance plus 1e-12 absolute, so coordinates near zero are not required
            // to match exactly.
            EXPECT_NEAR(static_cast<double>((*g.x_values)[i]), static_cast<double>(p.x),
                        1e-12 * std::fabs(static_cast<double>(p.x)) + 1e-12) << i;
            EXPECT_NEAR(static_cast<double>((*g.y_values)[i]), static_cast<double>(p.y),
                        1e-12 * std::fabs(static_cast<double>(p.y)) + 1e-12) << i;
        }
        // Clears the graphs so the degrees pass starts with none left from the radians pass.
        form.pointsets.clear();
    }
    form.angle_in_degrees = false;
}

TEST_F(StoredJumpTest, ParametricPairEvaluatesBothHalves)
{
    set_view(800, 600, -6, 6, -300, 300);
    const auto point = [](extended t) { return Sample{t, 1 / t, t}; };
    tpointset& g = graph("x=t", formula_kind::parametric_x, {point(-0.004L), point(0.01L)});
    // The y half of the pair lives on its own partner pointset, and the links are set both ways
    // before the search so that both halves can be evaluated.
    tpointset& half = tpointset::CreatePartner(form.pointsets, form.graph_pen);
    half.formula = formula("y=[1]/[t]", formula_kind::parametric_y);
    g.partner = &half;
    half.first_of_pair = &g;
    extended position = 0;
    EXPECT_TRUE(form.find_asymtote(g, position));
    ASSERT_EQ(g.x_values->size, 4);
    ASSERT_EQ(g.t_values->size, 4);
    EXPECT_LT((*g.x_values)[1], 0);
    EXPECT_LT((*g.y_values)[1], -300);
    EXPECT_GT((*g.x_values)[2], 0);
    EXPECT_GT((*g.y_values)[2], 300);
}

} // namespace
