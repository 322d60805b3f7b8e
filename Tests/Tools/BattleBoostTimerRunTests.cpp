// The battle's boost timer in the game's own player: while a boost picked from the boost offer runs,
// the HUD shows it below its row of buttons with the boost's icon and the time it has left; without
// one (every other battle run) the timer stays hidden. A fixture in the battle scene picks the boost
// as the offer screen's card would.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace battle_boost_timer_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

const char kActiveBoost[] =
    R"({"name": "Active Boost", "components": [{"script": "Showcase.ActiveBoostProbe", "pickOnFrame": 250}]},
)";

TEST(BattleBoostTimerRunTest, ARunningBoostShowsItsIconAndTimeLeftOnTheHud)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithStageObjects(folder, kActiveBoost);
    const bool ran = CheckDeviceFrames(
        data, ToTheStage(), 270, "battle-boost-timer-",
        [](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
            EXPECT_NE(run.output.find("ActiveBoostProbe: boost "), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("no timed boost"), std::string::npos) << run.output;
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        },
        kFixedClock);
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
