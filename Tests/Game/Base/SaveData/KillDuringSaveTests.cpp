#include "Classes/Kestrum/UserDefaults.h"
#include "Classes/Kestrum/UserDefaultsFile.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/PlayerPrefsBackend.h"
#include "Tests/Game/Base/SaveData/SaveDataTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Support/TestChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// A process that writes save data and is killed at a random instant leaves a store that reads as
// one complete earlier state, holding at least every generation whose save had returned.

namespace
{
using namespace savedata::test;
using kestrum::test::KillTestChild;
using kestrum::test::StartTestChild;

constexpr int kKilledSaveKeyCount = 200;
// A store written in place, not replaced whole, read as damaged by the fifth round in 12 runs of 12.
constexpr int kRounds = 25;
constexpr char kReportFdVariable[] = "KESTRUM_SAVE_KILL_REPORT_FD";

std::string KeyName(int index)
{
    return "slot" + std::to_string(index);
}

// The writer, run only as the child of the test below: it writes generation after generation to
// every key through a store over the real preferences and reports each generation whose save
// returned.
class SaveDataKillChild : public kestrum::test::ScriptMathTest
{
};

TEST_F(SaveDataKillChild, DISABLED_WritesGenerationsUntilKilled)
{
    const char* fdText = getenv(kReportFdVariable);
    ASSERT_NE(fdText, nullptr);
    const int reportFd = atoi(fdText);
    ASSERT_TRUE(ReloadUserDefaults());
    KeyValueStore* store = KeyValueStore::New(PlayerPrefsBackend::New());
    // Each writer goes on from the generation the one before it left.
    const int32_t first = store->Get<int32_t>(Text(KeyName(0).c_str())) + 1;
    for (int32_t generation = first;; ++generation)
    {
        for (int i = 0; i < kKilledSaveKeyCount; ++i)
            store->Set<int32_t>(Text(KeyName(i).c_str()), generation);
        store->Save();
        ASSERT_EQ(write(reportFd, &generation, sizeof(generation)), static_cast<ssize_t>(sizeof(generation)));
    }
}

TEST(SaveDataKillTest, AStoreKilledAtAnyInstantReadsAsOneCompleteEarlierState)
{
    kestrum::test::TemporaryFolder folder;
    kestrum::test::ScopedEnvironment config{"XDG_CONFIG_HOME", folder.Path().c_str()};
    kestrum::test::ScopedEnvironment bundle{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.savekill"};
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> waitMilliseconds(5, 120);
    int32_t lastReported = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE(round);
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = StartTestChild("SaveDataKillChild.DISABLED_WritesGenerationsUntilKilled",
                                           {{kReportFdVariable, std::to_string(report[1])}}, {report[0]});
        ASSERT_GE(child, 0);
        close(report[1]);
        // Kill only once the child is writing, at a random instant after its first report.
        int32_t generation = 0;
        ASSERT_EQ(read(report[0], &generation, sizeof(generation)), static_cast<ssize_t>(sizeof(generation)))
            << "the writer never saved";
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMilliseconds(random)));
        KillTestChild(child);
        lastReported = generation;
        // The reports of saves that returned before the kill are still in the pipe.
        while (read(report[0], &generation, sizeof(generation)) == static_cast<ssize_t>(sizeof(generation)))
            lastReported = generation;
        close(report[0]);

        // What a fresh start reads.
        ASSERT_TRUE(ReloadUserDefaults());
        std::vector<int64_t> values;
        for (int i = 0; i < kKilledSaveKeyCount; ++i)
        {
            UserDefaultValue value;
            ASSERT_TRUE(FindUserDefault(KeyName(i), value)) << "key " << i << " was lost";
            values.push_back(value.integer);
        }
        // The next writer must find the store free: one process holds it at a time.
        ASSERT_TRUE(ReloadUserDefaults());
        // One in-memory state of the writer: a generation, with the next one written over its
        // first keys at most (what a timed write-out in the middle of a generation keeps).
        EXPECT_GE(values.back(), lastReported) << "a generation whose save returned is missing";
        for (int i = 1; i < kKilledSaveKeyCount; ++i)
        {
            ASSERT_TRUE(values[i] == values[i - 1] || values[i] == values[i - 1] - 1)
                << "keys " << i - 1 << " and " << i << " hold " << values[i - 1] << " and " << values[i];
        }
    }
    EXPECT_GE(lastReported, kRounds) << "every round saved at least once";
}

constexpr int kListLength = 20000;
constexpr char kListKey[] = "board";

// The writer of the test below, run only as its child: it rewrites one long list generation after
// generation and never saves, so only the store's timer writes it out.
TEST_F(SaveDataKillChild, DISABLED_RewritesAListUntilKilled)
{
    ASSERT_TRUE(ReloadUserDefaults());
    KeyValueStore* store = KeyValueStore::New(PlayerPrefsBackend::New());
    auto* list = System::Collections::Generic::List<int32_t>::New();
    for (int i = 0; i < kListLength; ++i)
        list->Add(0);
    for (int32_t generation = 1;; ++generation)
    {
        for (int i = 0; i < kListLength; ++i)
            list->set_Item(i, generation);
        store->Set<System::Collections::Generic::List<int32_t>*>(Text(kListKey), list);
    }
}

class SaveDataTimerKillTest : public kestrum::test::ScriptMathTest
{
};

TEST_F(SaveDataTimerKillTest, TheTimerNeverWritesOutHalfOfAListBeingRewritten)
{
    kestrum::test::TemporaryFolder folder;
    kestrum::test::ScopedEnvironment config{"XDG_CONFIG_HOME", folder.Path().c_str()};
    kestrum::test::ScopedEnvironment bundle{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.timerkill"};
    std::vector<std::string> elementKeys;
    for (int i = 0; i < kListLength; ++i)
        elementKeys.push_back(Utf8(KeyValueStore::ArrayElementKey(Text(kListKey), i)));
    std::mt19937 random(20261228);
    std::uniform_int_distribution<int> waitMilliseconds(0, 1500);
    // A list written outside one update was caught mixed in every trial of 8 runs of 4.
    for (int trial = 0; trial < 2; ++trial)
    {
        SCOPED_TRACE(trial);
        ASSERT_TRUE(ReloadUserDefaults());
        std::remove(GetUserDefaultsPath().c_str());
        const pid_t child = StartTestChild("SaveDataKillChild.DISABLED_RewritesAListUntilKilled");
        ASSERT_GE(child, 0);
        // Kill at a random instant after the timer's first write.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ReadUserDefaultsFile(GetUserDefaultsPath()).entries.empty() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMilliseconds(random)));
        EXPECT_TRUE(WIFSIGNALED(KillTestChild(child))) << "the writer stopped by itself";

        const UserDefaultsFileContents contents = ReadUserDefaultsFile(GetUserDefaultsPath());
        ASSERT_EQ(contents.state, UserDefaultsFileState::kRead);
        ASSERT_EQ(contents.entries.size(), static_cast<size_t>(kListLength + 1)) << "the count and every element";
        const int64_t first = contents.entries.at(elementKeys[0]).value.integer;
        EXPECT_GE(first, 1);
        int mixed = 0;
        for (const std::string& key : elementKeys)
            mixed += contents.entries.at(key).value.integer != first ? 1 : 0;
        EXPECT_EQ(mixed, 0) << "elements of another generation than the first";
    }
}
}
