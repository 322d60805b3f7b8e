// The meadow's wave in the battle of the headless player over the game of Samples/Game: after the
// stage's first walker has fallen, a pair walks in together instead of the other two, the one in
// front to the spot where enemies are fought and the other a step behind it, which steps up once
// the first has fallen; then the stage's boss comes. The pair standing is compared with its
// golden frames.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace battle_wave_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// Five taps beat the first walker; the last frame comes as the pair has walked in.
const int kPairStandsFrames = 272;

std::string FiveTaps()
{
    std::string events = ToTheStage();
    for (int tap = 0; tap < 5; ++tap)
        events += "touch-down 1 512 420\nrefresh 2\ntouch-up 1 512 420\nrefresh 2\n";
    return events;
}

// The stage's enemies as the run met them, up to its boss: their healths in order.
std::vector<std::string> EnemiesBeforeTheBoss(const std::string& output)
{
    std::vector<std::string> enemies;
    for (const std::string& line : LinesAfter(output, "Stage run: "))
    {
        if (line == "stage 1 in mode 3")
            break;
        if (line.rfind("an enemy of health ", 0) == 0)
            enemies.push_back(line.substr(19));
    }
    return enemies;
}

// The first walker's health, then the pair's, each the health of its place in its line (the
// walkers the pair stands in for would have had 6 and 7); the boss follows the pair.
TEST(BattleWaveRunTest, AfterTheFirstWalkerThePairIsFoughtOneAfterTheOtherAndThenTheBossComes)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    TemporaryFolder player;
    const ProgramRun run = RunGame(player, data, FiveTaps() + TenTaps() + TenTaps(),
                                   "-frames 400" + std::string(kFixedClock) + kVerboseRun);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(EnemiesBeforeTheBoss(run.output), (std::vector<std::string>{"5", "5", "6"})) << run.output;
    EXPECT_NE(run.output.find("Stage run: stage 1 in mode 3"), std::string::npos) << run.output;
}

TEST(BattleWaveRunTest, ThePairStandsOneBehindTheOtherOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const bool ran = CheckDeviceFrames(data, FiveTaps(), kPairStandsFrames, "battle-wave-pair-",
                                       [](const std::string& name, const ProgramRun&, const RGBA8Image& frame,
                                          const TemporaryFolder&) { EXPECT_TRUE(MatchesPlayerGolden(frame, name)); });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
