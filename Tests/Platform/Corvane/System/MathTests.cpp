/*
 * Checks rounding of midpoints in both modes, then the argument limits and NaN handling of the
 * other Math functions. Refusals are caught as ScriptThrow without looking at the class raised.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Math.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <cmath>
#include <limits>

namespace
{
using corvane::ScriptThrow;
using kestrum::test::CorvaneTest;

class MathFunctions : public CorvaneTest
{
};

TEST_F(MathFunctions, RoundMidpointsByModeAndCheckArguments)
{
    using System::Math;
    using System::MidpointRounding;
    struct RoundCase
    {
        double value;
        int digits;
        MidpointRounding mode;
        double expected;
    };
    // 2.5, 1.25 and 2.125 are exact in binary, so these are true midpoints and the mode alone
    // decides: 1.25 to one digit is 1.2 or 1.3. 1e20 has no fraction to round and must come back
    // unchanged.
    const RoundCase cases[] = {
        {2.5, 0, MidpointRounding::ToEven, 2.0},          {3.5, 0, MidpointRounding::ToEven, 4.0},
        {-2.5, 0, MidpointRounding::ToEven, -2.0},        {2.5, 0, MidpointRounding::AwayFromZero, 3.0},
        {-2.5, 0, MidpointRounding::AwayFromZero, -3.0},  {1.25, 1, MidpointRounding::ToEven, 1.2},
        {1.25, 1, MidpointRounding::AwayFromZero, 1.3},   {2.125, 2, MidpointRounding::ToEven, 2.12},
        {2.125, 2, MidpointRounding::AwayFromZero, 2.13}, {1e20, 2, MidpointRounding::ToEven, 1e20},
    };
    for (const RoundCase& item : cases)
    {
        SCOPED_TRACE(item.value);
        EXPECT_DOUBLE_EQ(Math::Round(item.value, item.digits, item.mode), item.expected);
    }
    // With no mode given, a midpoint goes to the even neighbour, here 0.
    EXPECT_EQ(Math::Round(0.5), 0.0);
    EXPECT_THROW(Math::Round(1.0, 16), ScriptThrow);
    // The magnitude 2147483648 does not fit in 32 bits, so this raises and doesn't wrap.
    EXPECT_THROW(Math::Abs(std::numeric_limits<int32_t>::min()), ScriptThrow);
    // The lower bound 5 is above the upper bound 2.
    EXPECT_THROW(Math::Clamp(1, 5, 2), ScriptThrow);
    EXPECT_EQ(Math::Clamp(7, 0, 5), 5);
    // NaN wins from either side, which a plain comparison would not ensure.
    EXPECT_TRUE(std::isnan(Math::Max(1.0, std::nan(""))));
    EXPECT_TRUE(std::isnan(Math::Min(std::nan(""), 1.0)));
    EXPECT_EQ(Math::Max(3, 9), 9);
    EXPECT_DOUBLE_EQ(Math::Log(8.0, 2.0), 3.0);
    // The logarithm of base 1 is zero, and the division by it must give NaN and not infinity.
    EXPECT_TRUE(std::isnan(Math::Log(8.0, 1.0)));
}
}
