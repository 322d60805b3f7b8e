/*
 * Runs tables of numbers and format texts through the formatter and compares the results as text.
 * Each table row goes through Check to Formatted, which turns a raised exception into text too, so
 * refused formats sit in the same tables as accepted ones. Separate tables cover standard formats
 * of integers and of reals, custom patterns, and zero or missing integer places. The last test
 * covers the way in from boxed objects and null formats.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/NumberFormatting.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <limits>

namespace
{
using namespace corvane;
using kestrum::test::CorvaneTest;

class NumberFormatting : public CorvaneTest
{
};

// The formatted text, or "raises <class>" when formatting raises.
std::string Formatted(const NumberValue& value, const char* format)
{
    try
    {
        return FormatNumber(value, format);
    }
    catch (const ScriptThrow& thrown)
    {
        // The class name becomes part of the result, so a row that raises unexpectedly fails with
        // a readable mismatch and the rows after it still run.
        return std::string("raises ") + thrown.GetException()->GetClass().GetName();
    }
}

struct Case
{
    NumberValue value;
    const char* format;
    // Both texts are borrowed pointers, so a string built at run time has to outlive the table
    // that uses it.
    const char* expected;
};

void Check(const Case* cases, size_t count)
{
    for (size_t index = 0; index < count; ++index)
    {
        const Case& item = cases[index];
        // Many rows share a format, so the row number, counted from zero, is needed to find the
        // failing one.
        SCOPED_TRACE(std::string("format '") + item.format + "', row " + std::to_string(index));
        EXPECT_EQ(Formatted(item.value, item.format), item.expected);
    }
}

// The type given to Of matters: in hexadecimal, -1 has 8 digits as a 32-bit integer and 16 as a
// 64-bit one, and -2 as int16_t is FFFE. The precision of D counts digits without the sign, so -42
// with 5 is "-00042".
TEST_F(NumberFormatting, StandardFormatsOfIntegers)
{
    // E gives six decimals by default and at least three exponent digits, while G uses two: 12345
    // at two digits is "1.2E+04". The currency texts are split because a hex escape takes in every
    // hex digit after it, so the amount would run into the sign. The smallest int64_t has a
    // magnitude that does not fit its own type, which a plain negation would overflow. R is
    // refused for integers, though reals accept it.
    const Case cases[] = {
        {NumberValue::Of(0), "", "0"},
        {NumberValue::Of(-42), "G", "-42"},
        {NumberValue::Of(42), "D5", "00042"},
        {NumberValue::Of(-42), "d5", "-00042"},
        {NumberValue::Of(255), "X", "FF"},
        {NumberValue::Of(255), "x4", "00ff"},
        {NumberValue::Of(-1), "X", "FFFFFFFF"},
        {NumberValue::Of(int64_t{-1}), "X", "FFFFFFFFFFFFFFFF"},
        {NumberValue::Of(int16_t{-2}), "X", "FFFE"},
        {NumberValue::Of(1234567), "N", "1,234,567.00"},
        {NumberValue::Of(1234567), "N0", "1,234,567"},
        {NumberValue::Of(-999), "N0", "-999"},
        {NumberValue::Of(1234), "F", "1234.00"},
        {NumberValue::Of(1234), "E", "1.234000E+003"},
        {NumberValue::Of(1234), "e2", "1.23e+003"},
        {NumberValue::Of(12345), "G2", "1.2E+04"},
        {NumberValue::Of(1234), "C",
         "\xC2\xA4"
         "1,234.00"},
        {NumberValue::Of(-5), "C0",
         "(\xC2\xA4"
         "5)"},
        {NumberValue::Of(std::numeric_limits<int64_t>::max()), "", "9223372036854775807"},
        {NumberValue::Of(std::numeric_limits<int64_t>::min()), "N0", "-9,223,372,036,854,775,808"},
        {NumberValue::Of(std::numeric_limits<uint64_t>::max()), "", "18446744073709551615"},
        {NumberValue::Of(uint8_t{200}), "D4", "0200"},
        {NumberValue::Of(7), "R", "raises FormatException"},
        {NumberValue::Of(7), "K", "raises FormatException"},
    };
    Check(cases, std::size(cases));
}

// With no precision, a double shows up to 15 significant digits and a float 7, so 0.1 + 0.2 is
// "0.3" and 16777216.0f, with eight digits, becomes "1.677722E+07". R gives enough digits to read
// the same value back.
TEST_F(NumberFormatting, StandardFormatsOfReals)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The general format goes over to an exponent when the number has more integer digits than the
    // precision, as 1234567890123456 does with 16, or when the exponent is below -4: 0.0001 stays,
    // 0.00001 is "1E-05". P multiplies by 100, so 0.125 is 12.50. A result that rounds to zero
    // loses its minus sign, and NaN and the infinities ignore the precision.
    const Case cases[] = {
        {NumberValue::Of(0.1 + 0.2), "", "0.3"},
        {NumberValue::Of(0.1 + 0.2), "R", "0.30000000000000004"},
        {NumberValue::Of(1.0 / 3.0), "", "0.333333333333333"},
        {NumberValue::Of(1.5), "G", "1.5"},
        {NumberValue::Of(1e300), "", "1E+300"},
        {NumberValue::Of(1e300), "R", "1E+300"},
        {NumberValue::Of(1.5e300), "E2", "1.50E+300"},
        {NumberValue::Of(1.7976931348623157e308), "", "1.79769313486232E+308"},
        {NumberValue::Of(1.7976931348623157e308), "R", "1.7976931348623157E+308"},
        {NumberValue::Of(123456789012345.0), "", "123456789012345"},
        {NumberValue::Of(1234567890123456.0), "", "1.23456789012346E+15"},
        {NumberValue::Of(0.0001), "", "0.0001"},
        {NumberValue::Of(0.00001), "", "1E-05"},
        {NumberValue::Of(-0.0), "", "0"},
        {NumberValue::Of(nan), "", "NaN"},
        {NumberValue::Of(infinity), "N2", "Infinity"},
        {NumberValue::Of(-infinity), "", "-Infinity"},
        {NumberValue::Of(1234.5678), "E", "1.234568E+003"},
        {NumberValue::Of(-1234.5), "N1", "-1,234.5"},
        {NumberValue::Of(0.125), "P", "12.50 %"},
        {NumberValue::Of(-0.5), "P0", "-50 %"},
        // Midpoints of the digits round away from zero; 1.005 is 1.00500000000000 at 15 digits.
        {NumberValue::Of(2.5), "F0", "3"},
        {NumberValue::Of(-2.5), "F0", "-3"},
        {NumberValue::Of(1.005), "F2", "1.01"},
        {NumberValue::Of(-0.001), "F2", "0.00"},
        {NumberValue::Of(99.995), "N2", "100.00"},
        {NumberValue::Of(0.1f), "", "0.1"},
        {NumberValue::Of(0.1f), "R", "0.1"},
        {NumberValue::Of(16777216.0f), "", "1.677722E+07"},
        {NumberValue::Of(1.5), "D", "raises FormatException"},
        {NumberValue::Of(1.5), "X", "raises FormatException"},
    };
    Check(cases, std::size(cases));
}

// A '0' forces a digit and a '#' shows one if there is one. A comma between digit places groups by
// thousands, but commas right before the point each divide by 1000: 1234567890 with two becomes
// 1234.56789 and rounds to "1235".
TEST_F(NumberFormatting, CustomPatterns)
{
    // Digits after the significant ones are written as zeros, not as the exact binary value of
    // 1e300. The string is named so that its characters last as long as the table that points to
    // them.
    const std::string oneAndThreeHundredZeros = std::string("1").append(300, '0');
    // Sections split by ';' serve positive, negative and zero values. The negative one gets the
    // magnitude, so its own text supplies the sign: -5 is "(5)". A value is rounded before that
    // choice counts, so -0.001 at one decimal shows "0.0" without brackets. The 'e' in "Level" has
    // no exponent digits after it and stays plain text.
    const Case cases[] = {
        {NumberValue::Of(1234.5), "0.##", "1234.5"},
        {NumberValue::Of(1234.567), "0.##", "1234.57"},
        {NumberValue::Of(1), "0.##", "1"},
        {NumberValue::Of(1234567), "#,##0", "1,234,567"},
        {NumberValue::Of(0), "#,##0", "0"},
        {NumberValue::Of(-1234), "#,##0", "-1,234"},
        {NumberValue::Of(1234567), "#,#", "1,234,567"},
        {NumberValue::Of(1.5), "0.0#", "1.5"},
        {NumberValue::Of(1.234), "0.0#", "1.23"},
        {NumberValue::Of(2), "0.0#", "2.0"},
        {NumberValue::Of(5), "00", "05"},
        {NumberValue::Of(123), "00", "123"},
        {NumberValue::Of(123), "000000", "000123"},
        {NumberValue::Of(0.5), "#.##", ".5"},
        {NumberValue::Of(2.5), "#", "3"},
        {NumberValue::Of(1234), "0,.0", "1.2"},
        {NumberValue::Of(1234567890), "0,,", "1235"},
        {NumberValue::Of(0.256), "0.0%", "25.6%"},
        {NumberValue::Of(-5), "0;(0)", "(5)"},
        {NumberValue::Of(0), "0;(0);zero", "zero"},
        {NumberValue::Of(-0.001), "0.0;(0.0)", "0.0"},
        {NumberValue::Of(12345), "0.00E+00", "1.23E+04"},
        {NumberValue::Of(0.00012), "0.0e0", "1.2e-4"},
        {NumberValue::Of(42), "'#'0", "#42"},
        {NumberValue::Of(42), "\\#0 \"pts\"", "#42 pts"},
        {NumberValue::Of(7), "Level 0", "Level 7"},
        {NumberValue::Of(1e300), "0", oneAndThreeHundredZeros.c_str()},
    };
    Check(cases, std::size(cases));
}

// Zero shows no digit under '#' placeholders alone, an integer zero as much as a real one; a
// pattern with no placeholder before the point still shows the integer digits there.
TEST_F(NumberFormatting, ZeroUnderHashesAndPatternsWithoutIntegerPlaceholders)
{
    // Without an integer place, the integer digits go in where the point stands, after any text
    // before it: 9.99 with "x.0" rounds up to "x10.0". With no integer part, as in 0.5, nothing is
    // put before the point. With an exponent, the mantissa is instead scaled below one, so 15 is
    // ".15E+2". The zero rows repeat across types because integers and reals must agree.
    const Case cases[] = {
        {NumberValue::Of(0), "#", ""},
        {NumberValue::Of(0), "#.##", ""},
        {NumberValue::Of(int64_t{0}), "##", ""},
        {NumberValue::Of(uint32_t{0}), "#", ""},
        {NumberValue::Of(0.0), "#", ""},
        {NumberValue::Of(0.0f), "#.##", ""},
        {NumberValue::Of(0), "0.#", "0"},
        {NumberValue::Of(0), "#.00", ".00"},
        {NumberValue::Of(0), "#;(#);nil", "nil"},
        {NumberValue::Of(1.5), ".00", "1.50"},
        {NumberValue::Of(-1.5), ".00", "-1.50"},
        {NumberValue::Of(1234), ".0", "1234.0"},
        {NumberValue::Of(1234), ".#", "1234"},
        {NumberValue::Of(1234567), ".00", "1234567.00"},
        {NumberValue::Of(0.5), ".00", ".50"},
        {NumberValue::Of(0.125), ".0", ".1"},
        {NumberValue::Of(12.345), "[.0]", "[12.3]"},
        {NumberValue::Of(9.99), "x.0", "x10.0"},
        {NumberValue::Of(-2.5), ".0;(.0)", "(2.5)"},
        {NumberValue::Of(15), ".00E+0", ".15E+2"},
        {NumberValue::Of(1), "#", "1"},
    };
    Check(cases, std::size(cases));
}

TEST_F(NumberFormatting, BoxedNumbersAreRecognised)
{
    // Box takes the address of the value, so each number needs a variable of its exact type.
    double real = 2.5;
    int16_t small = -3;
    NumberValue value;
    // The value is filled in through the second argument, so formatting it makes sense only after
    // a true result; hence ASSERT.
    ASSERT_TRUE(NumberValueFromBoxed(Box(ClassOf<double>(), &real), value));
    EXPECT_EQ(FormatNumber(value, "F1"), "2.5");
    ASSERT_TRUE(NumberValueFromBoxed(Box(ClassOf<int16_t>(), &small), value));
    // Four digits show that the 16-bit width survives boxing: -3 is FFFD and not FFFFFFFD.
    EXPECT_EQ(FormatNumber(value, "X"), "FFFD");
    bool flag = true;
    // A boxed bool is not taken as a number, and a null object gives false and does not raise.
    EXPECT_FALSE(NumberValueFromBoxed(Box(ClassOf<bool>(), &flag), value));
    EXPECT_FALSE(NumberValueFromBoxed(nullptr, value));
    EXPECT_EQ(FormatNumberText(NumberValue::Of(5), String::New("00"))->ToUtf8(), "05");
    // A null format acts like the empty one and gives the general form.
    EXPECT_EQ(FormatNumberText(NumberValue::Of(5), nullptr)->ToUtf8(), "5");
}
}
