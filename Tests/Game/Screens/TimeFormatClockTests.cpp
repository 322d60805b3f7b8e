// The countdown clock text: whole seconds rounded up, minutes and seconds below an hour, hours
// from one on, and a negative span as zero.

#include "Game/Screens/TimeFormat.h"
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
}
