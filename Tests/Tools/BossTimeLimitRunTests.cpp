// The stage's boss in the headless player has a time limit on the game's clock: a player who taps it
// too slowly sees it leave once its time is up, and the stage's repeat run follows. The clock is the
// script's virtual time, so the run is the same on a loaded machine.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace boss_time_limit_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;

// 2026-01-01 00:00 UTC: the game's clock starts there and follows the script's refreshes.
const char kVirtualClock[] = " -startTime 1767225600";

// The play lines of the stage run ("Stage run: stage N in mode M") and its boss lines, in order.
std::vector<std::string> PlayAndBossLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
    {
        if (line.rfind("Stage run: stage ", 0) == 0)
            lines.push_back(line);
        else if (line.rfind("Stage run: the boss", 0) == 0)
            lines.push_back(line.substr(0, line.find(" of health")));
    }
    return lines;
}

// Eighteen taps fell the first stage's three enemies and two more hit the boss; then half a minute
// passes (the first boss allows 30 seconds) and the boss leaves for the repeat run of stage 1. The
// script's 2356 refreshes are 1178 frames (the game draws every second refresh); the run ends soon after.
TEST(BossTimeLimitRunTest, ABossTappedTooSlowlyLeavesWhenItsTimeIsUpAndTheRepeatRunFollows)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string events = ToTheStage() + TenTaps() + TenTaps() + "refresh 1900\n" + TenTaps();
    const ProgramRun run = RunGame(folder, data, events, std::string("-frames 1320") + kVirtualClock);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;

    const std::vector<std::string> expected = {"Stage run: stage 1 in mode 1", "Stage run: stage 1 in mode 3",
                                               "Stage run: the boss", "Stage run: the boss's time is up",
                                               "Stage run: stage 1 in mode 2"};
    EXPECT_EQ(PlayAndBossLines(run.output), expected) << run.output;
    EXPECT_NE(SavedPreferences(folder).find("{}stageProgress.currentStage=\\#q1\n"), std::string::npos)
        << "the player stays on the first stage";
}
}
