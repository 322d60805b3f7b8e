/*
 * Turns numbers into runtime strings by filling the % marks of a pattern in order, with one shared
 * loop and a separate append step for floats and integers.
 */
#include "ScriptAPI/Math/ValueText.h"

#include "Platform/Corvane/String.h"

#include <charconv>
#include <cmath>
#include <string>

namespace KestrumEngine
{
namespace
{
void AppendFloat(std::string& text, float value, int decimals)
{
    // to_chars would spell these values "nan" and "inf", so the texts are written by hand.
    if (std::isnan(value))
    {
        text += "NaN";
        return;
    }
    if (std::isinf(value))
    {
        text += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    // to_chars, unlike printf, never takes the decimal separator from the process's locale.
    char digits[64];
    // The largest float has 39 integer digits; with sign, point and 5 decimals it takes 46 of the
    // 64 characters.
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof(digits), static_cast<double>(value), std::chars_format::fixed, decimals);
    text.append(digits, written.ptr);
}

template<class Value, class Append>
corvane::String* Fill(const char* pattern, std::initializer_list<Value> values, Append append)
{
    std::string text;
    auto next = values.begin();
    for (const char* c = pattern; *c != '\0'; ++c)
    {
        // Once the values run out, further % marks are copied as text; surplus values are ignored.
        if (*c == '%' && next != values.end())
            append(text, *next++);
        else
            text += *c;
    }
    return corvane::String::New(text.c_str(), text.size());
}
}

corvane::String* FormatFloats(const char* pattern, int decimals, std::initializer_list<float> values)
{
    return Fill(pattern, values, [decimals](std::string& text, float value) { AppendFloat(text, value, decimals); });
}

corvane::String* FormatIntegers(const char* pattern, std::initializer_list<int> values)
{
    return Fill(pattern, values, [](std::string& text, int value) { text += std::to_string(value); });
}
}
