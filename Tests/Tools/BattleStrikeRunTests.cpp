// The strike modifier in the battle of the headless player over the game of Samples/Game: while it
// runs, the battle scene's spawner releases strike objects one by one at the fought enemy, each
// lands with its one-time signal, which hits the enemy, and goes. A fixture in the battle scene starts the modifier once the
// battle is under way and logs the strikes; a landing strike is compared with its golden frames.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace battle_strike_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// The player's count item gives 100 strikes: over 50 seconds, one every half second.
const char kStrikeProbe[] =
    R"({"name": "Strike Probe", "components": [{"script": "Showcase.StrikeProbe", "startAfterSeconds": 1,
       "strikeSeconds": 50, "spawner": {"ref": "/Strike Spawner", "component": "Transform"}}]},
)";
const char kProbe[] = "StrikeProbe: ";
// The last frame shows a strike as it lands on the enemy.
const int kStrikeFrames = 400;

// Each strike is released alone, lands with its one-time signal, which the tap model turns into a
// strike hit, and is gone before the next is released.
TEST(BattleStrikeRunTest, TheStrikeModifierReleasesStrikesOneByOneThatEachHitOnceAndGo)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithStageObjects(folder, kStrikeProbe);
    const bool ran = CheckDeviceFrames(
        data, ToTheStage() + "refresh 200\n", kStrikeFrames, "battle-strike-",
        [](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
            const std::vector<std::string> lines = LinesAfter(run.output, kProbe);
            ASSERT_GE(lines.size(), 12u) << run.output;
            for (size_t i = 0; i + 3 < lines.size(); i += 4)
            {
                SCOPED_TRACE(i);
                EXPECT_EQ(lines[i], "1 in the air");
                EXPECT_EQ(lines[i + 1], "a strike hit");
                EXPECT_EQ(lines[i + 2], "a strike landed");
                EXPECT_EQ(lines[i + 3], "0 in the air");
            }
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
