#pragma once

#include <initializer_list>

namespace corvane
{
class String;
}

// The texts of the value types' ToString: fixed patterns with one placeholder per field, filled in
// field order. Numbers are written as the invariant culture writes them ("NaN", "Infinity").

namespace KestrumEngine
{
// Each "%" in pattern takes the next value, written with the given number of decimals.
corvane::String* FormatFloats(const char* pattern, int decimals, std::initializer_list<float> values);
// Each "%" in pattern takes the next whole number.
corvane::String* FormatIntegers(const char* pattern, std::initializer_list<int> values);
}
