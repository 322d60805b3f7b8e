/*
 * Turns a double into text in two steps: std::to_chars supplies the shortest exact digits with a
 * decimal exponent, then GeneralForm lays them out as positional or scientific text. Non-finite
 * values skip both steps and go straight to the platform's own conversion.
 */
#include "Game/Base/SaveData/StoredDoubleText.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberParsing.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Below this exponent, and from the larger of this many digits and the value's own digit count
// on, the general form is scientific.
constexpr int kSmallestPositionalExponent = -4;
constexpr int kPositionalDigits = 15;

std::string GeneralForm(bool negative, const std::string& digits, int exponent)
{
    std::string text = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    // For 2^53 the 16 digits raise the limit from 15 to 16, so exponent 15 stays positional, while
    // 1e15 with its single digit becomes "1E+15".
    if (exponent < kSmallestPositionalExponent || exponent >= std::max(kPositionalDigits, count))
    {
        text += digits[0];
        if (count > 1)
            text += "." + digits.substr(1);
        char power[16];
        snprintf(power, sizeof(power), "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return text + power;
    }
    // Digits "25" with exponent -3 get two zeros after the point: "0.0025".
    if (exponent < 0)
        return text + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    // No digit falls after the point here, so zeros fill up to the units place: "12" with exponent
    // 3 gives "1200".
    if (exponent + 1 >= count)
        return text + digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
    return text + digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<size_t>(exponent + 1));
}
}

corvane::String* StoredDoubleText(double value)
{
    if (!std::isfinite(value))
        return System::Double::ToString(value);
    // The shortest scientific form that reads back exactly: "[-]d[.ddd]e[+-]xx".
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    const std::string scientific(buffer, written.ptr);
    // The sign comes from the text, not from comparing the value with zero, which would lose the
    // minus of -0.
    const bool negative = scientific[0] == '-';
    const size_t mark = scientific.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < mark; ++i)
    {
        if (scientific[i] != '.')
            digits += scientific[i];
    }
    const int exponent = atoi(scientific.c_str() + mark + 1);
    return corvane::String::New(GeneralForm(negative, digits, exponent).c_str());
}
