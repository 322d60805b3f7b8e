/*
 * Builds, converts and formats instants kept as UTC ticks plus an offset in whole minutes. The
 * Create overloads, the clock and Unix factories and Add all end in Make, which enforces the
 * offset and date limits, so new ways of building a value belong behind it too. Comparisons and
 * Unix times use the UTC ticks alone; the offset matters only for the clock time, which Format
 * passes to the shared date formatter together with the offset.
 */
#include "Platform/Corvane/System/DateTimeOffset.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTimePatterns.h"

namespace System
{
namespace
{
constexpr int64_t kMaxOffsetMinutes = 14 * 60;
constexpr int64_t kUnixEpochTicks = DateTime::kUnixEpochTicks;

[[noreturn]] void Raise(const char* name, const char* message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", name, message);
}

// Takes the UTC instant, not the clock time, so callers subtract the offset first. Whole minutes
// are checked before the division, which would otherwise drop the remainder silently.
DateTimeOffset Make(int64_t utcTicks, int64_t offsetTicks)
{
    if (offsetTicks % TimeSpan::kTicksPerMinute != 0)
        Raise("ArgumentException", "Offset must be specified in whole minutes.\nParameter name: offset");
    const int64_t minutes = offsetTicks / TimeSpan::kTicksPerMinute;
    if (minutes < -kMaxOffsetMinutes || minutes > kMaxOffsetMinutes)
        Raise("ArgumentOutOfRangeException", "Offset must be within plus or minus 14 hours.\nParameter name: offset");
    // Both the instant and the clock time must lie in years 1-9999: the first tick of year 1 in
    // UTC with offset -01:00 raises. The offset is already bounded here, so the sums cannot
    // overflow.
    if (utcTicks < 0 || utcTicks > DateTime::kMaxTicks || utcTicks + offsetTicks < 0 ||
        utcTicks + offsetTicks > DateTime::kMaxTicks)
        Raise("ArgumentOutOfRangeException", "The UTC time represented when the offset is applied must be between "
                                             "year 0 and 10,000.\nParameter name: offset");
    // The narrowing is lossless, since the minutes lie within 840 either way.
    return DateTimeOffset{utcTicks, static_cast<int16_t>(minutes)};
}
}

DateTimeOffset DateTimeOffset::Create(DateTime dateTime)
{
    if (dateTime.get_Kind() == DateTime::kUtc)
        return Make(dateTime.get_Ticks(), 0);
    const DateTime utc = dateTime.ToUniversalTime();
    // The offset is the clock time minus UTC: 10:00 local that is 08:00 UTC gives +02:00.
    return Make(utc.get_Ticks(), dateTime.get_Ticks() - utc.get_Ticks());
}

DateTimeOffset DateTimeOffset::Create(DateTime dateTime, TimeSpan offset)
{
    if (dateTime.get_Kind() == DateTime::kUtc && offset.get_Ticks() != 0)
        Raise("ArgumentException", "The UTC Offset for Utc DateTime instances must be 0.\nParameter name: offset");
    // The date is clock time, so 10:00 at +02:00 is stored as 08:00 UTC.
    return Make(dateTime.get_Ticks() - offset.get_Ticks(), offset.get_Ticks());
}

DateTimeOffset DateTimeOffset::get_UtcNow()
{
    return Make(corvane::UtcNowTicks(), 0);
}

DateTimeOffset DateTimeOffset::get_Now()
{
    return Create(DateTime::get_Now());
}

DateTimeOffset DateTimeOffset::FromUnixTimeSeconds(int64_t seconds)
{
    // The limits are checked before the multiplication below, which could overflow for an
    // arbitrary count of seconds.
    constexpr int64_t kMinSeconds = -kUnixEpochTicks / TimeSpan::kTicksPerSecond;
    constexpr int64_t kMaxSeconds = (DateTime::kMaxTicks - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
    if (seconds < kMinSeconds || seconds > kMaxSeconds)
        Raise("ArgumentOutOfRangeException", "Valid values are between -62135596800 and 253402300799, inclusive.\n"
                                             "Parameter name: seconds");
    return Make(kUnixEpochTicks + seconds * TimeSpan::kTicksPerSecond, 0);
}

DateTimeOffset DateTimeOffset::FromUnixTimeMilliseconds(int64_t milliseconds)
{
    constexpr int64_t kMin = -kUnixEpochTicks / TimeSpan::kTicksPerMillisecond;
    // The division drops the ticks below a millisecond, so the last accepted value is
    // 253402300799999.
    constexpr int64_t kMax = (DateTime::kMaxTicks - kUnixEpochTicks) / TimeSpan::kTicksPerMillisecond;
    if (milliseconds < kMin || milliseconds > kMax)
        Raise("ArgumentOutOfRangeException", "Valid values are between -62135596800000 and 253402300799999, "
                                             "inclusive.\nParameter name: milliseconds");
    return Make(kUnixEpochTicks + milliseconds * TimeSpan::kTicksPerMillisecond, 0);
}

int64_t DateTimeOffset::ToUnixTimeSeconds() const
{
    // Floor division, so instants before 1970 round towards the past.
    const int64_t ticks = m_UtcTicks - kUnixEpochTicks;
    // One tick before 1970 gives -((1 + 9999999) / 10000000), that is -1, where plain division
    // would give 0.
    return ticks >= 0 ? ticks / TimeSpan::kTicksPerSecond
                      : -((-ticks + TimeSpan::kTicksPerSecond - 1) / TimeSpan::kTicksPerSecond);
}

int64_t DateTimeOffset::ToUnixTimeMilliseconds() const
{
    const int64_t ticks = m_UtcTicks - kUnixEpochTicks;
    // Rounds down as the seconds do: -10000 ticks give -1 and -10001 ticks give -2.
    return ticks >= 0 ? ticks / TimeSpan::kTicksPerMillisecond
                      : -((-ticks + TimeSpan::kTicksPerMillisecond - 1) / TimeSpan::kTicksPerMillisecond);
}

DateTimeOffset DateTimeOffset::Add(TimeSpan value) const
{
    // The instant moves and the offset stays, even where the host's own offset would change in
    // between. Make then checks that the clock time is still in range.
    const DateTime moved = get_UtcDateTime().Add(value);
    return Make(moved.get_Ticks(), m_OffsetMinutes * TimeSpan::kTicksPerMinute);
}

std::string DateTimeOffset::Format(std::string_view format) const
{
    // FormatDate gets the address of this local. It is needed because get_DateTime has unspecified
    // kind, for which 'K' would write nothing and 'z' would show the host's offset.
    const int64_t offset = m_OffsetMinutes * TimeSpan::kTicksPerMinute;
    // The default text is the general date with the offset after it.
    return detail::FormatDate(get_DateTime(), format.empty() ? "MM/dd/yyyy HH:mm:ss zzz" : format, &offset);
}

corvane::String* DateTimeOffset::ToString(corvane::String* format) const
{
    // A null format becomes empty text and so selects the default form.
    const std::string text = Format(format != nullptr ? format->ToUtf8() : std::string());
    return corvane::String::New(text.data(), text.size());
}
}

// Lists the struct's fields by name in their declared order, so a change to the fields must be
// carried over here.
CORVANE_DEFINE_VALUE_TYPE(System::DateTimeOffset, 16, corvane::CoreLibrary, "System", "DateTimeOffset",
                          corvane::kClassPublic | corvane::kClassSerializable,
                          CORVANE_FIELD(m_UtcTicks, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_OffsetMinutes, corvane::kFieldPrivate))
