#include "Runtime/CoreServices/Utilities/NumberConversion.h"

#include <cstdio>
#include <cstdlib>

namespace
{
template<class T>
std::string FormatNumber(const char* format, T value)
{
    char buffer[255];
    snprintf(buffer, sizeof(buffer), format, value);
    return std::string(buffer);
}

bool IsDigit(char character)
{
    return character >= '0' && character <= '9';
}

// A character's digit value taken modulo 10, as the packing keeps one decimal digit per nibble.
uint32_t DigitNibble(char character)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(character) - static_cast<unsigned char>('0')) % 10u;
}

uint32_t ReleaseTypeCode(char type)
{
    switch (type)
    {
    case 'd':
    case 'D': return 2;
    case 'a':
    case 'A': return 4;
    case 'b':
    case 'B': return 6;
    case 'f':
    case 'F':
    case 'r':
    case 'R': return 8;
    case 'p':
    case 'P': return 10;
    default: return 0;
    }
}
}

std::string IntToString(int32_t value)
{
    return FormatNumber("%i", value);
}

std::string UnsignedToString(uint32_t value)
{
    return FormatNumber("%u", value);
}

std::string Int64ToString(int64_t value)
{
    return FormatNumber("%lli", static_cast<long long>(value));
}

std::string UInt64ToString(uint64_t value)
{
    return FormatNumber("%llu", static_cast<unsigned long long>(value));
}

std::string DoubleToString(double value)
{
    return FormatNumber("%f", value);
}

int64_t StringToInt(const char* text)
{
    if (text == nullptr)
        return 0;
    // strtoll rather than atol: out-of-range input saturates instead of being undefined.
    return static_cast<int64_t>(strtoll(text, nullptr, 10));
}

float ParseSimpleFloat(const char* text, int* consumed)
{
    if (text == nullptr)
    {
        if (consumed != nullptr)
            *consumed = 0;
        return 0.0f;
    }
    const char* cursor = text;
    bool negative = false;
    if (*cursor == '+' || *cursor == '-')
    {
        negative = *cursor == '-';
        ++cursor;
    }
    double value = 0.0;
    while (IsDigit(*cursor))
    {
        value = value * 10.0 + (*cursor - '0');
        ++cursor;
    }
    if (*cursor == '.')
    {
        ++cursor;
        double weight = 0.1;
        while (IsDigit(*cursor))
        {
            value += (*cursor - '0') * weight;
            weight *= 0.1;
            ++cursor;
        }
    }
    if (consumed != nullptr)
        *consumed = static_cast<int>(cursor - text);
    const float result = static_cast<float>(value);
    return negative ? -result : result;
}

uint32_t ParseVersionNumber(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return 0;
    const char* cursor = text;

    uint32_t majorTens = 0;
    uint32_t majorUnits = DigitNibble(*cursor++);
    // A second digit belongs to the major version ("19.1" is version nineteen).
    if (IsDigit(*cursor))
    {
        majorTens = majorUnits;
        majorUnits = DigitNibble(*cursor++);
    }

    uint32_t minor = 0;
    uint32_t patch = 0;
    if (cursor[0] == '.' && IsDigit(cursor[1]))
    {
        minor = DigitNibble(cursor[1]);
        cursor += 2;
        if (cursor[0] == '.' && IsDigit(cursor[1]))
        {
            patch = DigitNibble(cursor[1]);
            cursor += 2;
        }
    }

    // A text that ends before the release type counts as a release ("r") with build 0.
    uint32_t type = 8;
    uint32_t build = 0;
    if (*cursor != '\0')
    {
        type = ReleaseTypeCode(*cursor++);
        for (int digits = 0; digits < 3 && IsDigit(*cursor); ++digits)
            build = build * 10 + static_cast<uint32_t>(*cursor++ - '0');
    }

    return majorTens << 28 | majorUnits << 24 | minor << 20 | patch << 16 | type << 12 | (build / 100 % 10) << 8 |
           (build / 10 % 10) << 4 | (build % 10);
}
