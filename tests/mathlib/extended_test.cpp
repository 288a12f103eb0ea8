#include "mathlib/extended.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Extended, HoldsValuesBeyondDouble)
{
    const extended big = 1e2400L;
    EXPECT_GT(big, static_cast<extended>(std::numeric_limits<double>::max()));
    EXPECT_GT(big * big, 1e4800L);
}
