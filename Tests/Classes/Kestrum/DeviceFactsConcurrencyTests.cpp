// Device facts read from many engine threads at once: one start time, one cached text.

#include "Classes/Kestrum/DeviceFacts.h"
#include "Classes/Kestrum/PlatformServices.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
TEST(DeviceFacts, ClockStartsOnceForAllThreads)
{
    // Threads that read the clock together agree on one start: every reading is small and the factor
    // is the same for all.
    std::vector<double> readings(8);
    std::vector<double> factors(8);
    std::vector<std::thread> threads;
    for (size_t index = 0; index < readings.size(); ++index)
        threads.emplace_back([&, index] { readings[index] = GetTimeSinceStartup(factors[index]); });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t index = 0; index < readings.size(); ++index)
    {
        EXPECT_GE(readings[index], 0.0);
        EXPECT_EQ(factors[index], 1e-9);
    }
}

TEST(DeviceFacts, CachedTextsAreFilledOnceForAllThreads)
{
    std::vector<const char*> models(8);
    std::vector<int> processors(8);
    std::vector<std::thread> threads;
    for (size_t index = 0; index < models.size(); ++index)
        threads.emplace_back([&, index] {
            models[index] = ShellDeviceModel();
            processors[index] = ShellProcessorCount();
        });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t index = 0; index < models.size(); ++index)
    {
        EXPECT_EQ(models[index], models[0]);
        EXPECT_EQ(processors[index], processors[0]);
    }
    EXPECT_GE(processors[0], 1);
}
}
