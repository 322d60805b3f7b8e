/*
 * Starts a child process that wipes players in an endless loop, kills it at a random moment and
 * inspects the preferences left behind. Parent and child meet in two places: a pipe, on which the
 * child reports each finished wipe, and the stored preferences, which the parent reloads after the
 * kill. The parent sorts each of its rounds into old or new state by the wipe's record marker,
 * then checks that the other data matches that state in full.
 */
#include "Classes/Kestrum/UserDefaults.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/PlayerPrefsBackend.h"
#include "Game/Model/Creatures/Progress/ProgressWipe.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Scenes/Session/RemoteProgress.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Support/TestChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include <unistd.h>

// A player killed while its progress is wiped finds, on the next start, the preferences from before
// the wipe or those after it, never erased ones.

namespace
{
constexpr char kWipeReportFdVariable[] = "KESTRUM_WIPE_KILL_REPORT_FD";
constexpr char kOtherDataKey[] = "gems";
constexpr int kOtherDataCount = 300;

std::string OtherKey(int index)
{
    // Gives "gems0" to "gems299" over the range used here.
    return std::string(kOtherDataKey) + std::to_string(index);
}

corvane::String* KillText(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

// The wiper, run only as the child of the test below: over the real preferences it lays down a
// player with progress and a version stamp, saves it, wipes it, and starts over, reporting each
// wipe that returned.
class ProgressWipeKillChild : public kestrum::test::GameFixture
{
};

// The DISABLED_ prefix keeps this endless test out of ordinary runs, and without the descriptor
// variable it fails at once.
TEST_F(ProgressWipeKillChild, DISABLED_WipesPlayersUntilKilled)
{
    const char* fdText = getenv(kWipeReportFdVariable);
    ASSERT_NE(fdText, nullptr);
    const int reportFd = atoi(fdText);
    ASSERT_TRUE(ReloadUserDefaults());
    corvane::String* firstKey = RemoteProgress::GetSavedKeys()->get_Item(ProgressWipe::kFirstValueKeyIndex);
    for (int32_t round = 1;; ++round)
    {
        KeyValueStore* store = KeyValueStore::New(PlayerPrefsBackend::New());
        // The erasure and the refill share one update, as the parent accepts either all of the
        // other keys or none.
        KestrumEngine::PlayerPrefs::BeginUpdate();
        KestrumEngine::PlayerPrefs::DeleteAll();
        store->Set<int32_t>(firstKey, round);
        store->Set<corvane::String*>(KillText(GameSession::kSaveDataVersionKey), KillText("1.4.0"));
        for (int i = 0; i < kOtherDataCount; ++i)
            store->Set<int32_t>(KillText(OtherKey(i)), round);
        KestrumEngine::PlayerPrefs::EndUpdate();
        store->Save();
        ProgressWipe::New()->Run();
        ASSERT_TRUE(ProgressWipe::get_Wiped());
        // Cleared so that the next round's check depends on its own wipe.
        ProgressWipe::set_Wiped(false);
        ASSERT_EQ(write(reportFd, &round, sizeof(round)), static_cast<ssize_t>(sizeof(round)));
    }
}

TEST(ProgressWipeKillTest, AKilledWipeLeavesTheOldOrTheNewPreferencesNeverErasedOnes)
{
    // Declared first, so the folder is destroyed last, after both environment overrides.
    kestrum::test::TemporaryFolder folder;
    kestrum::test::ScopedEnvironment config{"XDG_CONFIG_HOME", folder.Path().c_str()};
    kestrum::test::ScopedEnvironment bundle{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.wipekill"};
    // The fixed seed repeats the same delays on each run, though where the kill lands still
    // depends on scheduling.
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> waitMilliseconds(0, 60);
    const std::string recordMarker = std::string("{}") + ProgressWipe::kRecordKey;
    int oldStates = 0;
    int newStates = 0;
    for (int round = 0; round < 24; ++round)
    {
        SCOPED_TRACE(round);
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child =
            kestrum::test::StartTestChild("ProgressWipeKillChild.DISABLED_WipesPlayersUntilKilled",
                                          {{kWipeReportFdVariable, std::to_string(report[1])}}, {report[0]});
        ASSERT_GE(child, 0);
        // With the parent's write end closed, a child that dies before reporting makes the read
        // return 0 instead of blocking.
        close(report[1]);
        int32_t wiped = 0;
        // Waiting for the first report ensures that one full wipe has happened, so the kill never
        // meets preferences that were not yet filled.
        ASSERT_EQ(read(report[0], &wiped, sizeof(wiped)), static_cast<ssize_t>(sizeof(wiped)))
            << "the wiper never finished a wipe";
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMilliseconds(random)));
        kestrum::test::KillTestChild(child);
        close(report[0]);

        ASSERT_TRUE(ReloadUserDefaults());
        UserDefaultValue value;
        EXPECT_TRUE(FindUserDefault(GameSession::kSaveDataVersionKey, value)) << "the kept version stamp was lost";
        const bool recorded = FindUserDefault(recordMarker, value);
        int otherKeys = 0;
        // A partial count, say 299, fails in both branches below.
        for (int i = 0; i < kOtherDataCount; ++i)
            otherKeys += FindUserDefault(OtherKey(i), value) ? 1 : 0;
        if (recorded)
        {
            EXPECT_EQ(otherKeys, 0) << "a wiped player keeps none of the other data";
            ++newStates;
        }
        else
        {
            EXPECT_EQ(otherKeys, kOtherDataCount) << "a player not wiped yet keeps all of it";
            ++oldStates;
        }
    }
    // The split is recorded and not asserted, since it depends on timing: 24 new states and no old
    // ones would still pass.
    RecordProperty("oldStates", oldStates);
    RecordProperty("newStates", newStates);
}
}
