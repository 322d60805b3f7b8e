#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

#include <compare>
#include <string>
#include <string_view>

namespace System
{
// System.TimeSpan: a signed duration in 100-nanosecond ticks. Results beyond the int64 range raise
// System.OverflowException.
struct TimeSpan
{
    CORVANE_VALUE_TYPE(TimeSpan)

    static constexpr int64_t kTicksPerMillisecond = 10000;
    static constexpr int64_t kTicksPerSecond = 10000000;
    static constexpr int64_t kTicksPerMinute = 600000000;
    static constexpr int64_t kTicksPerHour = 36000000000;
    static constexpr int64_t kTicksPerDay = 864000000000;

    static TimeSpan FromTicks(int64_t ticks) { return TimeSpan{ticks}; }
    // Fractional values are rounded to the nearest millisecond; NaN raises System.ArgumentException.
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan Create(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds = 0);
    static TimeSpan get_Zero() { return TimeSpan{0}; }
    static TimeSpan get_MaxValue();
    static TimeSpan get_MinValue();

    int64_t get_Ticks() const { return _ticks; }
    int32_t get_Days() const { return static_cast<int32_t>(_ticks / kTicksPerDay); }
    int32_t get_Hours() const { return static_cast<int32_t>(_ticks / kTicksPerHour % 24); }
    int32_t get_Minutes() const { return static_cast<int32_t>(_ticks / kTicksPerMinute % 60); }
    int32_t get_Seconds() const { return static_cast<int32_t>(_ticks / kTicksPerSecond % 60); }
    int32_t get_Milliseconds() const { return static_cast<int32_t>(_ticks / kTicksPerMillisecond % 1000); }
    double get_TotalDays() const { return static_cast<double>(_ticks) / kTicksPerDay; }
    double get_TotalHours() const { return static_cast<double>(_ticks) / kTicksPerHour; }
    double get_TotalMinutes() const { return static_cast<double>(_ticks) / kTicksPerMinute; }
    double get_TotalSeconds() const { return static_cast<double>(_ticks) / kTicksPerSecond; }
    double get_TotalMilliseconds() const;

    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    TimeSpan Negate() const;
    TimeSpan Duration() const;
    int32_t CompareTo(TimeSpan other) const { return _ticks < other._ticks ? -1 : _ticks > other._ticks ? 1 : 0; }

    // [ws][-]{ d | [d.]hh:mm[:ss[.fffffff]] | d:hh:mm:ss[.fffffff] }[ws], the form "c" writes
    // and the invariant culture's others. Null raises System.ArgumentNullException; hours past 23,
    // minutes or seconds past 59, more than seven fraction digits or a duration beyond MaxValue
    // System.OverflowException; other text System.FormatException.
    static TimeSpan Parse(corvane::String* text);
    // The same without raising: false and zero.
    static bool TryParse(corvane::String* text, TimeSpan& result);

    // "c" (the default), "g", "G" or a custom pattern of d, h, m, s, f and F specifiers with quoted
    // or escaped literals; anything else raises System.FormatException.
    std::string Format(std::string_view format) const;
    // The same as script text; a null format is "c".
    corvane::String* ToString(corvane::String* format = nullptr) const;

    TimeSpan operator+(TimeSpan other) const { return Add(other); }
    TimeSpan operator-(TimeSpan other) const { return Subtract(other); }
    TimeSpan operator-() const { return Negate(); }
    bool operator==(const TimeSpan& other) const { return _ticks == other._ticks; }
    auto operator<=>(const TimeSpan& other) const { return _ticks <=> other._ticks; }

    int64_t _ticks;
};
}
