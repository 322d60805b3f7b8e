/*
 * Checks that the formatted logging shorthands and error macros produce the right text, level and
 * place, by reading back what ConsoleCapture collected. The fixture turns stack traces off so that
 * texts can be compared exactly.
 */
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::ConsoleCapture;

class LogFormattedTest : public ::testing::Test
{
protected:
    void SetUp() override { SetStackTraceLogType(kStackTraceLogNone); }
    // The setting outlives a single test, so it is set again here for the tests that follow.
    void TearDown() override { SetStackTraceLogType(kStackTraceLogScriptOnly); }
};

TEST_F(LogFormattedTest, ShorthandsFormatAndLogWithTheirLevels)
{
    ConsoleCapture console;
    ErrorStringF("error %d", 1);
    WarningStringF(7, "warning %s", "two");
    LogStringF("log %.1f", 3.5);
    ASSERT_EQ(console.Entries().size(), 3u);
    EXPECT_EQ(console.Entries()[0].text, "error 1\n");
    EXPECT_EQ(console.Entries()[0].level, 0);
    // Warnings print their place, but a shorthand has none to print.
    EXPECT_EQ(console.Entries()[1].text, "warning two\n");
    EXPECT_EQ(console.Entries()[1].level, 2);
    EXPECT_EQ(console.Entries()[2].text, "log 3.5\n");
    EXPECT_EQ(console.Entries()[2].level, 3);
}

int HalfOfEven(int value)
{
    // When the condition holds, the macro logs the message and returns the second argument: 3
    // gives -1, while 8 passes on to the division.
    KS_ERROR_RETURN_IF(value % 2 != 0, -1, "Odd value %d", value);
    return value / 2;
}

TEST_F(LogFormattedTest, ErrorReturnLogsItsPlaceAndReturnsTheSafeValue)
{
    SetStackTraceLogType(kStackTraceLogScriptOnly);
    ConsoleCapture console;
    EXPECT_EQ(HalfOfEven(8), 4);
    EXPECT_TRUE(console.Entries().empty());
    EXPECT_EQ(HalfOfEven(3), -1);
    ASSERT_EQ(console.Entries().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(console.Entries()[0].text.rfind("Odd value 3\n", 0), 0u);
    EXPECT_NE(console.Entries()[0].text.find("LogFormattedTests.cpp Line: "), std::string::npos);
}

#ifndef NDEBUG
TEST(AssertDeathTest, AFailedCheckStopsWithItsExpressionAndPlace)
{
    const int index = 3;
    EXPECT_DEATH(KS_ASSERT(index < 2), "LogFormattedTests.cpp:[0-9]+: assertion failed: index < 2");
}
#endif
}
