#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Logging/LogOnce.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;

// Many threads report the same warnings at once: each is printed exactly once, and the shared set
// is never used without its lock (the ThreadSanitizer build checks that).
TEST(LogOnceConcurrencyTest, EachMessageIsLoggedOnceAcrossThreads)
{
    ExecuteRuntimeInitializations();
    ClearLogOnceMessages();
    ConsoleCapture console;

    constexpr int kThreads = 8;
    constexpr int kMessages = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([] {
            for (int round = 0; round < 3; ++round)
            {
                for (int m = 0; m < kMessages; ++m)
                {
                    const std::string text = "warning number " + std::to_string(m) + ".";
                    LogSinkOnce(CoreString(text.c_str()), kLogModeWarning, m % 3);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(console.Entries().size(), static_cast<size_t>(kMessages));
    for (int m = 0; m < kMessages; ++m)
        EXPECT_EQ(console.Count("warning number " + std::to_string(m) + "."), 1) << m;
}
}
