#include "Game/Model/Creatures/Common/DateRecord.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TimeSpan.h"

#include <string>

namespace
{
// Both ends are included.
bool Within(int32_t value, int32_t least, int32_t most)
{
    return value >= least && value <= most;
}

// Parts are not padded, and impossible values print as they are, for example 2023-2-31 0:0:0. That
// is why the error texts use this and not a date-time's own formatting.
std::string RecordText(const DateRecord& r)
{
    return std::to_string(r.year) + "-" + std::to_string(r.month) + "-" + std::to_string(r.day) + " " +
           std::to_string(r.hour) + ":" + std::to_string(r.minute) + ":" + std::to_string(r.second);
}
}

DateRecord* DateRecord::New(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    auto* record = static_cast<DateRecord*>(corvane::NewObject(corvane::ClassOf<DateRecord>()));
    record->year = year;
    record->month = month;
    record->day = day;
    record->hour = hour;
    record->minute = minute;
    record->second = second;
    return record;
}

DateRecord* DateRecord::Parse(corvane::String* date, corvane::String* time)
{
    // The pieces join into one round-trip text: "2024-03-05" and "10:30:00" become
    // "2024-03-05T10:30:00Z".
    corvane::String* text =
        corvane::String::Concat(corvane::String::Concat(date, corvane::String::New(kDateTimeSeparator)),
                                corvane::String::Concat(time, corvane::String::New(kUtcSuffix)));
    try
    {
        // RoundtripKind keeps the instant in UTC as the Z says. With the default style the parser
        // would convert it to local time, and the hour or even the day read below would depend on
        // the machine's time zone.
        const System::DateTime parsed = System::DateTime::Parse(text, System::Globalization::RoundtripKind);
        // Fractions of a second are dropped, since a record has no field for them.
        return New(parsed.get_Year(), parsed.get_Month(), parsed.get_Day(), parsed.get_Hour(), parsed.get_Minute(),
                   parsed.get_Second());
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // A format error is the one failure handled here. Anything else is rethrown unchanged to
        // the caller.
        auto* error = dynamic_cast<System::FormatException*>(thrown.GetException());
        if (error == nullptr)
            throw;
        GameLog::Error(corvane::String::Concat(corvane::String::New(kParseError), error->get_Message()));
        // Six zeros mark the failure: IsValid refuses them, and ToDateTime logs them again and
        // gives the earliest date-time.
        return New(0, 0, 0, 0, 0, 0);
    }
}

System::DateTime DateRecord::ToDateTime()
{
    // The order matters: DaysInMonth throws for a year or month outside the calendar, so both are
    // tested before it is called. For 2023-2-29 it answers 28, and the day is refused.
    if (!Within(year, 1, 9999) || !Within(month, 1, 12) || !Within(day, 1, System::DateTime::DaysInMonth(year, month)))
    {
        GameLog::Error(corvane::String::New((std::string(kNoSuchDate) + RecordText(*this)).c_str()));
        return System::DateTime::get_MinValue();
    }
    // Adding the time as ticks is what makes 24 and 60 carry: 2024-12-31 24:00:00 becomes
    // 2025-01-01 00:00:00. The parts are not bounded one by one, so hour 25 carries as well.
    const int64_t timeTicks = hour * System::TimeSpan::kTicksPerHour + minute * System::TimeSpan::kTicksPerMinute +
                              second * System::TimeSpan::kTicksPerSecond;
    const System::DateTime midnight = System::DateTime::Create(year, month, day, 0, 0, 0, 0, System::DateTime::kUtc);
    // A time past the calendar's last day is not a date either.
    if (timeTicks < 0 || midnight.get_Ticks() + timeTicks > System::DateTime::get_MaxValue().get_Ticks())
    {
        GameLog::Error(corvane::String::New((std::string(kNoSuchDate) + RecordText(*this)).c_str()));
        return System::DateTime::get_MinValue();
    }
    return System::DateTime::FromTicks(midnight.get_Ticks() + timeTicks, System::DateTime::kUtc);
}

bool DateRecord::IsValid()
{
    // This neither implies nor follows from a successful ToDateTime: 2023-2-31 passes here but has
    // no date-time, while year 500 converts but fails here.
    return Within(year, 1001, 2999) && Within(month, 1, 12) && Within(day, 1, 31) && Within(hour, 0, 24) &&
           Within(minute, 0, 60) && Within(second, 0, 60);
}

DateRecordPair* DateRecordPair::New(DateRecord* start, DateRecord* end)
{
    auto* pair = static_cast<DateRecordPair*>(corvane::NewObject(corvane::ClassOf<DateRecordPair>()));
    // Null records are stored as given and come to light when a DateTimeRange is made from the
    // pair.
    pair->start = start;
    pair->end = end;
    return pair;
}

DateTimeRange* DateTimeRange::New(System::DateTime start, System::DateTime end)
{
    auto* range = static_cast<DateTimeRange*>(corvane::NewObject(corvane::ClassOf<DateTimeRange>()));
    // The order of the two is not checked here; callers ask IsOrdered.
    range->start = start;
    range->end = end;
    return range;
}

DateTimeRange* DateTimeRange::New(DateRecordPair* pair)
{
    DateRecordPair& records = corvane::Required(pair);
    // C++ leaves the order of the two conversions open, so when both records are bad their log
    // entries may come in either order.
    return New(corvane::Required(records.start).ToDateTime(), corvane::Required(records.end).ToDateTime());
}

CORVANE_DEFINE_CLASS(DateRecord, GameAssembly, "", "DateRecord", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(year, corvane::kFieldPublic), CORVANE_FIELD(month, corvane::kFieldPublic),
                     CORVANE_FIELD(day, corvane::kFieldPublic), CORVANE_FIELD(hour, corvane::kFieldPublic),
                     CORVANE_FIELD(minute, corvane::kFieldPublic), CORVANE_FIELD(second, corvane::kFieldPublic),
                     CORVANE_METHOD(Parse), CORVANE_METHOD(ToDateTime), CORVANE_METHOD(IsValid),
                     CORVANE_METHOD(get_Year), CORVANE_METHOD(get_Month), CORVANE_METHOD(get_Day),
                     CORVANE_METHOD(get_Hour), CORVANE_METHOD(get_Minute), CORVANE_METHOD(get_Second))
CORVANE_DEFINE_CLASS(DateRecordPair, GameAssembly, "", "DateRecordPair",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(start, corvane::kFieldPublic),
                     CORVANE_FIELD(end, corvane::kFieldPublic), CORVANE_METHOD(get_Start), CORVANE_METHOD(get_End))
CORVANE_DEFINE_CLASS(DateTimeRange, GameAssembly, "", "DateTimeRange", corvane::kClassPublic,
                     CORVANE_FIELD(start, corvane::kFieldPublic), CORVANE_FIELD(end, corvane::kFieldPublic),
                     CORVANE_METHOD(IsOrdered), CORVANE_METHOD(get_Start), CORVANE_METHOD(get_End))
