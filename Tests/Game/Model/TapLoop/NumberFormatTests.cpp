/*
 * Checks the number helpers behind coin texts: short and compact formatting, clamping and
 * interpolation, truncation, rounding and comparison. Most tests are tables of inputs with the
 * exact result expected, and NaN, infinity and the largest double come up repeatedly because each
 * helper settles them in its own way. The helpers are static and the fixture adds no state of its
 * own, so the tests do not depend on order.
 */
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace
{
class NumberFormatTest : public kestrum::test::CorvaneTest
{
protected:
    static std::string Short(double x) { return NumberFormat::FormatShort(corvane::String::New("0.##"), x)->ToUtf8(); }
    static std::string Compact(bool formatSmall, bool cap, double x)
    {
        return NumberFormat::FormatCompact(formatSmall, cap, x)->ToUtf8();
    }
};

// Decimals are cut, not rounded: 1,239,999 is 1.23M, and 999,999.9 stays 999.99K instead of
// becoming 1000K. Below a thousand there are none, so 999.99 shows 999 and -2.5 shows -2. After K,
// M, B and T the units run from aa to bz, the 56th, which also serves for everything larger.
TEST_F(NumberFormatTest, ShortTextShowsTwoTruncatedDecimalsPerUnitOfAThousand)
{
    const struct
    {
        double x;
        const char* text;
    } cases[] = {
        {0.0, "0"},           {1.0, "1"},
        {999.99, "999"},      {-2.5, "-2"},
        {1000.0, "1K"},       {1234567.0, "1.23M"},
        {1239999.0, "1.23M"}, {999999.9, "999.99K"},
        {-1500.0, "-1.5K"},   {1e9, "1B"},
        {1e12, "1T"},         {1e15, "1aa"},
        {1e18, "1ab"},        {1e168, "1bz"},
        {std::nan(""), "0"},  {-std::numeric_limits<double>::infinity(), "-Infinitybz"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(Short(c.x), c.text);
    }
}

TEST_F(NumberFormatTest, ShortTextPastTheLastUnitKeepsEveryIntegerDigit)
{
    const std::string text = Short(1.7976931348623157e308);
    EXPECT_EQ(text.substr(text.size() - 2), "bz");
    // 1.79...e308 / 1000^56 is about 1.8e140: 141 integer digits, no decimals, no exponent.
    EXPECT_EQ(text.size(), 141u + 2u);
    EXPECT_EQ(text.substr(0, 3), "179");
}

// The powers are built by repeated multiplication and may differ slightly from the exact ones. A
// value just short of its power would show 999.99 with the unit before, which the leading 1 rules
// out. The set ends up with one entry per unit only if no two units share a name.
TEST_F(NumberFormatTest, EveryPowerOfAThousandShowsOneWithItsOwnUnit)
{
    std::set<std::string> units;
    double value = 1.0;
    for (int32_t k = 1; k <= NumberFormat::kUnitCount; ++k)
    {
        value *= 1000.0;
        SCOPED_TRACE(k);
        const std::string text = Short(value);
        ASSERT_EQ(text.substr(0, 1), "1");
        EXPECT_NE(text[1], '.') << text;
        units.insert(text.substr(1));
    }
    EXPECT_EQ(units.size(), static_cast<size_t>(NumberFormat::kUnitCount));
}

TEST_F(NumberFormatTest, CompactTextUsesFourUnitsAndMarksWhatRunsPastThem)
{
    const struct
    {
        bool formatSmall;
        bool cap;
        double x;
        const char* text;
    } cases[] = {
        {false, false, 12.34, "12"},        {true, false, 12.34, "12.34"},       {true, false, 12.345, "12.34"},
        {false, false, 1500.0, "1.5K"},     {false, false, -2500000.0, "-2.5M"}, {false, true, 5e15, ">999T"},
        {false, false, 5e15, "5000T"},      {false, true, 999.99e12, "999.99T"}, {false, false, std::nan(""), "0"},
        {true, false, std::nan(""), "NaN"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(Compact(c.formatSmall, c.cap, c.x), c.text);
    }
}

TEST_F(NumberFormatTest, ClampAndLerpTreatNaNAsTheLowerBound)
{
    const double nan = std::nan("");
    EXPECT_EQ(NumberFormat::Clamp(5.0, 5.0, 10.0), 5.0);
    // With the bounds crossed, the upper one wins.
    EXPECT_EQ(NumberFormat::Clamp(7.0, 5.0, 3.0), 3.0);
    EXPECT_EQ(NumberFormat::Clamp(nan, 5.0, 10.0), 5.0);
    EXPECT_EQ(NumberFormat::Clamp(12.0, 5.0, 10.0), 10.0);
    EXPECT_EQ(NumberFormat::Clamp01(nan), 0.0);
    EXPECT_EQ(NumberFormat::Clamp01(-1.0), 0.0);
    EXPECT_EQ(NumberFormat::Clamp01(2.0), 1.0);
    EXPECT_EQ(NumberFormat::Lerp01(10.0, 20.0, nan), 10.0);
    // Lerp01 limits the fraction 3 to 1 and stops at 20, while LerpUnclamped goes on to 10 + 10 *
    // 3 = 40.
    EXPECT_EQ(NumberFormat::Lerp01(10.0, 20.0, 3.0), 20.0);
    EXPECT_EQ(NumberFormat::Lerp01(10.0, 20.0, 0.25), 12.5);
    EXPECT_EQ(NumberFormat::LerpUnclamped(10.0, 20.0, 3.0), 40.0);
}

// 1999.999 is 1.999K, is cut to 1.99K and comes back as 1990. A negative number goes down and not
// toward zero, so -3.5 gives -4, although the short text cuts -2.5 to -2.
TEST_F(NumberFormatTest, DisplayPrecisionIsWhatTheShortTextShows)
{
    const struct
    {
        double x;
        double expected;
    } cases[] = {
        {999.9, 999.0}, {1000.0, 1000.0}, {1999.999, 1990.0}, {1234567.0, 1230000.0}, {-3.5, -4.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(NumberFormat::TruncateToDisplayPrecision(c.x), c.expected);
    }
}

TEST_F(NumberFormatTest, DisplayPrecisionOfInfinityEndsAndStaysInfinite)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Infinity divided by a thousand is still infinity, so scaling down until the value is under a
    // thousand would never finish. That the call returns at all is part of the check.
    EXPECT_EQ(NumberFormat::TruncateToDisplayPrecision(infinity), infinity);
    EXPECT_TRUE(std::isnan(NumberFormat::TruncateToDisplayPrecision(std::nan(""))));
    // Scaling the cut value back up must not overflow, even for the largest double.
    EXPECT_TRUE(std::isfinite(NumberFormat::TruncateToDisplayPrecision(1.7976931348623157e308)));
}

TEST_F(NumberFormatTest, SignificantDigitsKeepTheSignAndRoundMidpointsAway)
{
    EXPECT_EQ(NumberFormat::RoundToSignificant(2, 12345.0), 12000.0);
    EXPECT_EQ(NumberFormat::RoundToSignificant(2, -12345.0), -12000.0);
    // Compared with a tolerance because decimal fractions such as 0.046 have no exact double.
    EXPECT_NEAR(NumberFormat::RoundToSignificant(2, 0.0456), 0.046, 1e-15);
    // 250 to one digit is a midpoint, 2.5 hundreds. It goes away from zero to 300, where rounding
    // to even would give 200.
    EXPECT_EQ(NumberFormat::RoundToSignificant(1, 250.0), 300.0);
    EXPECT_EQ(NumberFormat::RoundToSignificant(3, 0.0), 0.0);
}

// The tolerance grows with the values: 50 on 1e15 is a relative difference of 5e-14 and passes,
// 0.0001 on 1 does not. Zero equals only zero, of either sign, so even 1e-300 differs from it.
TEST_F(NumberFormatTest, ApproximateEqualityIsRelativeAndSignAware)
{
    const struct
    {
        double a;
        double b;
        bool equal;
    } cases[] = {
        {0.0, 1e-300, false}, {1e15, 1e15 + 50.0, true}, {-0.0, 0.0, true},  {0.0, 0.0, true},
        {1.0, -1.0, false},   {1.0, 1.0001, false},      {-5.0, -5.0, true}, {std::nan(""), 1.0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(NumberFormat::ApproximatelyEqual(c.a, c.b), c.equal);
    }
}

// 0.1 must appear without the extra digits of its binary approximation, and 1e20 takes the
// exponent form with a capital E and a plus sign.
TEST_F(NumberFormatTest, InvariantTextReadsBackToTheSameValue)
{
    EXPECT_EQ(NumberFormat::ToInvariantText(1234.5)->ToUtf8(), "1234.5");
    EXPECT_EQ(NumberFormat::ToInvariantText(0.1)->ToUtf8(), "0.1");
    EXPECT_EQ(NumberFormat::ToInvariantText(1e20)->ToUtf8(), "1E+20");
}
}
