#pragma once

#include <cstdint>
#include <string>

// Numbers to text ("%i", "%u", "%lli", "%llu", "%f").
std::string IntToString(int32_t value);
std::string UnsignedToString(uint32_t value);
std::string Int64ToString(int64_t value);
std::string UInt64ToString(uint64_t value);
std::string DoubleToString(double value);

// A decimal integer after leading blanks, with an optional sign; 0 when there is none. Values
// beyond the 64-bit range saturate. Callers that need 32 bits take the low 32.
int64_t StringToInt(const char* text);

// An optional sign, decimal digits and an optional "." with fraction digits; no exponent, no
// spaces. Parsing stops at the first other character; consumed (when not null) receives the
// number of characters read, the "." included.
float ParseSimpleFloat(const char* text, int* consumed = nullptr);

// Packs a version text such as "4.2.1b3" into a number whose order follows the release order:
// major (two digits), minor, patch, release type (d 2, a 4, b 6, f and r 8, p 10) and a
// three-digit build, one nibble each from the top. "4.2.1b3" gives 0x04216003.
uint32_t ParseVersionNumber(const char* text);
