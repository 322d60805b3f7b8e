/*
 * Converts between calendar parts and a tick count that starts at 1 January of year 1, and does
 * date arithmetic on it. DateParts splits ticks into a date and Create does the reverse; AddMonths
 * and AddYears go through both, while the other Add methods work on ticks alone. dateData holds
 * the ticks with the kind in its two top bits, and FromTicks puts them together. ToUniversalTime
 * and ToLocalTime shift by the system's zone offset, found by LocalOffsetAtUtc.
 */
#include "Platform/Corvane/System/DateTime.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Clock.h"

#include <algorithm>
#include <ctime>

namespace System
{
namespace
{
// Days before each month, with January at index 0; the 13th entry is the length of the year. It
// makes table[month] - table[month - 1] work for December too, and it ends the month search in
// DateParts.
constexpr int32_t kDaysToMonth365[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int32_t kDaysToMonth366[] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int32_t kDaysPer400Years = 146097;
constexpr int32_t kDaysPer100Years = 36524;
constexpr int32_t kDaysPer4Years = 1461;

[[noreturn]] void RaiseOutOfRange(const char* message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentOutOfRangeException", message);
}

const int32_t* DaysToMonth(int32_t year)
{
    return DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
}

// Year, month and day of a tick count, by 400-, 100- and 4-year cycles.
void DateParts(int64_t ticks, int32_t& year, int32_t& month, int32_t& day, int32_t& dayOfYear)
{
    int32_t days = static_cast<int32_t>(ticks / TimeSpan::kTicksPerDay);
    const int32_t cycles400 = days / kDaysPer400Years;
    days -= cycles400 * kDaysPer400Years;
    int32_t cycles100 = days / kDaysPer100Years;
    // The last day of a 400-year cycle would otherwise count as a fifth century. Day 146096 /
    // 36524 gives 4, is capped to 3 and leaves 36524 days: 24 four-year cycles and 1460 days. The
    // years are then capped from 4 to 3 likewise, which gives 31 December 400, day 366.
    if (cycles100 == 4)
        cycles100 = 3;
    days -= cycles100 * kDaysPer100Years;
    const int32_t cycles4 = days / kDaysPer4Years;
    days -= cycles4 * kDaysPer4Years;
    int32_t years = days / 365;
    if (years == 4)
        years = 3;
    days -= years * 365;
    year = cycles400 * 400 + cycles100 * 100 + cycles4 * 4 + years + 1;
    dayOfYear = days + 1;
    const int32_t* table = DaysToMonth(year);
    month = 1;
    while (days >= table[month])
        ++month;
    day = days - table[month - 1] + 1;
}

int64_t CheckedTicks(int64_t ticks)
{
    if (ticks < 0 || ticks > DateTime::kMaxTicks)
        RaiseOutOfRange("The added or subtracted value results in an un-representable DateTime.\n"
                        "Parameter name: value");
    return ticks;
}

// The older desktop rule: a fractional amount is rounded to whole milliseconds first.
DateTime AddScaled(const DateTime& value, double amount, int64_t millisecondsPerUnit)
{
    // The half added away from zero makes the cast below round: 1.6 becomes 2.1 and then 2, -1.6
    // becomes -2.1 and then -2.
    const double milliseconds = amount * static_cast<double>(millisecondsPerUnit) + (amount >= 0 ? 0.5 : -0.5);
    constexpr double kLimit = static_cast<double>(DateTime::kMaxTicks / TimeSpan::kTicksPerMillisecond);
    // Written as a negated range so that NaN, which fails both comparisons, raises too. The test
    // must come before the cast, which is undefined for a double outside the range of int64_t.
    if (!(milliseconds > -kLimit && milliseconds < kLimit))
        RaiseOutOfRange("Value to add was out of range.\nParameter name: value");
    return value.AddTicks(static_cast<int64_t>(milliseconds) * TimeSpan::kTicksPerMillisecond);
}
}

namespace detail
{
int64_t LocalOffsetAtUtc(int64_t utcTicks)
{
    const time_t instant = static_cast<time_t>((utcTicks - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond);
    tm broken{};
    if (localtime_r(&instant, &broken) == nullptr)
        return 0;
    // tm_gmtoff is seconds east of UTC, so local time is UTC plus this offset.
    return static_cast<int64_t>(broken.tm_gmtoff) * DateTime::kTicksPerSecond;
}
}

// Fills an object in place and overwrites the kind bits with zero, so FromTicks has to call it
// before it adds the kind.
void DateTime::Construct(int64_t ticks)
{
    if (ticks < 0 || ticks > kMaxTicks)
        RaiseOutOfRange("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.\n"
                        "Parameter name: ticks");
    dateData = static_cast<uint64_t>(ticks);
}

DateTime DateTime::FromTicks(int64_t ticks, Kind kind)
{
    DateTime made{};
    made.Construct(ticks);
    made.dateData |= static_cast<uint64_t>(kind) << 62;
    return made;
}

DateTime DateTime::Create(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                          int32_t millisecond, Kind kind)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        RaiseOutOfRange("Year, Month, and Day parameters describe an un-representable DateTime.");
    if (day < 1 || day > DaysInMonth(year, month))
        RaiseOutOfRange("Year, Month, and Day parameters describe an un-representable DateTime.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        RaiseOutOfRange("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    if (millisecond < 0 || millisecond > 999)
        RaiseOutOfRange("Valid values are between 0 and 999, inclusive.\nParameter name: millisecond");
    const int32_t previous = year - 1;
    // Adds the days of the whole years before this one, their leap days, the months before this
    // one and the days before this day. For 1 March 2000: 1999 * 365 + 499 - 19 + 4 + 60 + 1 - 1 =
    // 730179.
    const int64_t days = static_cast<int64_t>(previous) * 365 + previous / 4 - previous / 100 + previous / 400 +
                         DaysToMonth(year)[month - 1] + day - 1;
    const int64_t ticks = days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                          minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
                          millisecond * TimeSpan::kTicksPerMillisecond;
    return FromTicks(ticks, kind);
}

DateTime DateTime::get_UtcNow()
{
    return FromTicks(corvane::UtcNowTicks(), kUtc);
}

DateTime DateTime::get_Now()
{
    return get_UtcNow().ToLocalTime();
}

DateTime DateTime::get_Today()
{
    return get_Now().get_Date();
}

bool DateTime::IsLeapYear(int32_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month)
{
    if (month < 1 || month > 12)
        RaiseOutOfRange("Month must be between one and twelve.\nParameter name: month");
    const int32_t* table = DaysToMonth(year);
    return table[month] - table[month - 1];
}

int32_t DateTime::get_Year() const
{
    int32_t year, month, day, dayOfYear;
    DateParts(get_Ticks(), year, month, day, dayOfYear);
    return year;
}

int32_t DateTime::get_Month() const
{
    int32_t year, month, day, dayOfYear;
    DateParts(get_Ticks(), year, month, day, dayOfYear);
    return month;
}

int32_t DateTime::get_Day() const
{
    int32_t year, month, day, dayOfYear;
    DateParts(get_Ticks(), year, month, day, dayOfYear);
    return day;
}

int32_t DateTime::get_DayOfYear() const
{
    int32_t year, month, day, dayOfYear;
    DateParts(get_Ticks(), year, month, day, dayOfYear);
    return dayOfYear;
}

DateTime DateTime::get_Date() const
{
    const int64_t ticks = get_Ticks();
    return FromTicks(ticks - ticks % TimeSpan::kTicksPerDay, static_cast<Kind>(get_Kind()));
}

DateTime DateTime::AddTicks(int64_t ticks) const
{
    int64_t sum = 0;
    // An overflowing sum is turned into -1, which CheckedTicks rejects like any other result out
    // of range.
    if (__builtin_add_overflow(get_Ticks(), ticks, &sum))
        sum = -1;
    return FromTicks(CheckedTicks(sum), static_cast<Kind>(get_Kind()));
}

DateTime DateTime::AddMilliseconds(double value) const
{
    return AddScaled(*this, value, 1);
}

DateTime DateTime::AddSeconds(double value) const
{
    return AddScaled(*this, value, 1000);
}

DateTime DateTime::AddMinutes(double value) const
{
    return AddScaled(*this, value, 60000);
}

DateTime DateTime::AddHours(double value) const
{
    return AddScaled(*this, value, 3600000);
}

DateTime DateTime::AddDays(double value) const
{
    return AddScaled(*this, value, 86400000);
}

DateTime DateTime::AddMonths(int32_t months) const
{
    if (months < -120000 || months > 120000)
        RaiseOutOfRange("Months value must be between +/-120000.\nParameter name: months");
    int32_t year, month, day, dayOfYear;
    DateParts(get_Ticks(), year, month, day, dayOfYear);
    const int32_t index = month - 1 + months;
    // The index counts months from January of the starting year; a negative one needs floor
    // division, hence the 11. One month back from January gives index -1, so (-1 - 11) / 12 = -1
    // year and month 11 + 1, December.
    int32_t newYear = year + (index >= 0 ? index / 12 : (index - 11) / 12);
    const int32_t newMonth = (index % 12 + 12) % 12 + 1;
    if (newYear < 1 || newYear > 9999)
        RaiseOutOfRange("The added or subtracted value results in an un-representable DateTime.\n"
                        "Parameter name: months");
    // 31 January plus one month gives 28 or 29 February.
    const int32_t newDay = std::min(day, DaysInMonth(newYear, newMonth));
    const DateTime date = Create(newYear, newMonth, newDay, 0, 0, 0, 0, static_cast<Kind>(get_Kind()));
    // The time of day is added back in ticks, because Create goes no finer than milliseconds.
    return FromTicks(date.get_Ticks() + get_Ticks() % TimeSpan::kTicksPerDay, static_cast<Kind>(get_Kind()));
}

DateTime DateTime::AddYears(int32_t years) const
{
    // Checked before multiplying, so years * 12 stays within the 120000 months that AddMonths
    // accepts.
    if (years < -10000 || years > 10000)
        RaiseOutOfRange("The added or subtracted value results in an un-representable DateTime.\n"
                        "Parameter name: years");
    return AddMonths(years * 12);
}

TimeSpan DateTime::Subtract(DateTime other) const
{
    return TimeSpan::FromTicks(get_Ticks() - other.get_Ticks());
}

int32_t DateTime::CompareTo(DateTime other) const
{
    // Kinds are ignored, here and in Subtract: noon UTC and noon local time compare as equal.
    return get_Ticks() < other.get_Ticks() ? -1 : get_Ticks() > other.get_Ticks() ? 1 : 0;
}

DateTime DateTime::ToUniversalTime() const
{
    // Any kind other than UTC is taken as local time; ToLocalTime in turn takes any kind other
    // than local as UTC.
    if (get_Kind() == kUtc)
        return *this;
    const int64_t local = get_Ticks();
    // The offset at the local instant read as UTC, corrected once for a change of offset between.
    int64_t utc = local - detail::LocalOffsetAtUtc(local);
    // Where the offset goes from -5 to -4 hours at 07:00 UTC, local 03:30 first finds -5 and gives
    // 08:30; the offset there is -4, which gives the right 07:30.
    utc = local - detail::LocalOffsetAtUtc(utc);
    // Near either end of the range the offset can push the result out; it is held at the limit
    // instead of raising, here and in ToLocalTime.
    return FromTicks(std::clamp<int64_t>(utc, 0, kMaxTicks), kUtc);
}

DateTime DateTime::ToLocalTime() const
{
    if (get_Kind() == kLocal)
        return *this;
    const int64_t utc = get_Ticks();
    return FromTicks(std::clamp<int64_t>(utc + detail::LocalOffsetAtUtc(utc), 0, kMaxTicks), kLocal);
}

corvane::String* DateTime::ToString(corvane::String* format) const
{
    // A null format is passed on as an empty one.
    const std::string text = Format(format != nullptr ? format->ToUtf8() : std::string());
    return corvane::String::New(text.data(), text.size());
}
}

CORVANE_DEFINE_VALUE_TYPE(System::DateTime, 8, corvane::CoreLibrary, "System", "DateTime",
                          corvane::kClassPublic | corvane::kClassSerializable,
                          CORVANE_FIELD(dateData, corvane::kFieldPrivate),
                          CORVANE_METHOD_NAMED(".ctor", &Self::Construct), CORVANE_METHOD(get_Ticks),
                          CORVANE_METHOD(get_Kind), CORVANE_METHOD(ToUniversalTime), CORVANE_METHOD(get_UtcNow),
                          CORVANE_METHOD(get_Now))
