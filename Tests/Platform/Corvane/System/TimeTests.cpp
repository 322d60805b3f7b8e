/*
 * Checks date arithmetic, formatting, exact parsing, the settable clock, spans and offsets. Most
 * tests run a table of values or format strings and compare text, with RaisedClass turning an
 * expected exception into a class name. Dates of UTC, local and unspecified kind are mixed on
 * purpose, because the kind decides the suffix in the "o" text and whether a conversion takes
 * place. Local results depend on the fixture's zone, two hours east of UTC.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/DateTimeOffset.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "Tests/Platform/Corvane/System/FixedZoneTest.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"
#include "Tests/Support/CorvaneTestSupport.h"

namespace
{
using namespace corvane;
using kestrum::test::RaisedClass;
using System::DateTime;
using System::DateTimeOffset;
using System::TimeSpan;
namespace Globalization = System::Globalization;

class Time : public kestrum::test::FixedZoneTest
{
};

std::string Text(const DateTime& value, const char* format)
{
    return value.Format(format);
}

TEST_F(Time, ArithmeticAcrossDayMonthAndYearBoundaries)
{
    // One second before a new year, so small steps from here cross the second, day, month and year
    // at once.
    const DateTime lastSecond = DateTime::Create(2023, 12, 31, 23, 59, 59, 0, DateTime::kUtc);
    struct Case
    {
        const char* name;
        DateTime value;
        const char* expected;
    };
    // A day missing from the target month is clamped to its last day: 31 January plus one month is
    // 29 February 2024, and 29 February plus one year is 28 February 2025. Fifteen months back
    // from March 2024 is December 2022. AddSeconds rounds to whole milliseconds, so 0.0004 adds
    // nothing. The 90.5 minutes are 1:30:30, which takes 23:59:59 to 01:30:29.
    const Case cases[] = {
        {"one second into the new year", lastSecond.AddSeconds(1), "2024-01-01T00:00:00.0000000Z"},
        {"a day back", lastSecond.AddDays(-1), "2023-12-30T23:59:59.0000000Z"},
        {"leap day", DateTime::Create(2024, 2, 28, 12, 0, 0, 0, DateTime::kUtc).AddHours(24),
         "2024-02-29T12:00:00.0000000Z"},
        {"month end clamps", DateTime::Create(2024, 1, 31, 0, 0, 0, 0, DateTime::kUtc).AddMonths(1),
         "2024-02-29T00:00:00.0000000Z"},
        {"year from a leap day", DateTime::Create(2024, 2, 29, 0, 0, 0, 0, DateTime::kUtc).AddYears(1),
         "2025-02-28T00:00:00.0000000Z"},
        {"months backwards over a year", DateTime::Create(2024, 3, 15, 0, 0, 0, 0, DateTime::kUtc).AddMonths(-15),
         "2022-12-15T00:00:00.0000000Z"},
        {"milliseconds round", lastSecond.AddSeconds(0.0004), "2023-12-31T23:59:59.0000000Z"},
        {"a time span", lastSecond + TimeSpan::FromMinutes(90.5), "2024-01-01T01:30:29.0000000Z"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(Text(item.value, "o"), item.expected);
    }
    const TimeSpan between = DateTime::Create(2024, 3, 1) - DateTime::Create(2023, 3, 1);
    // The span contains 29 February 2024, hence 366 days and not 365.
    EXPECT_EQ(between.get_Days(), 366);
    EXPECT_DOUBLE_EQ(between.get_TotalSeconds(), 366.0 * 86400);
    EXPECT_EQ(lastSecond.get_DayOfWeek(), 0); // a Sunday
    EXPECT_EQ(lastSecond.get_DayOfYear(), 365);
    // Leaving the range of dates raises; it neither wraps nor stops at the maximum.
    EXPECT_EQ(RaisedClass([] { DateTime::get_MaxValue().AddSeconds(1); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedClass([] { DateTime::Create(2023, 2, 29); }), "ArgumentOutOfRangeException");
    EXPECT_LT(DateTime::get_MinValue(), lastSecond);
}

TEST_F(Time, FormatsUnderTheInvariantCulture)
{
    // The 45 milliseconds have a leading zero in their fraction, so a formatter that dropped the
    // padding would write .45 in place of .045.
    const DateTime value = DateTime::Create(2024, 3, 5, 14, 7, 9, 45, DateTime::kUtc);
    struct Case
    {
        const char* format;
        const char* expected;
    };
    // A single character is looked up as a standard format, so "K" raises, while "%K" marks it as
    // a custom one. "F" digits drop trailing zeros: .0450 is written as .045. A backslash or
    // quotes keep letters literal. In "HH 'o''clock" the quote after the o closes the literal and
    // the next one opens another that never ends, so it raises.
    const Case cases[] = {
        {"", "03/05/2024 14:07:09"},
        {"o", "2024-03-05T14:07:09.0450000Z"},
        {"s", "2024-03-05T14:07:09"},
        {"u", "2024-03-05 14:07:09Z"},
        {"R", "Tue, 05 Mar 2024 14:07:09 GMT"},
        {"D", "Tuesday, 05 March 2024"},
        {"yyyy-MM-ddTHH:mm:ssZ", "2024-03-05T14:07:09Z"},
        {"d/M/yy h:mm tt", "5/3/24 2:07 PM"},
        {"HH:mm:ss.FFF", "14:07:09.045"},
        {"ss.FFFF's'", "09.045s"},
        {"%d", "5"},
        {"MMM dd \\a\\t H", "Mar 05 at 14"},
        {"%K", "Z"},
        {"K", "raises FormatException"},
        {"Q", "raises FormatException"},
        {"HH 'o''clock", "raises FormatException"},
        {"HH\\", "raises FormatException"},
        {"%%", "raises FormatException"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.format);
        std::string text;
        // When Format raises, the assignment never happens and text stays empty, so the class name
        // is chosen by testing raised and not text.
        const std::string raised = RaisedClass([&] { text = Text(value, item.format); });
        EXPECT_EQ(raised.empty() ? text : "raises " + raised, item.expected);
    }
    const DateTime local = DateTime::Create(2024, 3, 5, 16, 7, 9, 0, DateTime::kLocal);
    EXPECT_EQ(Text(local, "o"), "2024-03-05T16:07:09.0000000+02:00");
    // "U" converts to UTC before writing, so 16:07:09 on the host becomes 14:07:09.
    EXPECT_EQ(Text(local, "U"), "Tuesday, 05 March 2024 14:07:09");
    // A date created without a kind is unspecified, and its text ends without Z or an offset.
    EXPECT_EQ(Text(DateTime::Create(2024, 3, 5), "o"), "2024-03-05T00:00:00.0000000");
}

TEST_F(Time, IsoTextReadsBackExactly)
{
    // 45 ms is 450000 ticks, and 1234 more make .0451234, so a loss at any of the last digits
    // would change the result.
    const DateTime value = DateTime::Create(2024, 3, 5, 14, 7, 9, 45, DateTime::kUtc).AddTicks(1234);
    const DateTime back =
        DateTime::ParseExact(String::New(Text(value, "o").c_str()), String::New("o"), Globalization::RoundtripKind);
    EXPECT_EQ(back.get_Ticks(), value.get_Ticks());
    // Equal ticks alone would not reveal a lost kind; the Z has to come back as UTC.
    EXPECT_EQ(back.get_Kind(), DateTime::kUtc);

    struct Case
    {
        const char* text;
        const char* format;
        Globalization::DateTimeStyles styles;
        const char* expected; // "o" text, or "raises"
    };
    // The text must match the pattern exactly: "o" takes seven fraction digits, so ".5" is refused
    // and ".5000000" is read. A Z in the text counts as UTC even under a custom pattern, so with
    // no styles 14:07:09Z becomes 16:07:09+02:00. Outer spaces pass only with AllowWhiteSpaces.
    // Impossible dates, such as 29 February 2023, are refused and not rolled over.
    const Case cases[] = {
        {"2024-03-05T14:07:09Z", "yyyy-MM-ddTHH:mm:ssZ", Globalization::AdjustToUniversal,
         "2024-03-05T14:07:09.0000000Z"},
        {"2024-03-05T14:07:09Z", "yyyy-MM-ddTHH:mm:ssZ", Globalization::DateTimeStylesNone,
         "2024-03-05T16:07:09.0000000+02:00"},
        {"2024-03-05T14:07:09.5+05:30", "o", Globalization::AdjustToUniversal, "raises"},
        {"2024-03-05T14:07:09.5000000+05:30", "o", Globalization::AdjustToUniversal, "2024-03-05T08:37:09.5000000Z"},
        {"2024-03-05T14:07:09", "s", Globalization::DateTimeStylesNone, "2024-03-05T14:07:09.0000000"},
        {"2024-03-05T14:07:09", "s", Globalization::AssumeUniversal, "2024-03-05T16:07:09.0000000+02:00"},
        {"2024-03-05 14:07:09Z", "u", Globalization::AdjustToUniversal, "2024-03-05T14:07:09.0000000Z"},
        {"05 Mar 2024", "dd MMM yyyy", Globalization::DateTimeStylesNone, "2024-03-05T00:00:00.0000000"},
        {"  05/03/24 ", "dd/MM/yy", Globalization::AllowWhiteSpaces, "2024-03-05T00:00:00.0000000"},
        {"2:30 PM 2024-01-01", "h:mm tt yyyy-MM-dd", Globalization::DateTimeStylesNone, "2024-01-01T14:30:00.0000000"},
        {"2023-02-29", "yyyy-MM-dd", Globalization::DateTimeStylesNone, "raises"},
        {"2024-13-01", "yyyy-MM-dd", Globalization::DateTimeStylesNone, "raises"},
        {"2024-03-05 ", "yyyy-MM-dd", Globalization::DateTimeStylesNone, "raises"},
        {"2024-03", "yyyy-MM-dd", Globalization::DateTimeStylesNone, "raises"},
        {"24:00", "HH:mm", Globalization::DateTimeStylesNone, "raises"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.text);
        DateTime parsed{};
        const bool read =
            DateTime::TryParseExact(String::New(item.text), String::New(item.format), item.styles, parsed);
        // In this table "raises" stands for a false return from TryParseExact; the exceptions of
        // ParseExact are checked after the loop.
        EXPECT_EQ(read ? Text(parsed, "o") : std::string("raises"), item.expected);
    }
    EXPECT_EQ(RaisedClass([] { DateTime::ParseExact(String::New("x"), String::New("yyyy")); }), "FormatException");
    EXPECT_EQ(RaisedClass([] { DateTime::ParseExact(nullptr, String::New("yyyy")); }), "ArgumentNullException");
}

TEST_F(Time, TheSettableClockDrivesNowAndUtcNow)
{
    // At 22:00 UTC the host is already at midnight of the next day, so get_Now and get_Today must
    // give 2 June while UTC is still on 1 June.
    const DateTime start = DateTime::Create(2030, 6, 1, 22, 0, 0, 0, DateTime::kUtc);
    SetClockForTests(start.get_Ticks());
    EXPECT_EQ(DateTime::get_UtcNow().get_Ticks(), start.get_Ticks());
    EXPECT_EQ(DateTime::get_UtcNow().get_Kind(), DateTime::kUtc);
    EXPECT_EQ(Text(DateTime::get_Now(), "o"), "2030-06-02T00:00:00.0000000+02:00");
    EXPECT_EQ(Text(DateTime::get_Today(), "s"), "2030-06-02T00:00:00");
    EXPECT_EQ(DateTimeOffset::get_UtcNow().ToUnixTimeSeconds(), 1906581600);
    // The clock moves only when it is set, so the difference is exactly five minutes however long
    // the test takes.
    SetClockForTests(start.AddMinutes(5).get_Ticks());
    EXPECT_EQ((DateTime::get_UtcNow() - start).get_TotalMinutes(), 5.0);
    // From here the time comes from the real clock again, so only a lower bound on the year can be
    // checked.
    ClearClockForTests();
    EXPECT_GT(DateTime::get_UtcNow().get_Year(), 2020);
}

TEST_F(Time, TimeSpansComputeAndFormat)
{
    struct Case
    {
        TimeSpan value;
        const char* format;
        const char* expected;
    };
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. "c" writes no fraction or all seven
    // digits, "g" trims the fraction, and "G" always writes the days. Unlike in date formats,
    // separators must be escaped or quoted, so "hh:mm" raises. "%s" cuts 59.25 to 59 without
    // rounding.
    const Case cases[] = {
        {TimeSpan::FromSeconds(3725), "", "01:02:05"},
        {TimeSpan::FromSeconds(3725), "hh\\:mm\\:ss", "01:02:05"},
        {TimeSpan::FromDays(1.5), "c", "1.12:00:00"},
        {TimeSpan::FromMilliseconds(-1500), "c", "-00:00:01.5000000"},
        {TimeSpan::FromMilliseconds(1500), "g", "0:00:01.5"},
        {TimeSpan::FromMilliseconds(1500), "G", "0:00:00:01.5000000"},
        {TimeSpan::Create(2, 3, 4, 5), "d'd 'h'h'", "2d 3h"},
        {TimeSpan::FromSeconds(59.25), "%s", "59"},
        {TimeSpan::FromSeconds(59.25), "ss\\.ff", "59.25"},
        {TimeSpan::FromSeconds(1), "hh:mm", "raises"},
        {TimeSpan::FromSeconds(1), "x", "raises"},
        {TimeSpan::FromSeconds(1), "s\"", "raises"},
        {TimeSpan::FromSeconds(1), "s\\", "raises"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.format);
        std::string text;
        const std::string raised = RaisedClass([&] { text = item.value.Format(item.format); });
        // The exact class is not compared here; an exception of any class counts as "raises".
        EXPECT_EQ(raised.empty() ? text : std::string("raises"), item.expected);
    }
    // FromSeconds rounds to whole milliseconds, so the extra 0.4 ms disappears.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0004).get_Ticks(), TimeSpan::kTicksPerSecond);
    EXPECT_EQ((TimeSpan::FromHours(1) - TimeSpan::FromMinutes(90)).get_TotalMinutes(), -30.0);
    EXPECT_LT(TimeSpan::FromMinutes(1), TimeSpan::FromSeconds(61));
    EXPECT_EQ(RaisedClass([] { TimeSpan::get_MaxValue().Add(TimeSpan::FromTicks(1)); }), "OverflowException");
    EXPECT_EQ(RaisedClass([] { TimeSpan::FromSeconds(std::nan("")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { TimeSpan::FromDays(1e300); }), "OverflowException");
    // MinValue is one tick further from zero than MaxValue, so it has no positive counterpart.
    EXPECT_EQ(RaisedClass([] { TimeSpan::get_MinValue().Duration(); }), "OverflowException");
}

TEST_F(Time, OffsetsKeepTheirClockTime)
{
    const DateTimeOffset offset =
        DateTimeOffset::Create(DateTime::Create(2024, 3, 1, 10, 0, 0), TimeSpan::FromHours(-5));
    // The clock time stays at 10:00 and the offset is stored beside it. The UTC form adds the five
    // hours back and gives 15:00.
    EXPECT_EQ(offset.Format("o"), "2024-03-01T10:00:00.0000000-05:00");
    EXPECT_EQ(offset.Format(""), "03/01/2024 10:00:00 -05:00");
    EXPECT_EQ(Text(offset.get_UtcDateTime(), "o"), "2024-03-01T15:00:00.0000000Z");
    EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(-1).ToUnixTimeSeconds(), -1);
    // 1500 ms is one and a half seconds, and the half is dropped.
    EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(1500).ToUnixTimeSeconds(), 1);
    EXPECT_EQ(RaisedClass([] { DateTimeOffset::Create(DateTime::Create(2024, 1, 1), TimeSpan::FromHours(15)); }),
              "ArgumentOutOfRangeException");
    // A UTC date already fixes its offset at zero, so an offset of one hour contradicts it. The
    // date above has no kind and fails on the size of the offset instead.
    EXPECT_EQ(RaisedClass([] {
                  DateTimeOffset::Create(DateTime::Create(2024, 1, 1, 0, 0, 0, 0, DateTime::kUtc),
                                         TimeSpan::FromHours(1));
              }),
              "ArgumentException");
    // With no offset given, a local date takes the host's.
    EXPECT_EQ(DateTimeOffset::Create(DateTime::Create(2024, 1, 1, 0, 0, 0, 0, DateTime::kLocal)).Format("zzz"),
              "+02:00");
}
}
