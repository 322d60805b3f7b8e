#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogPreprocessHook.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;

struct ReceivedEntry
{
    std::string message;
    std::string stackTrace;
    int32_t logType;
    bool mainThread;
};

// The list has no lock. The one test that logs from another thread joins it before reading, and
// the other tests stay on a single thread.
std::vector<ReceivedEntry>& Received()
{
    static std::vector<ReceivedEntry> entries;
    return entries;
}

void RecordingCallback(const std::string& message, const std::string& stackTrace, int32_t logType, bool mainThread)
{
    Received().push_back({message, stackTrace, logType, mainThread});
}

// Reacts to "outer" only, so its own "inner" message could not set off another round even if it
// were delivered.
void LoggingCallback(const std::string& message, const std::string&, int32_t, bool)
{
    if (message == "outer")
        LogSink("inner", 0, "", 2, kLogModeError, 0, 0);
}

// Stands in for the script runtime's hook: no trace for mode 0x40000; otherwise a trace, and the
// printed trace with the file-and-line suffix unless the mode has 0x4000. It also moves the
// location, as the script hook does when the trace names the script's own file.
void ScriptLikeHook(const std::string& message, std::string& stackTrace, std::string& printedTrace, int32_t,
                    std::string& file, int32_t& line, int32_t mode, int32_t)
{
    if (mode & kLogModeDontExtractStackTrace)
        return;
    stackTrace = "Script.Method () for " + message;
    file = "Assets/Script.cs";
    line = 12;
    if (mode & kLogModeDontAddFileAndLineToTrace)
        printedTrace = stackTrace;
    else
        printedTrace = Format("%s\n[%s line %d]", stackTrace.c_str(), file.c_str(), line);
}

class LogSinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The mainThread flag is judged against the thread registered here, so the tests that
        // expect true depend on this call.
        SetCurrentThreadAsMainThread();
        Received().clear();
        GetEngineCallbackRegistry().logMessage.Register(&RecordingCallback);
    }
    // Runs even when a fatal assertion ends a test early, so a callback or hook set in the test
    // body does not leak into the next one.
    void TearDown() override
    {
        GetEngineCallbackRegistry().logMessage.Unregister(&RecordingCallback);
        GetEngineCallbackRegistry().logMessage.Unregister(&LoggingCallback);
        SetLogPreprocessHook(nullptr);
        SetStackTraceLogType(kStackTraceLogScriptOnly);
    }
};

// The level is what the console sees and logType is what callbacks receive. They are mapped
// separately: a script exception has level 3 but type 4, and a mode without bits has level 0 but
// type 3.
struct ConsoleRow
{
    const char* name;
    StackTraceLogType stackTraceType;
    int32_t mode;
    int32_t errorNumber;
    const char* expected;
    int level;
    int32_t logType;
};

TEST_F(LogSinkTest, ConsoleFormatsAndLogTypes)
{
    const ConsoleRow rows[] = {
        {"error, script-only traces", kStackTraceLogScriptOnly, 0x1, 0, "A\n \n(Filename:  Line: 385)\n\n", 0, 0},
        {"error, no traces", kStackTraceLogNone, 0x1, 0, "A\n", 0, 0},
        {"warning keeps its location", kStackTraceLogNone, 0x200, 0, "A\n \n(Filename:  Line: 385)\n\n", 2, 2},
        {"scripting error keeps its location", kStackTraceLogNone, 0x100, 0, "A\n \n(Filename:  Line: 385)\n\n", 0, 0},
        {"error number, no traces", kStackTraceLogNone, 0x11, 12, "A\n \n(Error: 12 Filename:  Line: 385)\n\n", 0, 0},
        {"error number, full traces", kStackTraceLogFull, 0x8011, -3, "A\n \n(Error: -3 Filename:  Line: 385)\n\n", 0,
         0},
        {"plain log line", kStackTraceLogFull, 0x4, 0, "A\n \n(Filename:  Line: 385)\n\n", 3, 3},
        {"plain log line, no traces", kStackTraceLogNone, 0x4, 0, "A\n", 3, 3},
        {"assert", kStackTraceLogNone, 0x2, 0, "A\n", 1, 1},
        {"script lookup message", kStackTraceLogNone, 0x804, 0, "A\n", 3, 0},
        {"script exception", kStackTraceLogNone, 0x20104, 0, "A\n \n(Filename:  Line: 385)\n\n", 3, 4},
        {"warning bit 0x80", kStackTraceLogNone, 0x80, 0, "A\n", 2, 2},
        {"assert bit 0x200000", kStackTraceLogNone, 0x200000, 0, "A\n", 1, 1},
        {"no bits", kStackTraceLogNone, 0x0, 0, "A\n", 0, 3},
    };
    for (const ConsoleRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        SetStackTraceLogType(row.stackTraceType);
        // Emptied for each row, because the checks below expect exactly one received entry and
        // read index 0.
        Received().clear();
        ConsoleCapture console;
        LogSink("A", row.errorNumber, "", 385, row.mode, 0, 0);
        ASSERT_EQ(console.Entries().size(), 1u);
        EXPECT_EQ(console.Entries()[0].text, row.expected);
        EXPECT_EQ(console.Entries()[0].level, row.level);
        ASSERT_EQ(Received().size(), 1u);
        EXPECT_EQ(Received()[0].message, "A");
        EXPECT_EQ(Received()[0].logType, row.logType);
        EXPECT_TRUE(Received()[0].mainThread);
    }
}

