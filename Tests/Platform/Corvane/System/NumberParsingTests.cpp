/*
 * Checks how text becomes a number, or which script exception it raises, for the integer and
 * floating-point types under various NumberStyles. The table tests pass each row through Parsed,
 * which folds a result and a failure into one string, so a single comparison covers both. Further
 * tests call TryParse and ParseRealText directly, where failure is reported by a return value and
 * not by a throw.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <cmath>
#include <limits>

namespace
{
using namespace corvane;
using namespace System::Globalization;
using kestrum::test::CorvaneTest;

// Adds nothing to CorvaneTest beyond a suite name of its own.
class NumberParsing : public CorvaneTest
{
};

// "value" or "raises <class>".
template<class Members, class T>
std::string Parsed(const char* text, NumberStyles styles)
{
    // Only ScriptThrow is turned into text; another C++ exception passes through to the test and
    // fails it there.
    try
    {
        // T picks the way back to text. Floating-point values use the round-trip format "R", so a
        // wrong last bit shows in the string. Integers use std::to_string, which promotes uint8_t
        // to int and so gives "255" and not a character.
        const T value = Members::Parse(String::New(text), styles);
        if constexpr (std::is_floating_point_v<T>)
            return Members::ToString(value, String::New("R"))->ToUtf8();
        else
            return std::to_string(value);
    }
    catch (const ScriptThrow& thrown)
    {
        return std::string("raises ") + thrown.GetException()->GetClass().GetName();
    }
}

struct Case
{
    const char* text;
    NumberStyles styles;
    // Compared by content with the std::string from Parsed, so a failure row must spell out
    // "raises " and the class name exactly.
    const char* expected;
};

TEST_F(NumberParsing, Int32TableOfStylesAndFailures)
{
    const auto number = static_cast<NumberStyles>(Number);
    // Style and range fail differently: "1.5" is a FormatException under Integer, but under number
    // the point is allowed and the lost fraction is an OverflowException. Hex digits fill the
    // bits, so "ffffffff" is -1, while the 33 bits of "1FFFFFFFF" overflow. The currency literal
    // is split because a hex escape takes in each hex digit that follows, and the 5 would become
    // part of it.
    const Case cases[] = {
        {"42", Integer, "42"},
        {"  -17 ", Integer, "-17"},
        {"+0", Integer, "0"},
        {"2147483647", Integer, "2147483647"},
        {"-2147483648", Integer, "-2147483648"},
        {"2147483648", Integer, "raises OverflowException"},
        {"-2147483649", Integer, "raises OverflowException"},
        {"99999999999999999999999", Integer, "raises OverflowException"},
        {"", Integer, "raises FormatException"},
        {"   ", Integer, "raises FormatException"},
        {"12a", Integer, "raises FormatException"},
        {"1,234", Integer, "raises FormatException"},
        {"1,234", number, "1234"},
        {"1.0", number, "1"},
        {"1.5", number, "raises OverflowException"},
        {"1.5", Integer, "raises FormatException"},
        {" 42", None, "raises FormatException"},
        {"(12)", Any, "-12"},
        {"12-", Any, "-12"},
        {"1e3", Any, "1000"},
        {"\xC2\xA4"
         "5",
         Currency, "5"},
        {"FF", HexNumber, "255"},
        {"ffffffff", HexNumber, "-1"},
        {"1FFFFFFFF", HexNumber, "raises OverflowException"},
        {"-FF", HexNumber, "raises FormatException"},
        {"0x10", HexNumber, "raises FormatException"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.text);
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((Parsed<System::Int32, int32_t>(item.text, item.styles)), item.expected);
    }
}

TEST_F(NumberParsing, OtherIntegerWidthsKeepTheirRanges)
{
    EXPECT_EQ((Parsed<System::Byte, uint8_t>("255", Integer)), "255");
    EXPECT_EQ((Parsed<System::Byte, uint8_t>("256", Integer)), "raises OverflowException");
    // The sign is valid under Integer, so a negative value fails on range and not on format. "-0"
    // below passes because its value is zero.
    EXPECT_EQ((Parsed<System::UInt32, uint32_t>("-1", Integer)), "raises OverflowException");
    EXPECT_EQ((Parsed<System::UInt32, uint32_t>("-0", Integer)), "0");
    // The magnitude 9223372036854775808 fits only with a minus sign; the next row gives the same
    // digits without one and overflows.
    EXPECT_EQ((Parsed<System::Int64, int64_t>("-9223372036854775808", Integer)), "-9223372036854775808");
    EXPECT_EQ((Parsed<System::Int64, int64_t>("9223372036854775808", Integer)), "raises OverflowException");
    EXPECT_EQ((Parsed<System::UInt64, uint64_t>("18446744073709551615", Integer)), "18446744073709551615");
    EXPECT_EQ((Parsed<System::UInt64, uint64_t>("18446744073709551616", Integer)), "raises OverflowException");
    EXPECT_EQ((Parsed<System::Int16, int16_t>("FFFF", HexNumber)), "-1");
}

TEST_F(NumberParsing, DoubleTable)
{
    // With thousands allowed "1,234.5" reads as 1234.5, while the row using Float alone refuses
    // "1,5". Size errors are not symmetric: "1e309" overflows, but "1e-400" quietly becomes 0.
    const auto standard = static_cast<NumberStyles>(Float | AllowThousands);
    const Case cases[] = {
        {"1.5", standard, "1.5"},
        {"-0.30000000000000004", standard, "-0.30000000000000004"},
        {"1,234.5", standard, "1234.5"},
        {"1e300", standard, "1E+300"},
        {"1.7976931348623157E+308", standard, "1.7976931348623157E+308"},
        {"1e309", standard, "raises OverflowException"},
        {"1e-400", standard, "0"},
        {".5", standard, "0.5"},
        {"5.", standard, "5"},
        {"  NaN ", standard, "NaN"},
        {"Infinity", standard, "Infinity"},
        {"-Infinity", standard, "-Infinity"},
        {"nan", standard, "raises FormatException"},
        {"1.5.2", standard, "raises FormatException"},
        {"1,5", Float, "raises FormatException"},
        {"e5", standard, "raises FormatException"},
        {"1e", standard, "raises FormatException"},
        {"0.1", Integer, "raises FormatException"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.text);
        EXPECT_EQ((Parsed<System::Double, double>(item.text, item.styles)), item.expected);
    }
    EXPECT_EQ((Parsed<System::Single, float>("3.4e38", standard)), "3.4E+38");
    // The largest float is about 3.4028e38, so 3.4e38 fits and 3.5e38 does not.
    EXPECT_EQ((Parsed<System::Single, float>("3.5e38", standard)), "raises OverflowException");
}

TEST_F(NumberParsing, ReadsOnlyItsInputAndRoundsCorrectly)
{
    // Many digits: the text is kept to what rounding needs, and a value halfway between two
    // doubles with a far-off sticky digit rounds up.
    std::string longText = "9007199254740993.";
    longText += std::string(2000, '0');
    longText += "1";
    double value = 0;
    // An assertion and not an expectation, since the value compared next means nothing if the
    // parse failed.
    ASSERT_TRUE(System::Double::TryParse(String::New(longText.c_str()), value));
    // 9007199254740993 is 2^53 + 1, midway between the doubles ending in 992 and 994. A plain tie
    // goes to the even one, 992, so reaching 994 proves that the last digit, after 2000 zeros, was
    // counted.
    EXPECT_EQ(value, 9007199254740994.0);
    // A text that stops inside the exponent is not read past its end.
    const char16_t units[] = {u'1', u'e', u'5'};
    // The view covers just "1e", though a 5 follows in memory. Reading one unit too far would find
    // a valid "1e5" and not the bad format expected here.
    EXPECT_EQ(ParseRealText(std::u16string_view(units, 2), Float, false, value), NumberParseResult::kBadFormat);
}

TEST_F(NumberParsing, TryParseReportsInsteadOfRaising)
{
    // Starts away from zero, so the check after the null text shows that a failed TryParse writes
    // 0.
    int32_t value = 7;
    EXPECT_FALSE(System::Int32::TryParse(nullptr, value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(System::Int32::TryParse(String::New("x"), value));
    EXPECT_TRUE(System::Int32::TryParse(String::New("-5"), value));
    EXPECT_EQ(value, -5);
    EXPECT_THROW(System::Int32::Parse(nullptr), ScriptThrow);
}
}
