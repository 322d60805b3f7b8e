// The power gauge on the battle's heads-up display in the headless player over the game of
// Samples/Game: hidden for a new player, its dial fades in once the sweep is unlocked and the player
// stands at 0.6 of the stage's strength or more; its needle turns toward the strength and its star
// lights at 0.9, where stages start to be swept. A fixture in the battle scene unlocks the sweep and
// sets the strength; the dial is compared with its golden frames on both device kinds.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace battle_power_gauge_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

const char kStrongPlayer[] =
    R"({"name": "Strong Player", "components": [{"script": "Showcase.SweepPowerProbe", "powerRatio": 0.95}]},
)";

// A while into the battle: the dial has faded in and its needle is still turning.
const int kGaugeFrames = 300;

TEST(BattlePowerGaugeRunTest, TheDialShowsOnceTheSweepIsUnlockedAndThePlayerIsStrongEnough)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithStageObjects(folder, kStrongPlayer);
    const bool ran = CheckDeviceFrames(data, ToTheStage(), kGaugeFrames, "battle-power-gauge-",
                                       [](const std::string& name, const ProgramRun&, const RGBA8Image& frame,
                                          const TemporaryFolder&) { EXPECT_TRUE(MatchesPlayerGolden(frame, name)); });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
