// The sync notice samples (Game/SyncNoticeSample.json, Game/SyncRestoredSample.json) in the headless
// player: a synchronisation started without a login to the backend brings the error notice with
// its retry, and a restored progress is taken into the main scene, after which the gameplay is
// reset.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace sync_notice_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::game_runs::RunGame;
using kestrum::test::sample_runs::BuildSample;

const char kNoticeSample[] = "Game/SyncNoticeSample.json";
const char kRestoredSample[] = "Game/SyncRestoredSample.json";
// The tests count these three lines as substrings of the run's whole output, so a change to the
// probe's wording has to be made here too. A count expected to be 0 would otherwise go on passing
// without testing anything.
const char kOpen[] = "SyncNoticeProbe: screen open";
const char kClosed[] = "SyncNoticeProbe: screen closed";
const char kReset[] = "SyncNoticeProbe: gameplay reset";

// A whole event script rather than a piece to chain: it waits 20 refreshes, holds the touch for 2,
// gives the answer another 20 to appear and then terminates. Anything appended after it would come
// after the terminate.
std::string TapAt(int x, int y)
{
    // The newline is part of the shared text because it ends both touch lines: TapAt(402, 528)
    // gives "touch-down 1 402 528" and "touch-up 1 402 528", each on its own line.
    const std::string at = std::to_string(x) + " " + std::to_string(y) + "\n";
    return "refresh 20\ntouch-down 1 " + at + "refresh 2\ntouch-up 1 " + at + "refresh 20\nterminate\n";
}

TEST(SyncNoticeSceneTest, TheErrorNoticeIsDrawnOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kNoticeSample);
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        // The data is built once for both device kinds, but each run gets a save folder of its
        // own, so the second does not start from what the first one stored.
        TemporaryFolder save;
        const std::string name = std::string("sync-error-notice-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, "refresh 60\nterminate\n", 20, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kOpen), 1u) << run.output;
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}

// A restored progress without the world-completed flag plays on in the battle: the session opens
// that main scene anew, shows no message, and resets the gameplay once the scene is up.
TEST(SyncNoticeSceneTest, ARestoredProgressOpensTheBattleSceneAndThenResetsTheGameplay)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kRestoredSample);
    TemporaryFolder save;
    const ProgramRun run = RunGame(save, data, "refresh 60\nterminate\n", "");
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "Loading the scene 'Stage'"), 1u) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, kOpen), 0u) << run.output;
    const size_t loaded = run.output.find("Loading the scene 'Stage'");
    const size_t reset = run.output.find(kReset);
    // This must stop the test: npos is the largest size_t, so a missing reset would pass the
    // comparison below as if it came after the load. A missing load fails there, since no position
    // is greater than npos.
    ASSERT_NE(reset, std::string::npos) << run.output;
    EXPECT_GT(reset, loaded) << "the reset follows the load" << run.output;
    EXPECT_EQ(CountOccurrences(run.output, kReset), 1u) << run.output;
}

TEST(SyncNoticeSceneTest, TheNoticeRetriesOrClosesWithoutResettingTheGameplay)
{
    // Opens less closes is the number of notices still up at the end. Retry closes the first
    // notice and the renewed failure opens a second, so 2 - 1 leaves one; OK leaves 1 - 1 = 0; a
    // tap beside the notice leaves the first one open. No case may reset the gameplay, as no
    // progress is restored.
    const struct
    {
        const char* what;
        int x, y;
        size_t opens, closes, resets;
    } cases[] = {
        {"retry: the sync fails again and its notice comes back", 402, 528, 2, 1, 0},
        {"OK", 622, 528, 1, 1, 0},
        {"beside the notice", 100, 100, 1, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const std::string data = BuildSample(folder, kNoticeSample);
        TemporaryFolder save;
        const ProgramRun run = RunGame(save, data, TapAt(c.x, c.y), "");
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kOpen), c.opens) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kClosed), c.closes) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kReset), c.resets) << run.output;
    }
}
}
