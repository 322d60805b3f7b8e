#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the custom date and time-interval patterns share: runs of one specifier letter, zero-padded
// numbers, fractions of a second and the literal forms ('%', '\', quoted text).
namespace System::detail
{
// The number of times the character at `at` repeats from there.
int RepeatCount(std::string_view format, size_t at);
// The value's digits, padded with leading zeros to `width`.
void AppendZeroPadded(std::string& out, int64_t value, int width);
// The fraction of a second (in ticks) as `count` digits, truncated; trimmed of trailing zeros when
// asked.
void AppendFractionDigits(std::string& out, int64_t fractionTicks, int count, bool trimZeros);
// Appends the literal at `at` and moves past it: a '%' that makes the next letter a pattern of its
// own, an escaped character, or quoted text. False (and nothing moved) when no literal starts
// there; a FormatException for a malformed one.
bool AppendPatternLiteral(std::string_view format, size_t& at, std::string& out);
// The exception of a malformed pattern or text.
[[noreturn]] void RaiseFormatException();
}
