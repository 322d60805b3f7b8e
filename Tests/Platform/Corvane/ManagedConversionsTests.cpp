/*
 * Checks that converting a double to a 32-bit integer and taking an absolute value have defined
 * results at the edges of the range.
 */
#include "Platform/Corvane/ManagedConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
TEST(ManagedConversionsTest, FloatingValuesTruncateAndSaturateToInt32)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case
    {
        double value;
        int32_t converted;
    };
    // Fractions are cut towards zero, so -1.9 gives -1 and not -2. Values beyond either limit stop
    // at that limit, and a NaN becomes 0.
    const Case cases[] = {{1.9, 1},
                          {-1.9, -1},
                          {2147483647.0, kMax},
                          {2147483648.0, kMax},
                          {-2147483648.0, kMin},
                          {-2147483649.0, kMin},
                          {std::nan(""), 0},
                          {std::numeric_limits<double>::infinity(), kMax},
                          {-std::numeric_limits<double>::infinity(), kMin}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(corvane::ConvertToInt32(c.value), c.converted);
    }
}

TEST(ManagedConversionsTest, AbsoluteValueWrapsAtTheMostNegativeInt32)
{
    // The positive counterpart, 2147483648, is one more than an int32_t can hold, so the value
    // comes back unchanged.
    EXPECT_EQ(corvane::AbsInt32(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(corvane::AbsInt32(-7), 7);
    EXPECT_EQ(corvane::AbsInt32(7), 7);
}
}
