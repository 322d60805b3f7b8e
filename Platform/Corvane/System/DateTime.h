#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TimeSpan.h"

#include <string>
#include <string_view>

namespace System
{
namespace Globalization
{
enum DateTimeStyles : int32_t
{
    DateTimeStylesNone = 0,
    AllowWhiteSpaces = 7,
    AssumeLocal = 32,
    AssumeUniversal = 64,
    AdjustToUniversal = 16,
    RoundtripKind = 128,
};
}

// System.DateTime: 100-nanosecond ticks since 0001-01-01 in the low 62 bits, the kind (0
// unspecified, 1 UTC, 2 local) in the top two. Comparisons look at the ticks only, as the class
// library does. Results outside 0001-9999 raise System.ArgumentOutOfRangeException.
struct DateTime
{
    CORVANE_VALUE_TYPE(DateTime)

    static constexpr int64_t kTicksPerSecond = 10000000;
    static constexpr int64_t kUnixEpochTicks = 621355968000000000;
    static constexpr int64_t kMaxTicks = 3155378975999999999; // 9999-12-31 23:59:59.9999999
    static constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
    enum Kind : uint64_t
    {
        kUnspecified = 0,
        kUtc = 1,
        kLocal = 2,
    };

    // The constructor from ticks (kind unspecified); ticks outside 0001-9999 raise
    // System.ArgumentOutOfRangeException.
    void Construct(int64_t ticks);
    static DateTime FromTicks(int64_t ticks, Kind kind = kUnspecified);
    // A calendar date and time; a part out of its range raises System.ArgumentOutOfRangeException.
    static DateTime Create(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                           int32_t second = 0, int32_t millisecond = 0, Kind kind = kUnspecified);
    static DateTime SpecifyKind(DateTime value, Kind kind) { return FromTicks(value.get_Ticks(), kind); }
    static DateTime get_MinValue() { return DateTime{0}; }
    static DateTime get_MaxValue() { return DateTime{static_cast<uint64_t>(kMaxTicks)}; }
    // From the settable clock (System/Clock.h).
    static DateTime get_UtcNow();
    static DateTime get_Now();
    static DateTime get_Today();
    static bool IsLeapYear(int32_t year);
    static int32_t DaysInMonth(int32_t year, int32_t month);

    int64_t get_Ticks() const { return static_cast<int64_t>(dateData & kTicksMask); }
    int32_t get_Kind() const { return static_cast<int32_t>(dateData >> 62); }
    int32_t get_Year() const;
    int32_t get_Month() const;
    int32_t get_Day() const;
    int32_t get_DayOfYear() const;
    // 0 is Sunday.
    int32_t get_DayOfWeek() const { return static_cast<int32_t>((get_Ticks() / TimeSpan::kTicksPerDay + 1) % 7); }
    int32_t get_Hour() const { return static_cast<int32_t>(get_Ticks() / TimeSpan::kTicksPerHour % 24); }
    int32_t get_Minute() const { return static_cast<int32_t>(get_Ticks() / TimeSpan::kTicksPerMinute % 60); }
    int32_t get_Second() const { return static_cast<int32_t>(get_Ticks() / TimeSpan::kTicksPerSecond % 60); }
    int32_t get_Millisecond() const
    {
        return static_cast<int32_t>(get_Ticks() / TimeSpan::kTicksPerMillisecond % 1000);
    }
    DateTime get_Date() const;
    TimeSpan get_TimeOfDay() const { return TimeSpan::FromTicks(get_Ticks() % TimeSpan::kTicksPerDay); }

    DateTime Add(TimeSpan value) const { return AddTicks(value.get_Ticks()); }
    DateTime AddTicks(int64_t ticks) const;
    // Fractional amounts are rounded to the nearest millisecond.
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // The day is kept, or clamped to the last day of the new month.
    DateTime AddMonths(int32_t months) const;
    DateTime AddYears(int32_t years) const;
    TimeSpan Subtract(DateTime other) const;
    DateTime Subtract(TimeSpan value) const { return AddTicks(-value.get_Ticks()); }
    int32_t CompareTo(DateTime other) const;

    // UTC stays; local and unspecified times are taken as local time and shifted by the host's
    // offset from UTC at that time.
    DateTime ToUniversalTime() const;
    // Local stays; UTC and unspecified times are taken as UTC.
    DateTime ToLocalTime() const;

    // Invariant-culture text: standard formats ("o", "s", "u", "G"...) or custom patterns
    // ("yyyy-MM-ddTHH:mm:ssZ"); a bad format raises System.FormatException.
    std::string Format(std::string_view format) const;
    corvane::String* ToString(corvane::String* format = nullptr) const;
    // Reads any date and time form of the invariant culture, ISO 8601 (the round-trip "o" form
    // among them) or RFC 1123, with white space around it. A time with an offset or "Z" becomes
    // local time (UTC with AdjustToUniversal, or with RoundtripKind for "Z"); one without is of
    // unspecified kind unless the styles assume one. A time alone is on today's date. Null raises
    // System.ArgumentNullException, other text System.FormatException.
    static DateTime Parse(corvane::String* text,
                          Globalization::DateTimeStyles styles = Globalization::DateTimeStylesNone);
    // The same without raising: false and MinValue.
    static bool TryParse(corvane::String* text, DateTime& result)
    {
        return TryParse(text, Globalization::DateTimeStylesNone, result);
    }
    static bool TryParse(corvane::String* text, Globalization::DateTimeStyles styles, DateTime& result);
    // Reads text that matches the format exactly; anything else raises System.FormatException.
    static DateTime ParseExact(corvane::String* text, corvane::String* format,
                               Globalization::DateTimeStyles styles = Globalization::DateTimeStylesNone);
    static bool TryParseExact(corvane::String* text, corvane::String* format, Globalization::DateTimeStyles styles,
                              DateTime& result);

    DateTime operator+(TimeSpan value) const { return Add(value); }
    DateTime operator-(TimeSpan value) const { return Subtract(value); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    bool operator==(const DateTime& other) const { return get_Ticks() == other.get_Ticks(); }
    auto operator<=>(const DateTime& other) const { return get_Ticks() <=> other.get_Ticks(); }

    uint64_t dateData;
};

namespace detail
{
// The host's offset from UTC, in ticks, at a UTC instant (ticks).
int64_t LocalOffsetAtUtc(int64_t utcTicks);
}
}
