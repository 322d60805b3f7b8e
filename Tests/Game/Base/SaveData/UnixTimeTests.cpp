/*
 * Checks the conversion between Unix seconds and dates in both directions: the epoch, the edges of
 * the date range, and rounding. Each case asks IsRepresentable and then expects FromUnixSeconds
 * either to raise or to give a universal-time date that ToUnixSeconds turns back into the same
 * number.
 */
#include "Game/Base/SaveData/UnixTime.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::RaisedExceptionName;
using System::DateTime;

class UnixTimeTest : public kestrum::test::ScriptMathTest
{
};

TEST_F(UnixTimeTest, SecondsCountFromTheEpochInUniversalTimeAndStayWithinTheDateRange)
{
    EXPECT_EQ(UnixTime::get_Epoch().get_Ticks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(UnixTime::get_Epoch().get_Kind(), DateTime::kUtc);
    struct Case
    {
        // At ten million ticks per second the two 64-bit extremes would overflow as ticks, so they
        // show that a wrapped product does not pass as a date.
        int64_t seconds;
        bool representable;
    };
    // 0001-01-01 00:00:00 and 9999-12-31 23:59:59 are the first and last whole seconds.
    const Case cases[] = {{0, true},
                          {-1, true},
                          {-62135596800, true},
                          {-62135596801, false},
                          {253402300799, true},
                          {253402300800, false},
                          {INT64_MIN, false},
                          {INT64_MAX, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(UnixTime::IsRepresentable(c.seconds), c.representable);
        if (!c.representable)
        {
            EXPECT_EQ(RaisedExceptionName([&] { UnixTime::FromUnixSeconds(c.seconds); }),
                      "ArgumentOutOfRangeException");
            continue;
        }
        const DateTime date = UnixTime::FromUnixSeconds(c.seconds);
        EXPECT_EQ(date.get_Kind(), DateTime::kUtc);
        EXPECT_EQ(UnixTime::ToUnixSeconds(date), c.seconds);
    }
    // 0.5 goes to the even 0 and 1.5 to the even 2. Rounding half up would give 1 for the first,
    // and cutting off would give 1 for the second.
    EXPECT_EQ(UnixTime::ToUnixSeconds(DateTime::Create(1970, 1, 1, 0, 0, 0, 500, DateTime::kUtc)), 0) << "half to even";
    EXPECT_EQ(UnixTime::ToUnixSeconds(DateTime::Create(1970, 1, 1, 0, 0, 1, 500, DateTime::kUtc)), 2);
}
}
