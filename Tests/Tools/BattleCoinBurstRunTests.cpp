// The coin burst in the battle of the headless player over the game of Samples/Game: an enemy that
// carries five coins throws a burst of coins in the current coin type's look when it falls, beside
// its pickups. A fixture in the battle scene makes every fought enemy that rich; the burst is
// compared with its golden frames on both device kinds.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace battle_coin_burst_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

const char kRichEnemies[] =
    R"({"name": "Rich Enemies", "components": [{"script": "Showcase.RichEnemyProbe", "coins": 5}]},
)";

// The first enemy falls to five taps; the last frame is a few frames into its burst.
const int kBurstFrames = 258;

TEST(BattleCoinBurstRunTest, AnEnemyWithFiveCoinsThrowsTheCoinBurstWhenItFalls)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithStageObjects(folder, kRichEnemies);
    std::string taps;
    for (int tap = 0; tap < 5; ++tap)
        taps += "touch-down 1 512 420\nrefresh 2\ntouch-up 1 512 420\nrefresh 2\n";
    const bool ran = CheckDeviceFrames(
        data, ToTheStage() + taps, kBurstFrames, "battle-coin-burst-",
        [](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
            EXPECT_NE(run.output.find("Stage run: the enemy is"), std::string::npos) << run.output;
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        },
        kVerboseRun);
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
