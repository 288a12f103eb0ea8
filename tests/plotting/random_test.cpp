#include "plotting/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Puts the generator back where it was, so that other tests see the program's
// sequence undisturbed.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = random_seed; }
    void TearDown() override { random_seed = saved_; }

private:
    std::uint32_t saved_ = 0;
};

TEST_F(RandomTest, StateFollowsTheCongruentialRuleFromZero)
{
    random_seed = 0;
    // X := X * 134775813 + 1 (mod 2^32) from 0.
    const std::vector<std::uint32_t> states{1u, 134775814u, 3698175007u, 870078620u, 1172187917u, 2884733762u};
    for (std::uint32_t expected : states) {
        Random(10);
        EXPECT_EQ(random_seed, expected);
    }
}

TEST_F(RandomTest, ValueIsHighWordOfStateTimesRange)
{
    struct Case {
        std::int32_t n;
        std::vector<std::int32_t> values; // the first six draws from state 0
    };
    const std::vector<Case> cases{
        {10, {0, 0, 8, 2, 2, 6}},
        {80, {0, 2, 68, 16, 21, 53}},
        {1, {0, 0, 0, 0, 0, 0}},
        {2147483647, {0, 67387906, 1849087502, 435039309, 586093958, 1442366880}},
    };
    for (const Case& c : cases) {
        random_seed = 0;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(Random(c.n), c.values[i]) << "n " << c.n << " draw " << i;
    }
}

TEST_F(RandomTest, ValuesStayWithinRangeAtTheExtremesOfTheState)
{
    struct Case {
        std::uint32_t state_before;
        std::int32_t n;
        std::uint32_t state_after;
        std::int32_t expected;
    };
    const std::vector<Case> cases{
        {1298181734u, 80, 0xFFFFFFFFu, 79}, // the largest state maps to n - 1
        {0xFFFFFFFFu, 80, 4160191484u, 77},
        {0xFFFFFFFFu, 1, 4160191484u, 0},
    };
    for (const Case& c : cases) {
        random_seed = c.state_before;
        EXPECT_EQ(Random(c.n), c.expected);
        EXPECT_EQ(random_seed, c.state_after);
    }
    // Over a long run every value lies in 0 .. n - 1 and every value occurs.
    random_seed = 0;
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 7000; ++i) {
        const std::int32_t v = Random(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        ++seen[static_cast<std::size_t>(v)];
    }
    for (int count : seen)
        EXPECT_GT(count, 0);
}

TEST_F(RandomTest, EmptyRangeGivesZeroAndStillSteps)
{
    random_seed = 0;
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(random_seed, 1u);
    EXPECT_EQ(Random(-5), 0);
    EXPECT_EQ(random_seed, 134775814u);
}

} // namespace
