/*
 * Builds, combines and formats durations held as one signed 64-bit count of ticks. The From
 * functions defined here go through Interval, which works in doubles and rounds to whole
 * milliseconds, while Create sums integer parts; both test against kMaxMilliseconds before scaling
 * to ticks. Arithmetic raises instead of wrapping. Format splits the magnitude into its parts
 * once, then writes a one-letter form itself or passes the parts to FormatCustom, and ToString
 * turns the result into script text.
 */
#include "Platform/Corvane/System/TimeSpan.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/CustomPatterns.h"

#include <cmath>
#include <limits>

namespace System
{
namespace
{
// The largest whole number of milliseconds whose ticks fit in int64: 9223372036854775807 / 10000 =
// 922337203685477. It is below 2^53, so it converts to double exactly.
constexpr int64_t kMaxMilliseconds = std::numeric_limits<int64_t>::max() / TimeSpan::kTicksPerMillisecond;

[[noreturn]] void Raise(const char* name, const char* message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", name, message);
}

[[noreturn]] void RaiseTooLong()
{
    Raise("OverflowException", "TimeSpan overflowed because the duration is too long.");
}

// The older desktop rule: the value is rounded to whole milliseconds.
TimeSpan Interval(double value, double millisecondsPerUnit)
{
    // Caught first because NaN compares false with both limits below and would reach the cast.
    if (std::isnan(value))
        Raise("ArgumentException", "TimeSpan does not accept floating point Not-a-Number values.");
    // The half points away from zero and the cast then truncates: 1.0006 seconds is 1000.6 ms,
    // 1001.1 with the half, so 1001; -1.5 ms becomes -2.
    const double milliseconds = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // Must come before the cast, since converting a double outside the int64 range is undefined.
    // Infinities are caught here too.
    if (milliseconds > static_cast<double>(kMaxMilliseconds) || milliseconds < -static_cast<double>(kMaxMilliseconds))
        RaiseTooLong();
    return TimeSpan::FromTicks(static_cast<int64_t>(milliseconds) * TimeSpan::kTicksPerMillisecond);
}

// Receives the parts of the magnitude without a sign, so a negative duration is written like its
// positive twin. Each run of one letter is a specifier and its length the digit count: for 1 hour
// and 5 minutes "hhmm" gives "0105".
std::string FormatCustom(std::string_view format, int64_t days, int64_t hours, int64_t minutes, int64_t seconds,
                         int64_t fraction)
{
    std::string out;
    for (size_t at = 0; at < format.size();)
    {
        // The helper has to move the position past the literal, as the loop continues without
        // advancing it.
        if (detail::AppendPatternLiteral(format, at, out))
            continue;
        const char current = format[at];
        const int run = detail::RepeatCount(format, at);
        switch (current)
        {
        case 'd':
            if (run > 8)
                detail::RaiseFormatException();
            detail::AppendZeroPadded(out, days, run);
            break;
        case 'h':
        case 'm':
        case 's':
            if (run > 2)
                detail::RaiseFormatException();
            detail::AppendZeroPadded(out, current == 'h' ? hours : current == 'm' ? minutes : seconds, run);
            break;
        case 'f':
        case 'F':
            // A second has 10000000 ticks, so seven digits show the fraction in full.
            if (run > 7)
                detail::RaiseFormatException();
            detail::AppendFractionDigits(out, fraction, run, current == 'F');
            break;
        default: detail::RaiseFormatException();
        }
        at += static_cast<size_t>(run);
    }
    return out;
}
}

TimeSpan TimeSpan::FromDays(double value)
{
    return Interval(value, 86400000.0);
}

TimeSpan TimeSpan::FromHours(double value)
{
    return Interval(value, 3600000.0);
}

TimeSpan TimeSpan::FromMinutes(double value)
{
    return Interval(value, 60000.0);
}

TimeSpan TimeSpan::FromSeconds(double value)
{
    return Interval(value, 1000.0);
}

TimeSpan TimeSpan::FromMilliseconds(double value)
{
    return Interval(value, 1.0);
}

TimeSpan TimeSpan::Create(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds)
{
    // Every part fits in a 64-bit count of milliseconds; only the sum can leave the tick range.
    const int64_t total = (static_cast<int64_t>(days) * 3600 * 24 + static_cast<int64_t>(hours) * 3600 +
                           static_cast<int64_t>(minutes) * 60 + seconds) *
                              1000 +
                          milliseconds;
    // The parts may differ in sign: one day and -1 hour make 82800000 ms. A sum out of range
    // raises ArgumentOutOfRangeException here, where Interval raises OverflowException.
    if (total > kMaxMilliseconds || total < -kMaxMilliseconds)
        Raise("ArgumentOutOfRangeException", "TimeSpan overflowed because the duration is too long.");
    return TimeSpan{total * kTicksPerMillisecond};
}

TimeSpan TimeSpan::get_MaxValue()
{
    return TimeSpan{std::numeric_limits<int64_t>::max()};
}

TimeSpan TimeSpan::get_MinValue()
{
    return TimeSpan{std::numeric_limits<int64_t>::min()};
}

double TimeSpan::get_TotalMilliseconds() const
{
    const double milliseconds = static_cast<double>(_ticks) / kTicksPerMillisecond;
    // Keeps the result within the whole-millisecond range: MaxValue comes to about
    // 922337203685477.58 and is returned as 922337203685477.
    if (milliseconds > static_cast<double>(kMaxMilliseconds))
        return static_cast<double>(kMaxMilliseconds);
    if (milliseconds < -static_cast<double>(kMaxMilliseconds))
        return -static_cast<double>(kMaxMilliseconds);
    return milliseconds;
}

TimeSpan TimeSpan::Add(TimeSpan other) const
{
    int64_t sum = 0;
    if (__builtin_add_overflow(_ticks, other._ticks, &sum))
        RaiseTooLong();
    return TimeSpan{sum};
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const
{
    int64_t difference = 0;
    if (__builtin_sub_overflow(_ticks, other._ticks, &difference))
        RaiseTooLong();
    return TimeSpan{difference};
}

TimeSpan TimeSpan::Negate() const
{
    if (_ticks == std::numeric_limits<int64_t>::min())
        Raise("OverflowException", "Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan{-_ticks};
}

TimeSpan TimeSpan::Duration() const
{
    if (_ticks == std::numeric_limits<int64_t>::min())
        Raise("OverflowException", "The duration cannot be returned for TimeSpan.MinValue because the absolute value "
                                   "of TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    return TimeSpan{_ticks < 0 ? -_ticks : _ticks};
}

std::string TimeSpan::Format(std::string_view format) const
{
    // The parts of the magnitude; MinValue has no positive twin, so work on unsigned ticks.
    const bool negative = _ticks < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(_ticks) : static_cast<uint64_t>(_ticks);
    // 937845000000 ticks give 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes, 93784 % 60 = 4
    // seconds and 5000000 ticks left over, which "c" writes as 1.02:03:04.5000000.
    const int64_t days = static_cast<int64_t>(magnitude / kTicksPerDay);
    const int64_t hours = static_cast<int64_t>(magnitude / kTicksPerHour % 24);
    const int64_t minutes = static_cast<int64_t>(magnitude / kTicksPerMinute % 60);
    const int64_t seconds = static_cast<int64_t>(magnitude / kTicksPerSecond % 60);
    const int64_t fraction = static_cast<int64_t>(magnitude % kTicksPerSecond);
    // Length alone tells a pattern from a standard letter, so a lone "d" is not taken as a custom
    // specifier and raises below.
    if (format.size() > 1)
        return FormatCustom(format, days, hours, minutes, seconds, fraction);
    const char letter = format.empty() ? 'c' : format[0];
    std::string out;
    if (negative)
        out.push_back('-');
    switch (letter)
    {
    case 'c':
    case 't':
    case 'T':
        if (days != 0)
            out += std::to_string(days) + ".";
        detail::AppendZeroPadded(out, hours, 2);
        out.push_back(':');
        detail::AppendZeroPadded(out, minutes, 2);
        out.push_back(':');
        detail::AppendZeroPadded(out, seconds, 2);
        if (fraction != 0)
        {
            out.push_back('.');
            detail::AppendFractionDigits(out, fraction, 7, false);
        }
        return out;
    // Days and fraction appear only when they are not zero, and hours are not padded, so a zero
    // duration is 0:00:00. 'G' writes every part in full: 0:00:00:00.0000000.
    case 'g':
        if (days != 0)
            out += std::to_string(days) + ":";
        out += std::to_string(hours) + ":";
        detail::AppendZeroPadded(out, minutes, 2);
        out.push_back(':');
        detail::AppendZeroPadded(out, seconds, 2);
        if (fraction != 0)
        {
            out.push_back('.');
            detail::AppendFractionDigits(out, fraction, 7, true);
        }
        return out;
    case 'G':
        out += std::to_string(days) + ":";
        detail::AppendZeroPadded(out, hours, 2);
        out.push_back(':');
        detail::AppendZeroPadded(out, minutes, 2);
        out.push_back(':');
        detail::AppendZeroPadded(out, seconds, 2);
        out.push_back('.');
        detail::AppendFractionDigits(out, fraction, 7, false);
        return out;
    default: detail::RaiseFormatException();
    }
}

corvane::String* TimeSpan::ToString(corvane::String* format) const
{
    // Format takes a view; the UTF-8 text behind it is a temporary that lives until this statement
    // ends, which is long enough because the result is a string of its own.
    const std::string text = Format(format != nullptr ? format->ToUtf8() : std::string());
    return corvane::String::New(text.data(), text.size());
}
}

CORVANE_DEFINE_VALUE_TYPE(System::TimeSpan, 8, corvane::CoreLibrary, "System", "TimeSpan",
                          corvane::kClassPublic | corvane::kClassSerializable,
                          CORVANE_FIELD(_ticks, corvane::kFieldPrivate), CORVANE_METHOD(get_Ticks),
                          CORVANE_METHOD(get_TotalSeconds), CORVANE_METHOD(FromSeconds))