TEST_F(LogSinkTest, PreprocessHookFillsTracesAndMovesTheLocation)
{
    SetLogPreprocessHook(&ScriptLikeHook);
    ConsoleCapture console;
    LogSink("boom", 0, "Runtime/Native.cpp", 7, kLogModeError, 0, 0);
    ASSERT_EQ(console.Entries().size(), 1u);
    EXPECT_EQ(console.Entries()[0].text, "boom\nScript.Method () for boom\n[Assets/Script.cs line 12] \n"
                                         "(Filename: Assets/Script.cs Line: 12)\n\n");
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].stackTrace, "Script.Method () for boom");
}

TEST_F(LogSinkTest, PreprocessHookModeBits)
{
    SetLogPreprocessHook(&ScriptLikeHook);
    {
        ConsoleCapture console;
        LogSink("quiet", 0, "native.cpp", 3, kLogModeError | kLogModeDontExtractStackTrace, 0, 0);
        ASSERT_EQ(console.Entries().size(), 1u);
        EXPECT_EQ(console.Entries()[0].text, "quiet\n \n(Filename: native.cpp Line: 3)\n\n");
    }
    {
        ConsoleCapture console;
        LogSink("bare", 0, "native.cpp", 3, kLogModeError | kLogModeDontAddFileAndLineToTrace, 0, 0);
        ASSERT_EQ(console.Entries().size(), 1u);
        EXPECT_EQ(console.Entries()[0].text,
                  "bare\nScript.Method () for bare \n(Filename: Assets/Script.cs Line: 12)\n\n");
    }
    // The list is not emptied between the two blocks, so index 0 is "quiet" and index 1 is "bare".
    EXPECT_EQ(Received()[0].stackTrace, "");
    EXPECT_EQ(Received()[1].stackTrace, "Script.Method () for bare");
}

TEST_F(LogSinkTest, NoneDropsTheHooksTraces)
{
    SetLogPreprocessHook(&ScriptLikeHook);
    SetStackTraceLogType(kStackTraceLogNone);
    // Two modes are needed because they treat the location differently when traces are off: the
    // error drops it and the warning prints the one set by the hook.
    for (const int32_t mode : {kLogModeError, kLogModeWarning})
    {
        Received().clear();
        ConsoleCapture console;
        LogSink("A", 0, "", 385, mode, 0, 0);
        ASSERT_EQ(Received().size(), 1u);
        EXPECT_EQ(Received()[0].stackTrace, "");
        ASSERT_EQ(console.Entries().size(), 1u);
        // The hook's location stays; only the traces go.
        EXPECT_EQ(console.Entries()[0].text, mode == kLogModeError
                                                 ? std::string("A\n")
                                                 : std::string("A\n \n(Filename: Assets/Script.cs Line: 12)\n\n"));
    }
}

TEST_F(LogSinkTest, DispatchLogEntryPrintsTheGivenTraces)
{
    ConsoleCapture console;
    // The two traces differ on purpose, so a mix-up would show: callbacks must get the first and
    // the console the second.
    DispatchLogEntry("Exception: x", "at A.B()", "at A.B() [printed]", 0, "f.cs", 4, kLogModeScriptExceptionEntry, 0,
                     0);
    ASSERT_EQ(console.Entries().size(), 1u);
    EXPECT_EQ(console.Entries()[0].text, "Exception: x\nat A.B() [printed] \n(Filename: f.cs Line: 4)\n\n");
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].stackTrace, "at A.B()");
    EXPECT_EQ(Received()[0].logType, kLogTypeException);
}

