// The countdown clock text: whole seconds rounded up, minutes and seconds below an hour, hours
// from one on, and a negative span as zero; the largest whole unit of a span.

#include "Game/Model/Screens/TimeFormat.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <gtest/gtest.h>

namespace time_format_clock_tests
{
class TimeFormatClockTest : public kestrum::test::CorvaneTest
{
};

TEST_F(TimeFormatClockTest, TheClockRoundsUpToWholeSecondsAndShowsHoursFromOneOn)
{
    const struct
    {
        double seconds;
        const char* text;
    } cases[] = {{-5.0, "0:00"}, {0.0, "0:00"},       {0.2, "0:01"},       {14.2, "0:15"},       {59.0, "0:59"},
                 {60.0, "1:00"}, {3599.5, "1:00:00"}, {3725.0, "1:02:05"}, {36000.0, "10:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeFormat::FormatClock(System::TimeSpan::FromSeconds(c.seconds))->ToUtf8(), c.text) << c.seconds;
}

TEST_F(TimeFormatClockTest, TheLargestUnitIsTheFirstWholeUnitThatIsNotZeroTruncated)
{
    const struct
    {
        double seconds;
        const char* text;
    } cases[] = {{2 * 86400.0 + 5 * 3600.0, "2d"},
                 {86399.0, "23h"},
                 {3 * 3600.0 + 59 * 60.0, "3h"},
                 {45 * 60.0 + 30.0, "45m"},
                 {59.9, "59s"},
                 {0.4, "0s"},
                 {0.0, "0s"},
                 {-5400.0, "-1h"},
                 {-30.0, "-30s"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeFormat::FormatLargestUnit(System::TimeSpan::FromSeconds(c.seconds))->ToUtf8(), c.text)
            << c.seconds;
}
}
