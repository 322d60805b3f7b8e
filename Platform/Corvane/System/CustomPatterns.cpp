/*
 * Builds formatted text piece by piece: the Append helpers add to the caller's string, and
 * AppendPatternLiteral also advances the caller's index. A malformed literal ends in
 * RaiseFormatException, which does not return.
 */
#include "Platform/Corvane/System/CustomPatterns.h"

#include "Platform/Corvane/Exceptions.h"

namespace System::detail
{
int RepeatCount(std::string_view format, size_t at)
{
    size_t end = at;
    while (end < format.size() && format[end] == format[at])
        ++end;
    return static_cast<int>(end - at);
}

void AppendZeroPadded(std::string& out, int64_t value, int width)
{
    const std::string digits = std::to_string(value);
    if (width > static_cast<int>(digits.size()))
        out.append(width - digits.size(), '0');
    out += digits;
}

void AppendFractionDigits(std::string& out, int64_t fractionTicks, int count, bool trimZeros)
{
    std::string digits;
    // Padding to seven digits keeps the leading zeros of the fraction: 50000 ticks become
    // "0050000", and a count of 3 leaves "005". The count must be 0 to 7, since a longer resize
    // would append NUL characters.
    AppendZeroPadded(digits, fractionTicks, 7);
    digits.resize(count);
    if (trimZeros)
        digits.erase(digits.find_last_not_of('0') + 1);
    out += digits;
}

bool AppendPatternLiteral(std::string_view format, size_t& at, std::string& out)
{
    const char current = format[at];
    switch (current)
    {
    case '%':
        // "%h": a single specifier given as a custom pattern.
        if (at + 1 >= format.size() || format[at + 1] == '%')
            RaiseFormatException();
        at += 1;
        return true;
    case '\\':
        if (at + 1 >= format.size())
            RaiseFormatException();
        out.push_back(format[at + 1]);
        at += 2;
        return true;
    case '\'':
    case '"':
    {
        const size_t end = format.find(current, at + 1);
        if (end == std::string_view::npos)
            RaiseFormatException();
        out.append(format.substr(at + 1, end - at - 1));
        at = end + 1;
        return true;
    }
    default: return false;
    }
}

void RaiseFormatException()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException",
                            "Input string was not in a correct format.");
}
}
