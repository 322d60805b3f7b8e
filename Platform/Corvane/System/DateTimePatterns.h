#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What formatting and exact parsing of dates share: the invariant culture's names and the
// patterns its standard formats stand for.
namespace System
{
struct DateTime;
}

namespace System::detail
{
extern const char* const kMonthNames[12];
extern const char* const kDayNames[7];

// The custom pattern of a one-letter standard format, or empty for an unknown letter. Sets
// toUniversal for "U", the one format that converts a time to UTC before showing it.
std::string_view StandardDatePattern(char letter, bool& toUniversal);
// Text of the date under the invariant culture. With a fixed offset (ticks), the date is a clock
// time at that offset, which 'K' and 'z' show.
std::string FormatDate(const DateTime& value, std::string_view format, const int64_t* fixedOffset);
}
