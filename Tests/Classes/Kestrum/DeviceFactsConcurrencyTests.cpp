// Device facts read from many engine threads at once: one start time, one cached text.

#include "Classes/Kestrum/DeviceFacts.h"
#include "Classes/Kestrum/InstallIdentifier.h"
#include "Classes/Kestrum/PlatformServices.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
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

TEST(InstallIdentifier, ProcessesStartingTogetherAgreeOnOneIdentifier)
{
    // Each round starts its creators at once on a folder without an identifier: one of them
    // publishes, the others take what it published, nobody fails and no temporary stays behind.
    for (int round = 0; round < 20; ++round)
    {
        kestrum::test::TemporaryFolder folder;
        kestrum::test::LogEntryRecorder log;
        std::vector<std::string> identifiers(8);
        std::atomic<int> waiting{static_cast<int>(identifiers.size())};
        std::vector<std::thread> threads;
        for (size_t index = 0; index < identifiers.size(); ++index)
            threads.emplace_back([&, index] {
                for (--waiting; waiting.load() > 0;)
                    std::this_thread::yield();
                identifiers[index] = LoadOrCreateInstallIdentifier(folder.Path());
            });
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_TRUE(IsUUIDText(identifiers[0])) << "round " << round;
        for (const std::string& identifier : identifiers)
            EXPECT_EQ(identifier, identifiers[0]) << "round " << round;
        EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
        size_t entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            entries += entry.path().filename() == "InstallIdentifier" ? 0 : 1;
        EXPECT_EQ(entries, 0u) << "round " << round;
    }
}
}
