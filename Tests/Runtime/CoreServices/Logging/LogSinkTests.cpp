#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::ConsoleCapture;

class LogSinkTest : public ::testing::Test
{
protected:
    void TearDown() override { SetStackTraceLogType(kStackTraceLogScriptOnly); }
};

struct ConsoleRow
{
    const char* name;
    int32_t stackTraceType;
    int32_t mode;
    int32_t errorNumber;
    const char* expected;
    int level;
};

TEST_F(LogSinkTest, ConsoleFormats)
{
    const ConsoleRow rows[] = {
        {"error with location", kStackTraceLogScriptOnly, 0x1, 0, "A\n \n(Filename:  Line: 385)\n\n", 0},
        {"error without traces", kStackTraceLogNone, 0x1, 0, "A\n", 0},
        {"warning keeps its location", kStackTraceLogNone, 0x200, 0, "A\n \n(Filename:  Line: 385)\n\n", 2},
        {"error number", kStackTraceLogNone, 0x11, 12, "A\n \n(Error: 12 Filename:  Line: 385)\n\n", 0},
        {"plain log line", kStackTraceLogFull, 0x4, 0, "A\n \n(Filename:  Line: 385)\n\n", 3},
    };
    for (const ConsoleRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        SetStackTraceLogType(row.stackTraceType);
        ConsoleCapture console;
        LogSink("A", row.errorNumber, "", 385, row.mode, 0, 0);
        ASSERT_EQ(console.Entries().size(), 1u);
        EXPECT_EQ(console.Entries()[0].text, row.expected);
        EXPECT_EQ(console.Entries()[0].level, row.level);
    }
}

TEST_F(LogSinkTest, LogTypesFromModes)
{
    EXPECT_EQ(GetLogTypeFromMode(0x20104), 4);
    EXPECT_EQ(GetLogTypeFromMode(0x8011), 0);
    EXPECT_EQ(GetLogTypeFromMode(0x200002), 1);
    EXPECT_EQ(GetLogTypeFromMode(0x200), 2);
    EXPECT_EQ(GetLogTypeFromMode(0x4), 3);
}

int ReenteringHook(int level, const char* format, va_list arguments)
{
    (void)level;
    (void)format;
    (void)arguments;
    // Logging from inside the console output is dropped.
    LogSink("inner", 0, "", 1, 0x1, 0, 0);
    return 0;
}

TEST_F(LogSinkTest, LoggingFromInsideTheOutputIsDropped)
{
    SetConsoleHook(&ReenteringHook);
    LogSink("outer", 0, "", 1, 0x1, 0, 0);
    SetConsoleHook(nullptr);
    // The guard is released again: the next message is printed.
    ConsoleCapture console;
    LogSink("after", 0, "", 1, 0x1, 0, 0);
    EXPECT_EQ(console.Count("after"), 1);
    EXPECT_EQ(console.Count("inner"), 0);
}

TEST_F(LogSinkTest, PrintConsoleUsesLevelFive)
{
    ConsoleCapture console;
    PrintConsole("%s=%d\n", "x", 5);
    ASSERT_EQ(console.Entries().size(), 1u);
    EXPECT_EQ(console.Entries()[0].text, "x=5\n");
    EXPECT_EQ(console.Entries()[0].level, 5);
}
}
