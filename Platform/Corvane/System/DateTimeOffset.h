#pragma once

#include "Platform/Corvane/System/DateTime.h"

namespace System
{
// System.DateTimeOffset: a UTC instant with the offset (whole minutes, at most 14 hours either
// way) of the clock that shows it.
struct DateTimeOffset
{
    CORVANE_VALUE_TYPE(DateTimeOffset)

    // A UTC date gets offset zero; a local or unspecified one the host's offset at that time.
    static DateTimeOffset Create(DateTime dateTime);
    // The date is the clock time at the offset; a UTC date must come with offset zero. A bad
    // offset raises System.ArgumentException or System.ArgumentOutOfRangeException.
    static DateTimeOffset Create(DateTime dateTime, TimeSpan offset);
    static DateTimeOffset get_UtcNow();
    static DateTimeOffset get_Now();
    static DateTimeOffset FromUnixTimeSeconds(int64_t seconds);
    static DateTimeOffset FromUnixTimeMilliseconds(int64_t milliseconds);

    DateTime get_UtcDateTime() const { return DateTime::FromTicks(m_UtcTicks, DateTime::kUtc); }
    // The clock time at the offset.
    DateTime get_DateTime() const { return DateTime::FromTicks(get_Ticks()); }
    DateTime get_LocalDateTime() const { return get_UtcDateTime().ToLocalTime(); }
    TimeSpan get_Offset() const { return TimeSpan::FromTicks(m_OffsetMinutes * TimeSpan::kTicksPerMinute); }
    int64_t get_UtcTicks() const { return m_UtcTicks; }
    int64_t get_Ticks() const { return m_UtcTicks + m_OffsetMinutes * TimeSpan::kTicksPerMinute; }
    int64_t ToUnixTimeSeconds() const;
    int64_t ToUnixTimeMilliseconds() const;
    DateTimeOffset ToUniversalTime() const { return Create(get_UtcDateTime()); }
    DateTimeOffset Add(TimeSpan value) const;
    TimeSpan Subtract(DateTimeOffset other) const { return TimeSpan::FromTicks(m_UtcTicks - other.m_UtcTicks); }

    // The forms DateTime::Parse reads; the text's offset is kept ("Z": zero), and a time without
    // one gets the host's offset at that time (zero with AssumeUniversal). AdjustToUniversal
    // gives the UTC instant with offset zero. Null raises System.ArgumentNullException, other text
    // and times outside the date range System.FormatException.
    static DateTimeOffset Parse(corvane::String* text,
                                Globalization::DateTimeStyles styles = Globalization::DateTimeStylesNone);
    static bool TryParse(corvane::String* text, DateTimeOffset& result)
    {
        return TryParse(text, Globalization::DateTimeStylesNone, result);
    }
    static bool TryParse(corvane::String* text, Globalization::DateTimeStyles styles, DateTimeOffset& result);

    // Date formats, with 'K' and 'z' showing this offset ("o": "2024-03-01T10:00:00.0000000+02:00").
    std::string Format(std::string_view format) const;
    corvane::String* ToString(corvane::String* format = nullptr) const;

    bool operator==(const DateTimeOffset& other) const { return m_UtcTicks == other.m_UtcTicks; }
    auto operator<=>(const DateTimeOffset& other) const { return m_UtcTicks <=> other.m_UtcTicks; }

    int64_t m_UtcTicks;
    int16_t m_OffsetMinutes;
};
}
