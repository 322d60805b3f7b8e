/*
 * These tests check that a log-once call prints a message the first time its text, mode and
 * instance ID occur together, and stays silent on repeats until the remembered set is cleared. The
 * fixture runs the runtime initializations before it empties the set, since the set must exist
 * first and would otherwise carry entries from one test to the next.
 */
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Logging/LogOnce.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::ConsoleCapture;

class LogOnceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Creates the log-once set (a runtime static).
        ExecuteRuntimeInitializations();
        ClearLogOnceMessages();
    }
};

TEST_F(LogOnceTest, TheTripleDecides)
{
    // The rows share one set, so their order matters: the second is silent because of the first,
    // and the last because of the third.
    const struct
    {
        const char* message;
        int32_t mode;
        int32_t instanceID;
        bool logs;
    } calls[] = {
        {"missing thing", kLogModeWarning, 10, true},  {"missing thing", kLogModeWarning, 10, false},
        {"missing thing", kLogModeWarning, 12, true},  {"missing thing", kLogModeError, 10, true},
        {"missing thing!", kLogModeWarning, 10, true}, {"missing thing", kLogModeWarning, 12, false},
    };
    for (const auto& call : calls)
    {
        SCOPED_TRACE(call.message);
        // A new capture for each call, so the count belongs to that call alone.
        ConsoleCapture console;
        LogSinkOnce(CoreString(call.message), call.mode, call.instanceID);
        EXPECT_EQ(console.Entries().size(), call.logs ? 1u : 0u);
    }
}

TEST_F(LogOnceTest, ClearingForgetsTheMessages)
{
    ConsoleCapture console;
    const CoreString message("a long message that does not fit in place");
    LogSinkOnce(message, kLogModeError, 0);
    LogSinkOnce(message, kLogModeError, 0);
    EXPECT_EQ(console.Count("a long message"), 1);
    ClearLogOnceMessages();
    LogSinkOnce(message, kLogModeError, 0);
    EXPECT_EQ(console.Count("a long message"), 2);
    // Logged like LogSink with no file and line 0: without a place to print.
    EXPECT_EQ(console.Entries()[0].text, "a long message that does not fit in place\n");
}
}
