#pragma once

#include "Platform/Corvane/System/NumberFormatting.h"

#include <string>

namespace corvane::detail
{
// A number as decimal digits: value = 0.d1d2d3... x 10^scale, with no leading or trailing zero
// digit (zero has no digits). Both number formatters work on this form.
struct DecimalDigits
{
    bool negative = false;
    std::string digits;
    int scale = 0;

    bool IsZero() const { return digits.empty(); }
    // The digit at a position counted from the first (a '0' past the end).
    char DigitAt(int position) const
    {
        return position >= 0 && position < static_cast<int>(digits.size()) ? digits[position] : '0';
    }
};

// Significant digits a real is taken to before formatting: 15 for doubles and 7 for singles,
// unless more are asked for ("R", "G17").
int DefaultRealPrecision(const NumberValue& value);
// The integer's digits, exact; a real's digits to the given number of significant digits.
DecimalDigits ToDecimalDigits(const NumberValue& value, int significantDigits);
// Keeps the first `count` digits (none when count <= 0), rounding half away from zero on the
// digits. A number that rounds to zero loses its sign.
void RoundDigits(DecimalDigits& number, int count);

// Appends the integer part of the digits with optional thousands groups, then `decimals` fraction
// digits after a point (none: no point).
void AppendFixed(std::string& out, const DecimalDigits& number, int decimals, bool grouped);

bool IsNaNOrInfinity(const NumberValue& value, std::string& text);

// Custom patterns ("#,##0.00;(#,##0.00);zero").
std::string FormatCustom(const NumberValue& value, std::string_view format);
}