TEST_F(LogSinkTest, ProblemsPrintToStandardErrorAndMessagesToStandardOutput)
{
    struct Case
    {
        int32_t mode;
        bool toStandardError;
    };
    // An uncaught script exception prints at the log level, but it is an error.
    const Case cases[] = {{kLogModeScriptExceptionEntry, true},
                          {kLogModeScriptLookupMessage, true},
                          {kLogModeError, true},
                          {kLogModeWarning, true},
                          {kLogModeAssert, true},
                          {kLogModeLog, false},
                          {kLogModeScriptingLog, false}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mode);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        DispatchLogEntry("routed", "", "", 0, "", 0, test.mode, 0, 0);
        const std::string output = testing::internal::GetCapturedStdout();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(test.toStandardError ? errors : output, "routed\n");
        EXPECT_EQ(test.toStandardError ? output : errors, "");
    }
}

TEST_F(LogSinkTest, MessageLoggedFromACallbackIsDropped)
{
    // The recording callback from the fixture stays registered beside this one, so a delivered
    // "inner" would show up as a second received entry as well as on the console.
    GetEngineCallbackRegistry().logMessage.Register(&LoggingCallback);
    ConsoleCapture console;
    LogSink("outer", 0, "", 1, kLogModeError, 0, 0);
    EXPECT_EQ(console.Count("outer"), 1);
    EXPECT_EQ(console.Count("inner"), 0);
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].message, "outer");
    // The guard is released: the next message goes through.
    LogSink("after", 0, "", 1, kLogModeError, 0, 0);
    EXPECT_EQ(console.Count("after"), 1);
    EXPECT_EQ(Received().size(), 2u);
}

// Logs each time the console output calls it. If nested messages were not dropped, printing
// "inner" would enter this hook again without end.
int ReenteringHook(int, const char*, va_list)
{
    LogSink("inner", 0, "", 1, kLogModeError, 0, 0);
    return 0;
}

TEST_F(LogSinkTest, MessageLoggedFromTheConsoleOutputIsDropped)
{
    SetConsoleHook(&ReenteringHook);
    LogSink("outer", 0, "", 1, kLogModeError, 0, 0);
    // Removed before the assertions, because a fatal one leaves the test at once and TearDown does
    // not reset the console hook.
    SetConsoleHook(nullptr);
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].message, "outer");
}

TEST_F(LogSinkTest, CallbacksAreToldWhetherTheyRunOnTheMainThread)
{
    std::thread worker([] { LogSink("from worker", 0, "", 1, kLogModeLog, 0, 0); });
    // The join must come before the list is read, since the callback appends to it on the worker
    // thread.
    worker.join();
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_FALSE(Received()[0].mainThread);
}

TEST_F(LogSinkTest, PrintConsoleUsesLevelFive)
{
    ConsoleCapture console;
    PrintConsole("%s=%d\n", "x", 5);
    ASSERT_EQ(console.Entries().size(), 1u);
    EXPECT_EQ(console.Entries()[0].text, "x=5\n");
    EXPECT_EQ(console.Entries()[0].level, 5);
}

std::vector<std::string> PrintedLines(const ConsoleCapture& console)
{
    std::vector<std::string> lines;
    for (const ConsoleCapture::Line& line : console.Entries())
        lines.push_back(line.text);
    return lines;
}

TEST_F(LogSinkTest, PrintLongTextSplitsAtLineBreaksAndTheMaximum)
{
    {
        ConsoleCapture console;
        // Leading breaks give no empty lines, "\r\n" separates only once, and the unterminated
        // "cd" still gets a line break.
        PrintLongText("\n\nab\r\ncd", -1);
        EXPECT_EQ(PrintedLines(console), (std::vector<std::string>{"ab\n", "cd\n"}));
    }
    {
        ConsoleCapture console;
        const std::string line(3000, 'x');
        PrintLongText(line.c_str(), -1);
        ASSERT_EQ(console.Entries().size(), 3u);
        // The default maximum is 1023 characters plus the added line break. 3000 characters
        // therefore split into 1023, 1023 and 954, which print as 1024, 1024 and 955.
        EXPECT_EQ(console.Entries()[0].text.size(), 1024u);
        EXPECT_EQ(console.Entries()[1].text.size(), 1024u);
        EXPECT_EQ(console.Entries()[2].text.size(), 955u);
    }
    {
        ConsoleCapture console;
        // The maximum does not count the added break: "abcdef" becomes "abcd" and "ef". The mixed
        // run of breaks adds no empty line, and neither does the one at the end.
        PrintLongText("abcdef\n\n\rgh\n", 4);
        EXPECT_EQ(PrintedLines(console), (std::vector<std::string>{"abcd\n", "ef\n", "gh\n"}));
    }
    {
        // A maximum of 0 would never advance; it is taken as the default.
        ConsoleCapture console;
        PrintLongText("abc", 0);
        EXPECT_EQ(PrintedLines(console), (std::vector<std::string>{"abc\n"}));
    }
}
}
