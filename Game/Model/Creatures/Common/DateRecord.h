#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"

// One calendar instant as configuration text gives it: six integers, read from a date text and a
// time text, checked loosely and turned into a UTC date-time.
class DateRecord : public corvane::Object
{
    CORVANE_CLASS(DateRecord, corvane::Object)

    static DateRecord* New(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
    // The date and time read as one UTC instant; text that is no date and time is a logged error
    // and a record of six zeros.
    static DateRecord* Parse(corvane::String* date, corvane::String* time);
    // Hour 24 and minute or second 60 carry into the next unit. A date the calendar does not have
    // (31 February, year 0) is a logged error and the earliest date-time, so that one bad schedule
    // does not stop the rest from loading.
    System::DateTime ToDateTime();
    // Each part within its loose bounds: year 1001 to 2999, month 1 to 12, day 1 to 31 (whatever
    // the month), hour 0 to 24, minute and second 0 to 60.
    bool IsValid();

    int32_t get_Year() { return year; }
    int32_t get_Month() { return month; }
    int32_t get_Day() { return day; }
    int32_t get_Hour() { return hour; }
    int32_t get_Minute() { return minute; }
    int32_t get_Second() { return second; }

    static constexpr char kDateTimeSeparator[] = "T";
    static constexpr char kUtcSuffix[] = "Z";
    static constexpr char kParseError[] = "A date in the configuration cannot be read: ";
    static constexpr char kNoSuchDate[] = "A date in the configuration is not in the calendar: ";

    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

// A start and an end record.
class DateRecordPair : public corvane::Object
{
    CORVANE_CLASS(DateRecordPair, corvane::Object)

    static DateRecordPair* New(DateRecord* start, DateRecord* end);
    DateRecord* get_Start() { return start; }
    DateRecord* get_End() { return end; }

    DateRecord* start = nullptr;
    DateRecord* end = nullptr;
};

// Two UTC date-times, usually the converted records of a pair.
class DateTimeRange : public corvane::Object
{
    CORVANE_CLASS(DateTimeRange, corvane::Object)

    static DateTimeRange* New(System::DateTime start, System::DateTime end);
    // A null pair or record raises the null-reference exception.
    static DateTimeRange* New(DateRecordPair* pair);
    // The start is not after the end.
    bool IsOrdered() { return start.get_Ticks() <= end.get_Ticks(); }
    System::DateTime get_Start() { return start; }
    System::DateTime get_End() { return end; }

    System::DateTime start{};
    System::DateTime end{};
};
