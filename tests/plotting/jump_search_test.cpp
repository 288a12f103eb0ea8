#include "plotting/asymptote.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// y = f(x) between two samples at xa and xb; f gives false where it fails.
using Explicit = std::function<bool(extended x, extended& y)>;

Tpoint_between between(const Explicit& f, extended xa, extended xb, int* calls = nullptr)
{
    return [=](extended t, Tworld_point& p) {
        if (calls)
            ++*calls;
        p.x = t * xb + (1 - t) * xa;
        return f(p.x, p.y);
    };
}

const Touter_bounds view{-5, 5, -4, 4};

bool reciprocal(extended x, extended& y)
{
    if (x == 0)
        return false;
    y = 1 / x;
    return true;
}
bool tangent(extended x, extended& y)
{
    y = std::tan(x);
    return true;
}
bool sign(extended x, extended& y)
{
    if (x == 0)
        return false;
    y = x / std::fabs(x);
    return true;
}
bool square(extended x, extended& y)
{
    y = x * x;
    return true;
}
bool root(extended x, extended& y)
{
    if (x < 0)
        return false;
    y = std::sqrt(x);
    return true;
}

TEST(FindJump, PolesAreJumpsWithBothSidesBeyondTheView)
{
    const extended half_pi = std::acos(-1.0L) / 2;
    struct Case {
        std::string name;
        Explicit f;
        extended xa, xb, pole;
    };
    const std::vector<Case> cases{
        {"1/x", reciprocal, -0.004L, 0.006L, 0},
        {"1/x pole near the second sample", reciprocal, -0.0099L, 0.0001L, 0},
        {"tan x", tangent, half_pi - 0.003L, half_pi + 0.007L, half_pi},
        {"tan x falling side first", tangent, -half_pi - 0.0081L, -half_pi + 0.0019L, -half_pi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tjump_result r = find_jump(between(c.f, c.xa, c.xb), view);
        EXPECT_TRUE(r.jump);
        EXPECT_TRUE(r.refined);
        EXPECT_LT(r.p0.x, c.pole);
        EXPECT_GT(r.p1.x, c.pole);
        EXPECT_TRUE(view.outside(r.p0));
        EXPECT_TRUE(view.outside(r.p1));
        // Opposite sides of the pole go opposite ways.
        EXPECT_LT(r.p0.y * r.p1.y, 0);
        // Pb is the second sample itself (it evaluates).
        EXPECT_EQ(r.pb.x, c.xb);
        EXPECT_EQ(r.fb, 1);
        // The fractions given for the sides are where they were evaluated.
        Tworld_point q;
        ASSERT_TRUE(between(c.f, c.xa, c.xb)(r.f0, q));
        EXPECT_EQ(q.x, r.p0.x);
        EXPECT_EQ(q.y, r.p0.y);
        ASSERT_TRUE(between(c.f, c.xa, c.xb)(r.f1, q));
        EXPECT_EQ(q.x, r.p1.x);
        EXPECT_EQ(q.y, r.p1.y);
        EXPECT_LT(r.f0, r.f1);
    }
}

TEST(FindJump, StepBetweenLevelsIsFoundSmooth)
{
    // x/|x|: the middle trial lies on one of the two levels, so it falls
    // inside the circle on the chord at once; the step is left as traced.
    struct Case {
        extended xa, xb;
    };
    const std::vector<Case> cases{{-0.004L, 0.006L}, {-0.009L, 0.001L}, {-0.005L, 0.005L}};
    for (const Case& c : cases) {
        const Tjump_result r = find_jump(between(sign, c.xa, c.xb), view);
        EXPECT_FALSE(r.jump) << static_cast<double>(c.xa);
        EXPECT_TRUE(r.refined);
    }
}

TEST(FindJump, SmoothCurvesAreNoJumps)
{
    struct Case {
        std::string name;
        Explicit f;
        extended xa, xb;
    };
    const std::vector<Case> cases{
        {"turning point of x^2", square, -0.004L, 0.006L},
        {"x^2 away from the turn", square, 1.0L, 1.01L},
        {"tan x between poles", tangent, 0.3L, 0.31L},
        {"1/x far from the pole", reciprocal, 2.0L, 2.01L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tjump_result r = find_jump(between(c.f, c.xa, c.xb), view);
        EXPECT_FALSE(r.jump);
        EXPECT_TRUE(r.refined);
    }
}

TEST(FindJump, FailureAtTheFirstSampleIsAJumpWithNothingRefined)
{
    const Tjump_result r = find_jump(between(root, -0.01L, 0.01L), view);
    EXPECT_TRUE(r.jump);
    EXPECT_FALSE(r.refined);
    EXPECT_EQ(r.position, 0);
}

TEST(FindJump, FailuresInsideTheIntervalMoveTheTrialOn)
{
    // 1/x with its pole exactly in the middle: the first middle trial fails
    // and moves on by a tenth.
    const Tjump_result r = find_jump(between(reciprocal, -0.005L, 0.005L), view);
    EXPECT_TRUE(r.jump);
    EXPECT_TRUE(r.refined);
    EXPECT_LT(r.p0.x, 0);
    EXPECT_GT(r.p1.x, 0);
}

TEST(FindJump, EndlessFailuresAreBounded)
{
    struct Case {
        std::string name;
        Explicit f;
    };
    // Evaluations that fail everywhere past the first sample, or everywhere
    // past a point inside the interval: the retry loops give up.
    const std::vector<Case> cases{
        {"fails past the first sample",
         [](extended x, extended& y) {
             y = x;
             return x <= -1;
         }},
        {"fails past the middle",
         [](extended x, extended& y) {
             y = x * x;
             return x < -0.9999L || (x > -0.99991L && x < 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        const Tjump_result r = find_jump(between(c.f, -1, 1, &calls), view);
        EXPECT_TRUE(r.jump);
        EXPECT_FALSE(r.refined);
        EXPECT_LE(calls, 3 * (jump_search_limits::max_failed_tries + 1) + jump_search_limits::max_halvings);
    }
}

TEST(FindJump, NonFiniteValuesCountAsFailures)
{
    // A formula whose value overflows to infinity is treated like one that
    // fails: the first sample failing gives an unrefined jump.
    const Explicit infinite = [](extended, extended& y) {
        y = HUGE_VALL;
        return true;
    };
    const Tjump_result r = find_jump(between(infinite, 0, 1), view);
    EXPECT_TRUE(r.jump);
    EXPECT_FALSE(r.refined);
}

} // namespace
