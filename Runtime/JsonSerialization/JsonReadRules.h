#pragma once

#include "Runtime/JsonSerialization/JsonDocument.h"

#include <cstdint>
#include <string>

// How a JSON node of any kind converts into a field of each scalar kind. Reading is lenient: a node
// of another kind converts instead of failing.

// A double truncated toward zero into 32 unsigned bits: negative values and NaN give 0, values of
// 2^32 and above give 4294967295.
uint32_t ClampDoubleToUInt32(double value);
// Signed fields: an integer node that fits 32 signed bits gives its value; other numbers the
// clamped double; a string the decimal number its text starts with; anything else 0. The caller
// keeps the low bits its width needs.
uint32_t ReadSignedIntegerRule(const JsonNode& node);
// The same, with an integer node that fits 32 unsigned bits taken as it is (a negative literal
// goes through the clamp and gives 0).
uint32_t ReadUnsignedIntegerRule(const JsonNode& node);
// 64-bit fields: an integer node's 64 bits; any other node 0.
uint64_t Read64BitIntegerRule(const JsonNode& node);
// A double rounded to float, with values beyond the float range saturated to the largest float
// of their sign, so a field read from text writes back as a number that reads the same again.
float SaturatingDoubleToFloat(double value);
// A number node as float; a string as sign, digits, '.', digits (no exponent) up to the first other
// character; anything else 0. Both round with saturation.
float ReadFloatRule(const JsonNode& node);
// A number node as double; a string by the float rule widened; anything else 0.
double ReadDoubleRule(const JsonNode& node);
// true and false; a string equal to "true" in any case; a number other than 0 (NaN too).
bool ReadBoolRule(const JsonNode& node);
// A string's text up to its first NUL; true and false as words; integers in decimal; other numbers
// with six decimals; anything else "".
std::string ReadStringRule(const JsonNode& node);
