/*
 * Checks that text is read into DateTime, DateTimeOffset and TimeSpan values, and that written
 * values read back. The tables run TryParse and Parse on the same text, so the returned flag and
 * the raised exception must agree. Expected dates are compared through their "o" text, which shows
 * the offset or Z along with the ticks. Results that depend on the host rely on the fixture's
 * fixed zone, and those that lack a date also rely on the clock set at the start of the first
 * test.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/DateTimeOffset.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "Tests/Platform/Corvane/System/FixedZoneTest.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"

#include <string>

namespace
{
using namespace corvane;
using kestrum::test::RaisedClass;
using System::DateTime;
using System::DateTimeOffset;
using System::TimeSpan;
namespace Globalization = System::Globalization;

// The host is two hours east of UTC (FixedZoneTest).
class TimeParsing : public kestrum::test::FixedZoneTest
{
};

TEST_F(TimeParsing, DatesParseFromEveryInvariantAndIsoForm)
{
    // Texts without a full date take the missing part from this clock: "14:07" and "7 PM" land on
    // 2030-06-01, and "8/18" takes the year 2030. At noon UTC the host is at 14:00 on the same
    // day, so the date is the same in both zones.
    SetClockForTests(DateTime::Create(2030, 6, 1, 12, 0, 0, 0, DateTime::kUtc).get_Ticks());
    struct Case
    {
        const char* text;
        Globalization::DateTimeStyles styles;
        const char* expected; // the "o" text, or "refused"
    };
    // A text with a zone is converted to host time unless the styles say otherwise: 14:07:09-01:00
    // is 15:07:09 UTC and so 17:07:09+02:00. Without a zone the clock time stays and the "o" text
    // has no suffix. AssumeUniversal reads such a text as UTC, giving 16:07:09+02:00. Slashed
    // dates put the month first unless the year leads. The row in year 1 is refused because
    // removing its +01:00 would go below the smallest date.
    const Case cases[] = {
        {"2024-03-05T14:07:09.1234567Z", Globalization::DateTimeStylesNone, "2024-03-05T16:07:09.1234567+02:00"},
        {"2024-03-05T14:07:09.1234567Z", Globalization::RoundtripKind, "2024-03-05T14:07:09.1234567Z"},
        {"2024-03-05T14:07:09.5+05:30", Globalization::AdjustToUniversal, "2024-03-05T08:37:09.5000000Z"},
        {"2024-03-05T14:07:09-01:00", Globalization::DateTimeStylesNone, "2024-03-05T17:07:09.0000000+02:00"},
        {"2024-03-05T14:07:09", Globalization::DateTimeStylesNone, "2024-03-05T14:07:09.0000000"},
        {"2024-03-05T14:07:09", Globalization::AssumeUniversal, "2024-03-05T16:07:09.0000000+02:00"},
        {"2024-03-05 14:07", Globalization::DateTimeStylesNone, "2024-03-05T14:07:00.0000000"},
        {"  2024-03-05  ", Globalization::DateTimeStylesNone, "2024-03-05T00:00:00.0000000"},
        {"2024/3/5", Globalization::DateTimeStylesNone, "2024-03-05T00:00:00.0000000"},
        {"03/05/2024 14:07:09", Globalization::DateTimeStylesNone, "2024-03-05T14:07:09.0000000"},
        {"3/5/2024 2:07:09 PM", Globalization::DateTimeStylesNone, "2024-03-05T14:07:09.0000000"},
        {"3/5/2024 12:07 AM", Globalization::DateTimeStylesNone, "2024-03-05T00:07:00.0000000"},
        {"Tue, 05 Mar 2024 14:07:09 GMT", Globalization::DateTimeStylesNone, "2024-03-05T16:07:09.0000000+02:00"},
        {"Tue, 05 Mar 2024 14:07:09 GMT", Globalization::AdjustToUniversal, "2024-03-05T14:07:09.0000000Z"},
        {"Tuesday, 05 March 2024", Globalization::DateTimeStylesNone, "2024-03-05T00:00:00.0000000"},
        {"Tuesday, 05 March 2024 14:07:09", Globalization::DateTimeStylesNone, "2024-03-05T14:07:09.0000000"},
        {"March 5, 2024", Globalization::DateTimeStylesNone, "2024-03-05T00:00:00.0000000"},
        {"5 Mar 2024 14:07", Globalization::DateTimeStylesNone, "2024-03-05T14:07:00.0000000"},
        {"14:07", Globalization::DateTimeStylesNone, "2030-06-01T14:07:00.0000000"},
        // Only "Z" (or GMT) marks a round-trip text as universal; an offset, even of zero, gives a
        // local date-time.
        {"2024-03-05T14:07:09.0000000+00:00", Globalization::RoundtripKind, "2024-03-05T16:07:09.0000000+02:00"},
        {"2024-03-05T14:07:09.0000000-05:00", Globalization::RoundtripKind, "2024-03-05T21:07:09.0000000+02:00"},
        // An hour with its designator alone, a month and day alone (this year).
        {"7 PM", Globalization::DateTimeStylesNone, "2030-06-01T19:00:00.0000000"},
        {"7 AM", Globalization::DateTimeStylesNone, "2030-06-01T07:00:00.0000000"},
        {"8/18", Globalization::DateTimeStylesNone, "2030-08-18T00:00:00.0000000"},
        // A 'T' between date and time follows only a date that starts with its year.
        {"03/01/2009T10:00:00-5:00", Globalization::DateTimeStylesNone, "refused"},
        {"13 PM", Globalization::DateTimeStylesNone, "refused"},
        {"2/30", Globalization::DateTimeStylesNone, "refused"},
        {"2024-02-30", Globalization::DateTimeStylesNone, "refused"},
        {"2024-03-05T24:00", Globalization::DateTimeStylesNone, "refused"},
        {"2024-03-05T14:07:09.12345678Z", Globalization::DateTimeStylesNone, "refused"},
        {"2024-03-05 extra", Globalization::DateTimeStylesNone, "refused"},
        {"0001-01-01T00:30:00+01:00", Globalization::AdjustToUniversal, "refused"},
        {"yesterday", Globalization::DateTimeStylesNone, "refused"},
        {"", Globalization::DateTimeStylesNone, "refused"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.text);
        DateTime parsed{};
        const bool read = DateTime::TryParse(String::New(item.text), item.styles, parsed);
        // The conditional needs a std::string on one side, and Format runs only for a text that
        // was read.
        EXPECT_EQ(read ? parsed.Format("o") : std::string("refused"), item.expected);
        // Parse must succeed or raise on exactly the rows where TryParse does. The empty text is a
        // FormatException, unlike the null text checked after the loop.
        EXPECT_EQ(RaisedClass([&] { DateTime::Parse(String::New(item.text), item.styles); }),
                  read ? "" : "FormatException");
        if (!read)
        {
            EXPECT_EQ(parsed.get_Ticks(), 0);
        }
    }
    // Starts from the largest date, so a tick count of 0 afterwards proves that the failed call
    // overwrote it.
    DateTime parsed = DateTime::get_MaxValue();
    EXPECT_FALSE(DateTime::TryParse(nullptr, parsed));
    EXPECT_EQ(parsed.get_Ticks(), 0);
    EXPECT_EQ(RaisedClass([] { DateTime::Parse(nullptr); }), "ArgumentNullException");
}

// What a date writes in its default, round-trip and sortable forms reads back as the same date.
TEST_F(TimeParsing, WrittenDatesReadBack)
{
    // The added ticks are 0.1234567 of a second, which uses each of the seven fraction digits and
    // stays within second 58.
    const DateTime local = DateTime::Create(2024, 12, 31, 23, 59, 58, 0, DateTime::kLocal).AddTicks(1234567);
    for (const char* format : {"o", "G", "s", "u", "r", "F"})
    {
        SCOPED_TRACE(format);
        // RoundtripKind keeps the clock time of a text that ends in Z or GMT, as "u" and "r" do.
        // Under the plain styles such a text would be moved to host time and come back two hours
        // later.
        const DateTime back = DateTime::Parse(String::New(local.Format(format).c_str()), Globalization::RoundtripKind);
        // Only the round-trip form keeps the fraction of the second.
        const int64_t unit = std::string(format) == "o" ? 1 : TimeSpan::kTicksPerSecond;
        // Integer division drops the fraction for the forms that do not write it. The kinds are
        // not compared, since "u" and "r" read back as UTC although the source is local.
        EXPECT_EQ(back.get_Ticks() / unit, local.get_Ticks() / unit);
    }
    // The 5 extra ticks test that whole seconds survive the default form, which has no fraction.
    const DateTimeOffset offset =
        DateTimeOffset::Create(DateTime::Create(2024, 3, 1, 10, 0, 0).AddTicks(5), TimeSpan::FromHours(-5));
    for (const char* format : {"o", ""})
    {
        SCOPED_TRACE(format);
        const DateTimeOffset back = DateTimeOffset::Parse(String::New(offset.Format(format).c_str()));
        // The offset is compared on its own, because two values with different offsets can still
        // name the same UTC instant.
        EXPECT_EQ(back.get_Offset().get_Ticks(), offset.get_Offset().get_Ticks());
        EXPECT_EQ(back.get_UtcTicks() / TimeSpan::kTicksPerSecond, offset.get_UtcTicks() / TimeSpan::kTicksPerSecond);
    }
}

TEST_F(TimeParsing, OffsetsAreKeptOrTakenFromTheHost)
{
    struct Case
    {
        const char* text;
        Globalization::DateTimeStyles styles;
        const char* expected; // the "o" text, or "refused"
    };
    // Here the offset in the text is kept and the clock time is not moved, unlike in the DateTime
    // table. A text without one takes the host's +02:00, or zero under AssumeUniversal.
    // AdjustToUniversal does shift the clock: 14:07:09-03:00 becomes 17:07:09+00:00. The refused
    // +14:30 is beyond the 14-hour limit, and 23:00-02:00 on the last day of year 9999 would be
    // 01:00 UTC in year 10000.
    const Case cases[] = {
        {"2024-03-05T14:07:09+05:30", Globalization::DateTimeStylesNone, "2024-03-05T14:07:09.0000000+05:30"},
        {"2024-03-05T14:07:09Z", Globalization::DateTimeStylesNone, "2024-03-05T14:07:09.0000000+00:00"},
        {"2024-03-05T14:07:09", Globalization::DateTimeStylesNone, "2024-03-05T14:07:09.0000000+02:00"},
        {"2024-03-05T14:07:09", Globalization::AssumeUniversal, "2024-03-05T14:07:09.0000000+00:00"},
        {"2024-03-05T14:07:09-03:00", Globalization::AdjustToUniversal, "2024-03-05T17:07:09.0000000+00:00"},
        {"Tue, 05 Mar 2024 14:07:09 GMT", Globalization::DateTimeStylesNone, "2024-03-05T14:07:09.0000000+00:00"},
        // An offset may follow a date alone: midnight at that offset.
        {"05/01/2008 +1:00", Globalization::DateTimeStylesNone, "2008-05-01T00:00:00.0000000+01:00"},
        {"05/01/2008 -07:30", Globalization::DateTimeStylesNone, "2008-05-01T00:00:00.0000000-07:30"},
        {"2024-03-05T14:07:09+14:30", Globalization::DateTimeStylesNone, "refused"},
        {"9999-12-31T23:00:00-02:00", Globalization::DateTimeStylesNone, "refused"},
        {"not a date", Globalization::DateTimeStylesNone, "refused"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.text);
        DateTimeOffset parsed{};
        const bool read = DateTimeOffset::TryParse(String::New(item.text), item.styles, parsed);
        EXPECT_EQ(read ? parsed.Format("o") : std::string("refused"), item.expected);
        // The text is parsed a second time through the raising call, so both entry points share
        // one set of rows.
        EXPECT_EQ(RaisedClass([&] { DateTimeOffset::Parse(String::New(item.text), item.styles); }),
                  read ? "" : "FormatException");
    }
    EXPECT_EQ(RaisedClass([] { DateTimeOffset::Parse(nullptr); }), "ArgumentNullException");
}

TEST_F(TimeParsing, TimeSpansParseTheirConstantAndGeneralForms)
{
    const int64_t kDay = TimeSpan::kTicksPerDay;
    const int64_t kHour = TimeSpan::kTicksPerHour;
    const int64_t kMinute = TimeSpan::kTicksPerMinute;
    const int64_t kSecond = TimeSpan::kTicksPerSecond;
    struct Case
    {
        const char* text;
        // Compared with what RaisedClass returns, so an empty string means that no exception is
        // expected.
        const char* raised; // "" when it parses
        // For rows that fail this is 0, the value TryParse must leave behind.
        int64_t ticks;
    };
    // A lone number counts days, two parts are hours and minutes, and four parts start with days.
    // Fraction digits count from the left, so ".25" is a quarter of a second and not 25 ticks. A
    // well-formed text with a part out of range, such as "24:00" or an eighth fraction digit, is
    // an OverflowException. A wrong shape is a FormatException: "1.5" has days without a time, and
    // "1:2.5" has a fraction without seconds.
    const Case cases[] = {
        {"1.02:03:04.5000000", "", kDay + 2 * kHour + 3 * kMinute + 4 * kSecond + kSecond / 2},
        {"02:03:04", "", 2 * kHour + 3 * kMinute + 4 * kSecond},
        {"2:3", "", 2 * kHour + 3 * kMinute},
        {"-1.00:00:01", "", -(kDay + kSecond)},
        {"  12 ", "", 12 * kDay},
        {"0", "", 0},
        {"00:00:00.0000001", "", 1},
        {"00:00:00.25", "", kSecond / 4},
        {"1:02:03:04", "", kDay + 2 * kHour + 3 * kMinute + 4 * kSecond},
        {"1.02:03", "", kDay + 2 * kHour + 3 * kMinute},
        {"10675199.02:48:05.4775807", "", TimeSpan::get_MaxValue().get_Ticks()},
        {"-10675199.02:48:05.4775807", "", -TimeSpan::get_MaxValue().get_Ticks()},
        // The sign counts before the range: MinValue is one tick further from zero than MaxValue.
        {"-10675199.02:48:05.4775808", "", TimeSpan::get_MinValue().get_Ticks()},
        {"-10675199.02:48:05.4775809", "OverflowException", 0},
        {"10675199.02:48:05.4775808", "OverflowException", 0},
        {"10675199.23:00", "OverflowException", 0},
        {"10675200", "OverflowException", 0},
        {"24:00", "OverflowException", 0},
        {"00:60", "OverflowException", 0},
        {"00:00:60", "OverflowException", 0},
        {"00:00:00.12345678", "OverflowException", 0},
        {"99999999999999999999999", "OverflowException", 0},
        {"", "FormatException", 0},
        {"-", "FormatException", 0},
        {"1.5", "FormatException", 0},
        {"1:", "FormatException", 0},
        {"1:2.5", "FormatException", 0},
        {"1:2:3:4:5", "FormatException", 0},
        {"+1", "FormatException", 0},
        {"1 day", "FormatException", 0},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.text);
        EXPECT_EQ(RaisedClass([&] { TimeSpan::Parse(String::New(item.text)); }), item.raised);
        // The starting value of 7 ticks appears in no row, so a result left unwritten would be
        // noticed.
        TimeSpan parsed = TimeSpan::FromTicks(7);
        // The first character is the terminator exactly when the row expects no exception.
        EXPECT_EQ(TimeSpan::TryParse(String::New(item.text), parsed), *item.raised == '\0');
        EXPECT_EQ(parsed.get_Ticks(), item.ticks);
    }
    // A negative span with zero minutes and 6 odd ticks. Its text needs the sign, the days, a
    // padded zero part and all seven fraction digits to read back unchanged.
    const TimeSpan written = TimeSpan::FromTicks(-(3 * kDay + 4 * kHour + 5 * kSecond + 6));
    EXPECT_EQ(TimeSpan::Parse(written.ToString()).get_Ticks(), written.get_Ticks());
    // The magnitude of MinValue does not fit in a positive 64-bit count, so a parser that built
    // the positive value first and then negated it would fail here.
    EXPECT_EQ(TimeSpan::Parse(TimeSpan::get_MinValue().ToString()).get_Ticks(), TimeSpan::get_MinValue().get_Ticks());
    EXPECT_EQ(RaisedClass([] { TimeSpan::Parse(nullptr); }), "ArgumentNullException");
}
}
