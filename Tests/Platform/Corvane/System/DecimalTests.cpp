/*
 * Checks that decimal numbers keep their scale through parsing and writing, that bad text raises
 * the right exception class, and that equality ignores scale and the sign of zero.
 */
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Decimal.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"
#include "Tests/Support/CorvaneTestSupport.h"

namespace decimal_tests
{
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using System::Decimal;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

class Decimals : public CorvaneTest
{
};

TEST_F(Decimals, InvariantTextReadsAndWritesWithItsScale)
{
    struct Case
    {
        const char* text;
        const char* written;
    };
    // The largest value is 2^96 - 1, and at most 28 decimals are kept. Excess digits round half to
    // even: a tail of 785 becomes 78, 775 also becomes 78, but 7851 lies above the half and
    // becomes 79. Negative zero loses its sign but keeps its two decimals.
    const Case cases[] = {
        {"0.99", "0.99"},
        {" 1.50 ", "1.50"},
        {"-3", "-3"},
        {"+7.", "7"},
        {".5", "0.5"},
        {"-0.00", "0.00"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"0.12345678901234567890123456785", "0.1234567890123456789012345678"},
        {"0.12345678901234567890123456775", "0.1234567890123456789012345678"},
        {"0.123456789012345678901234567851", "0.1234567890123456789012345679"},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(Decimal::Parse(Text(entry.text)).ToUtf8(), entry.written) << entry.text;
    // The magnitude of INT64_MIN does not fit in an int64_t, so it cannot be had by plain
    // negation.
    EXPECT_EQ(Decimal::FromInt64(INT64_MIN).ToUtf8(), "-9223372036854775808");
}

TEST_F(Decimals, BadTextIsRefusedAsTheLibraryRefusesIt)
{
    for (const char* text : {"", "-", "1.2.3", "1,5", "1e3", "abc", "."})
        EXPECT_EQ(RaisedClass([&] { Decimal::Parse(Text(text)); }), "FormatException") << text;
    // One above the largest value: the text is well formed, so this is an overflow and not a
    // format error.
    EXPECT_EQ(RaisedClass([] { Decimal::Parse(Text("79228162514264337593543950336")); }), "OverflowException");
    EXPECT_EQ(RaisedClass([] { Decimal::Parse(nullptr); }), "ArgumentNullException");
    Decimal result;
    EXPECT_FALSE(Decimal::TryParse(Text("x"), result));
    EXPECT_TRUE(Decimal::TryParse(Text("2.5"), result));
}

TEST_F(Decimals, EqualityIsByValue)
{
    EXPECT_TRUE(Decimal::Parse(Text("1.5")) == Decimal::Parse(Text("1.500")));
    EXPECT_TRUE(Decimal::Parse(Text("-0")) == Decimal::FromInt64(0));
    EXPECT_FALSE(Decimal::Parse(Text("-1.5")) == Decimal::Parse(Text("1.5")));
    // Both have the digit 1 and differ only in scale, so comparing digits alone would call them
    // equal.
    EXPECT_FALSE(Decimal::Parse(Text("0.1")) == Decimal::Parse(Text("0.01")));
}
}
