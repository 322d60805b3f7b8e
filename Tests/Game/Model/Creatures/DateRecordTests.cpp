/*
 * Checks how a date kept as six separate numbers is validated, converted to a UTC date-time, read
 * from text and used as the end of a range. IsValid and ToDateTime are independent: the first only
 * compares parts with loose bounds, the second accepts whatever the calendar can hold once the
 * time is added to the date. Dates that cannot be converted and texts that cannot be read end in a
 * logged error and a fixed result, while a range built from null raises an exception.
 */
#include "Game/Model/Creatures/Common/DateRecord.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace date_record_tests
{
using System::DateTime;

class DateRecordTest : public kestrum::test::GameFixture
{
};

TEST_F(DateRecordTest, RecordsAreCheckedLooselyAndConvertedOrRefusedWithALoggedError)
{
    const struct
    {
        const char* name;
        // Year, month, day, hour, minute, second, in the order DateRecord::New takes them.
        int32_t parts[6];
        bool valid;
        // The converted date-time; refused records give the earliest date-time and one error.
        DateTime converted;
        bool refused;
    } cases[] = {
        {"six zeros", {0, 0, 0, 0, 0, 0}, false, DateTime::get_MinValue(), true},
        {"year 3000", {3000, 1, 1, 0, 0, 0}, false, DateTime::Create(3000, 1, 1, 0, 0, 0, 0, DateTime::kUtc), false},
        {"the loosest bounds",
         {2999, 12, 31, 24, 60, 60},
         true,
         DateTime::Create(3000, 1, 1, 1, 1, 0, 0, DateTime::kUtc),
         false},
        {"midnight at the day's end",
         {2021, 3, 14, 24, 0, 0},
         true,
         DateTime::Create(2021, 3, 15, 0, 0, 0, 0, DateTime::kUtc),
         false},
        {"31 February", {2021, 2, 31, 12, 0, 0}, true, DateTime::get_MinValue(), true},
        {"29 February of a leap year",
         {2024, 2, 29, 23, 59, 59},
         true,
         DateTime::Create(2024, 2, 29, 23, 59, 59, 0, DateTime::kUtc),
         false},
        {"month 13", {2021, 13, 1, 0, 0, 0}, false, DateTime::get_MinValue(), true},
        {"minute 61", {2021, 1, 1, 0, 61, 0}, false, DateTime::Create(2021, 1, 1, 1, 1, 0, 0, DateTime::kUtc), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DateRecord* record = DateRecord::New(c.parts[0], c.parts[1], c.parts[2], c.parts[3], c.parts[4], c.parts[5]);
        // Validity does not predict conversion. 31 February passes the bounds but is no date;
        // minute 61 fails them, yet 00:61 converts to 01:01. With 24:60:60 the time carries over:
        // 31 December 2999 plus 24 hours, 60 minutes and 60 seconds is 1 January 3000, 01:01:00.
        EXPECT_EQ(record->IsValid(), c.valid);
        // Logged errors add up over the cases, so the count before the conversion is the base for
        // the comparison.
        const int errors = ErrorsContaining(DateRecord::kNoSuchDate);
        const DateTime converted = record->ToDateTime();
        EXPECT_EQ(converted, c.converted);
        EXPECT_EQ(ErrorsContaining(DateRecord::kNoSuchDate), errors + (c.refused ? 1 : 0));
        if (!c.refused)
        {
            // In .NET, DateTime equality ignores the kind, so the comparison above would not
            // notice a result that is not UTC.
            EXPECT_EQ(converted.get_Kind(), DateTime::kUtc);
        }
    }
}

TEST_F(DateRecordTest, DateAndTimeTextsAreReadAsOneUtcInstantAndUnreadableTextGivesZeros)
{
    DateRecord* read = DateRecord::Parse(corvane::String::New("2026-07-04"), corvane::String::New("18:30:15.75"));
    EXPECT_EQ(read->get_Year(), 2026);
    EXPECT_EQ(read->get_Month(), 7);
    EXPECT_EQ(read->get_Day(), 4);
    EXPECT_EQ(read->get_Hour(), 18);
    EXPECT_EQ(read->get_Minute(), 30);
    // The .75 is cut off, not rounded up to 16.
    EXPECT_EQ(read->get_Second(), 15) << "fractions are dropped";

    DateRecord* unreadable = DateRecord::Parse(corvane::String::New("next tuesday"), corvane::String::New("noon"));
    EXPECT_EQ(unreadable->get_Year(), 0);
    EXPECT_FALSE(unreadable->IsValid());
    EXPECT_EQ(ErrorsContaining(DateRecord::kParseError), 1);
    // An empty result from the helper means that no exception was raised.
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([](void*) { DateRecord::Parse(nullptr, nullptr); }, nullptr), "")
        << "null texts join as empty text, which is a format error";
}

TEST_F(DateRecordTest, RangesAreOrderedWhenTheStartIsNotAfterTheEnd)
{
    DateRecord* noon = DateRecord::New(2026, 5, 1, 12, 0, 0);
    // One second later, the smallest difference a record can hold.
    DateRecord* later = DateRecord::New(2026, 5, 1, 12, 0, 1);
    EXPECT_TRUE(DateTimeRange::New(DateRecordPair::New(noon, noon))->IsOrdered()) << "start = end";
    EXPECT_TRUE(DateTimeRange::New(DateRecordPair::New(noon, later))->IsOrdered());
    DateTimeRange* backwards = DateTimeRange::New(DateRecordPair::New(later, noon));
    EXPECT_FALSE(backwards->IsOrdered());
    // The ends stay as given; a backwards range is reported, not swapped.
    EXPECT_EQ(backwards->get_Start(), later->ToDateTime());
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([](void*) { DateTimeRange::New(nullptr); }, nullptr),
              "NullReferenceException");
    // The lambda captures nothing, so the record reaches it through the void pointer. Here the
    // pair exists but its end is null.
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy(
                  [](void* r) { DateTimeRange::New(DateRecordPair::New(static_cast<DateRecord*>(r), nullptr)); }, noon),
              "NullReferenceException");
}
}
