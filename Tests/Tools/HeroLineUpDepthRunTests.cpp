// The battle's line-up in front of its enemy, in the headless player over the game of Samples/Game:
// the line-up's middle place is where every enemy stands, so with a hero of each kind hired the
// middle hero's head reaches into the enemy's body. The enemy is drawn in front of the line-up, so
// the player sees the whole of what they tap, and the coins it drops lie in front of both.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hero_line_up_depth_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// A returning player at stage 20 (the woods' owls, whose health outlasts the shot) with the first
// hero of each of the five kinds hired at level 1 and the guide's steps behind them.
void StandWithFiveHeroes(const TemporaryFolder& folder)
{
    StoredUserDefaults entries = AtStage(20);
    entries["{}stageProgress.markedStage"] = StoredInteger(20);
    entries["noticeAccepted"] = StoredInteger(1);
    entries["languageChosen"] = StoredInteger(1);
    HireHeroes(entries, {"Aldric", "Brenna", "Corwin", "Dalia", "Edric"}, 1);
    CompleteGuidedSteps(entries);
    WritePreferences(folder, entries);
}

TEST(HeroLineUpDepthRunTest, TheEnemyStandsInFrontOfTheMiddleHero)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    StandWithFiveHeroes(folder);
    RGBA8Image frame;
    const ProgramRun run = RunForFrame(folder, data, "refresh 200\n" + TapAt(512, 668) + "refresh 240\n", 360,
                                       kDeviceKinds[0], "hero-line-up-five", frame, kFixedClock);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(frame.width, 1024) << run.output;
    EXPECT_NE(run.output.find("Stage run: stage 20 in mode 1"), std::string::npos) << run.output;
    // The owl's belly above the middle hero's reach, and at the height of the hero's hair, on either
    // side of the hammer's handle: the same belly, where the hero drawn in front showed its hair.
    const std::vector<int> belly = PixelOf(frame, 512, 330);
    EXPECT_TRUE(WithinSteps(belly, {232, 210, 168}, 12)) << "the owl stands in the middle";
    EXPECT_TRUE(WithinSteps(PixelOf(frame, 500, 360), belly, 12)) << "the middle hero's hair hides the owl";
    EXPECT_TRUE(WithinSteps(PixelOf(frame, 524, 360), belly, 12)) << "the middle hero's hair hides the owl";
}
}
