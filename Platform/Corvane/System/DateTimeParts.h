#pragma once

#include "Platform/Corvane/System/DateTime.h"

#include <cstdint>
#include <string_view>

// What the date readers share: a pattern walked over the text fills the parts, which then make
// a date of the kind the styles ask for.
namespace System::detail
{
// What the text said; -1 for a date part it did not give.
struct ParsedParts
{
    int32_t year = -1;
    int32_t month = -1;
    int32_t day = -1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int64_t fraction = 0;
    int32_t twelveHour = -1;
    int32_t afternoon = -1;
    bool hasOffset = false;
    int64_t offsetTicks = 0;
    // The text marked the time as universal ("Z" or "GMT"), not only at offset zero.
    bool universal = false;
};

// Walks the custom pattern over the whole text (white space around it allowed when asked);
// false when they do not match.
bool ReadPattern(std::u16string_view text, std::string_view pattern, bool allowWhite, ParsedParts& parts);
// The clock time the parts give, in ticks: a time alone is on today's date, a month and day
// without a year are in this year, other missing date parts are 1. False when a part is out of
// range.
bool ClockTicks(ParsedParts& parts, int64_t& ticks);
// The date the parts describe, with the kind the styles and any offset call for; false when a
// part is out of range.
bool Assemble(ParsedParts& parts, Globalization::DateTimeStyles styles, DateTime& result);
// System.FormatException for a text that is no date.
[[noreturn]] void RaiseNotRecognised();
}
