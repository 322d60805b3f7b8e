// The first-run guide in the game's battle scene, headless. A new player's first stage holds its
// taps while the guide's intro plays (the intro ends on its own timeline), asks for the welcome
// dialog once, and then counts the first fights: the step flags 1 to 3 are stored. A second start
// over that save shows neither intro nor dialog, takes taps at once, and goes on at the first tap
// upgrade: once the coins pay for it the guide holds play for the upgrade button.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace guided_battle_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;

const char kHit[] = "Stage run: a tap hit for ";
const char kTapOnEnemy[] = "touch-down 1 512 420\nrefresh 2\ntouch-up 1 512 420\nrefresh 2\n";

std::string TapsOnEnemy(int count)
{
    std::string taps;
    for (int tap = 0; tap < count; ++tap)
        taps += kTapOnEnemy;
    return taps;
}

// The stored step flag's line in the saved preferences.
std::string StepFlag(int flag)
{
    return "\nfirstEvents/" + std::to_string(flag) + "=\\#q1\n";
}

TEST(GuidedBattleRunTest, AFreshPlayerPassesTheFirstThreeStepsAndASecondStartGoesOnAtTheTapUpgrade)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    TemporaryFolder player;

    // Five taps while the intro plays, then the welcome confirmed and forty taps on the enemy.
    const std::string toTheIntro = std::string("refresh 30\n") + kTapOnNotice +
                                   "refresh 100\ntouch-down 1 512 668\nrefresh 2\ntouch-up 1 512 668\nrefresh 60\n";
    const ProgramRun first = RunGame(player, data,
                                     toTheIntro + TapsOnEnemy(5) + "refresh 220\n" +
                                         "touch-down 1 622 508\nrefresh 10\ntouch-up 1 622 508\nrefresh 30\n" +
                                         TapsOnEnemy(40) + "refresh 30\n",
                                     "-frames 520" + std::string(kFixedClock));
    if (HasNoDevice(first))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    EXPECT_EQ(first.output.find("Exception"), std::string::npos) << first.output;
    EXPECT_EQ(first.output.find("The guide could not unload its scene"), std::string::npos) << first.output;
    EXPECT_EQ(LinesAfter(first.output, kHit).size(), 40u) << "the taps during the intro count for nothing";
    const std::string afterFirst = SavedPreferences(player);
    for (int flag = 1; flag <= 3; ++flag)
        EXPECT_NE(afterFirst.find(StepFlag(flag)), std::string::npos) << flag << "\n" << afterFirst;
    EXPECT_EQ(afterFirst.find(StepFlag(4)), std::string::npos) << afterFirst;

    // The returning player: the world map, "Play" and sixty taps straight away; then time for their
    // coins to be collected (the upgrade costs 10) and ten taps more.
    const ProgramRun second = RunGame(player, data,
                                      "refresh 130\ntouch-down 1 512 668\nrefresh 2\ntouch-up 1 512 668\nrefresh 60\n" +
                                          TapsOnEnemy(60) + "refresh 300\n" + TapsOnEnemy(10) + "refresh 30\n",
                                      "-frames 480" + std::string(kFixedClock));
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    EXPECT_EQ(second.output.find("Exception"), std::string::npos) << second.output;
    EXPECT_EQ(LinesAfter(second.output, kHit).size(), 60u)
        << "no intro holds the first taps; once the upgrade is paid for the guide holds play for its button";
    const std::string afterSecond = SavedPreferences(player);
    for (int flag = 1; flag <= 3; ++flag)
        EXPECT_NE(afterSecond.find(StepFlag(flag)), std::string::npos) << flag << "\n" << afterSecond;
    EXPECT_EQ(afterSecond.find(StepFlag(4)), std::string::npos) << "the upgrade is not bought" << afterSecond;
}
}
