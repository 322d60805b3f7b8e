// A boss stage of the sample game in the headless player: a player who stands at it fights its boss
// at once, with no waves before it, and its defeat leads to the next stage's waves. The boss stands
// where the stage's placement puts it, compared with its golden frame on both device kinds, and its
// coming brings up one of the battle scene's stage tips for a moment.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace boss_stage_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// The game's clock starts at a fixed time and follows the script's refreshes.
const char kVirtualClock[] = " -startTime 1767225600";

// A player's stored progress at stage 5, the sample game's first boss stage, reached just now.
void StandAtTheFirstBossStage(const TemporaryFolder& folder)
{
    WritePreferences(folder, AtStage(5));
}

// The play lines of the stage flow and the enemies' lines without their health, in order.
std::vector<std::string> PlayLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
    {
        if (line.rfind("Stage run: stage ", 0) == 0 || line.rfind("Stage run: the boss is", 0) == 0)
            lines.push_back(line);
        else if (line.rfind("Stage run: the boss of", 0) == 0 || line.rfind("Stage run: an enemy of", 0) == 0)
            lines.push_back(line.substr(0, line.find(" of health")));
    }
    return lines;
}

// A hundred taps fell the boss of 91 health well inside its time. The script's 1182 refreshes are 591
// frames (the game draws every second refresh), and the next stage's first enemy has come by frame
// 570; the run ends soon after.
TEST(BossStageRunTest, ABossStageIsItsBossFromTheStartAndItsDefeatLeadsToTheNextStage)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    StandAtTheFirstBossStage(folder);
    std::string events = ToTheStage();
    for (int ten = 0; ten < 10; ++ten)
        events += TenTaps();
    const ProgramRun run = RunGame(folder, data, events, std::string("-frames 610") + kVirtualClock + kVerboseRun);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;

    const std::vector<std::string> expected = {"Stage run: stage 5 in mode 3", "Stage run: the boss",
                                               "Stage run: the boss is defeated", "Stage run: stage 6 in mode 1",
                                               "Stage run: an enemy"};
    EXPECT_EQ(PlayLines(run.output), expected) << run.output;
    EXPECT_NE(SavedPreferences(folder).find("{}stageProgress.currentStage=\\#q6\n"), std::string::npos)
        << "the player stands at the next stage";
}

// One tap on the boss and 120 frames from it (a frame is drawn every second refresh).
const char kOneTapThen120Frames[] = "touch-down 1 512 330\nrefresh 2\ntouch-up 1 512 330\nrefresh 238\n";

TEST(BossStageRunTest, TheBossStandsWhereThePlacementPutsItOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    for (const auto& device : kDeviceKinds)
    {
        const std::string name = std::string("boss-stage-") + device.name;
        SCOPED_TRACE(name);
        // A new player every time, standing at the boss stage: a run's saved progress would change
        // where the next one starts.
        TemporaryFolder player;
        StandAtTheFirstBossStage(player);
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(player, data, ToTheStage() + kOneTapThen120Frames, 361, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(LinesAfter(run.output, "Stage run: stage "), std::vector<std::string>{"5 in mode 3"}) << run.output;
        // Probes, rows top-down: the boss's health bar at its left end, filled, and at its right end,
        // emptied by the tap; the boss's crowned body at the boss point; the backdrop at the first spawn point,
        // where a regular stage's first enemy would stand.
        EXPECT_EQ(PixelOf(frame, 320, 64), (std::vector<int>{219, 45, 40}));
        EXPECT_EQ(PixelOf(frame, 716, 64), (std::vector<int>{25, 17, 15}));
        EXPECT_EQ(PixelOf(frame, 512, 310), (std::vector<int>{255, 162, 122}));
        EXPECT_EQ(PixelOf(frame, 192, 310), (std::vector<int>{108, 175, 72}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}

// The boss comes on as the stage loads, and its tip follows 2.2 seconds later, above the guide's
// welcome: at stage 5 the rotation gives the fourth of the scene's five tips, (5 + 3) mod 5. The
// toast is up for 1.5 seconds; the frame is taken in the middle of that, and once it has gone.
TEST(BossStageRunTest, TheBossBringsUpAStageTipForAMoment)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const int kTipShown = 180;
    const int kTipGone = 260;
    for (const auto& device : kDeviceKinds)
    {
        const std::string name = std::string("boss-stage-tip-") + device.name;
        SCOPED_TRACE(name);
        TemporaryFolder player;
        StandAtTheFirstBossStage(player);
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(player, data, ToTheStage(), kTipShown, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        // Probes: the toast's dark frame left of its text and its red edge below it, at the foot of
        // the screen.
        EXPECT_EQ(PixelOf(frame, 300, 706), (std::vector<int>{25, 17, 15}));
        EXPECT_EQ(PixelOf(frame, 320, 745), (std::vector<int>{242, 114, 89}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
    TemporaryFolder player;
    StandAtTheFirstBossStage(player);
    RGBA8Image frame;
    const ProgramRun run =
        RunForFrame(player, data, ToTheStage(), kTipGone, kDeviceKinds[0], "boss-stage-tip-gone", frame);
    ASSERT_EQ(frame.width, 1024) << run.output;
    EXPECT_NE(PixelOf(frame, 300, 706), (std::vector<int>{25, 17, 15})) << "the tip is taken down again";
}
}
