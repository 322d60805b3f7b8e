// The battle's boost offer in the game's own player: while the offer is ready the HUD shows its entry
// button below its row of buttons, and the button opens the offer's screen; while a boost picked from
// the offer runs, the same place shows the boost's icon and the time it has left. Without either
// (every other battle run) both stay hidden. A fixture in the battle scene readies the offer and picks
// the boost as the offer screen's card would.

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

const char kReadyOffer[] =
    R"({"name": "Ready Offer", "components": [{"script": "Showcase.ActiveBoostProbe", "pickOnFrame": 200, "onlyReady": true}]},
)";
// The entry button, in touch coordinates.
const std::string kTapOnEntry = TapAt(124, 172);

TEST(BattleBoostTimerRunTest, AReadyOfferShowsItsEntryButtonOnTheHud)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithStageObjects(folder, kReadyOffer);
    const bool ran = CheckDeviceFrames(
        data, ToTheStage(), 250, "battle-boost-entry-",
        [](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
            EXPECT_NE(run.output.find("ActiveBoostProbe: offer ready"), std::string::npos) << run.output;
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        },
        kFixedClock);
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}

// The coins of the first kill fly up as a gain label beside the entry button, not behind it: the
// label's letters show in the HUD's band below its row of buttons.
TEST(BattleBoostTimerRunTest, AGainLabelFliesClearOfTheEntryButton)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithStageObjects(folder, kReadyOffer);
    TemporaryFolder save;
    RGBA8Image frame;
    const ProgramRun run = RunForFrame(save, data, ToTheStage() + TenTaps(), 406, kDeviceKinds[0],
                                       "battle-boost-entry-gain-label", frame, kFixedClock);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(frame.width, 1024) << run.output;
    EXPECT_NE(run.output.find("ActiveBoostProbe: offer ready"), std::string::npos) << run.output;
    EXPECT_TRUE(WithinSteps(PixelOf(frame, 124, 172), {207, 135, 37}, 12)) << "the entry button is shown";
    // The label's own yellow, which neither the coins nor the button's orange come near: none of it
    // at the button's edge (where a label behind the button peeks out), all of it beyond.
    int atTheButton = 0;
    int beyond = 0;
    for (int32_t y = 100; y < 200; ++y)
        for (int32_t x = 0; x < 520; ++x)
            if (WithinSteps(PixelOf(frame, x, y), {255, 219, 77}, 10))
                ++(x < 236 ? atTheButton : beyond);
    EXPECT_EQ(atTheButton, 0) << "the gain label flies behind the entry button";
    EXPECT_GT(beyond, 100) << "the gain label is not shown";
}

TEST(BattleBoostTimerRunTest, TheEntryButtonOpensTheOfferScreenOverTheBattle)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithStageObjects(folder, kReadyOffer);
    TemporaryFolder save;
    RGBA8Image frame;
    const ProgramRun run = RunForFrame(save, data, ToTheStage() + "refresh 20\n" + kTapOnEntry + "refresh 40\n", 300,
                                       kDeviceKinds[0], "battle-boost-entry-opened", frame, kFixedClock);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(frame.width, 1024) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    // The offer's panel and one of its two cards stand over the battle, whose HUD (the button with
    // it) steps aside while the screen is up.
    EXPECT_TRUE(WithinSteps(PixelOf(frame, 512, 520), {45, 49, 78}, 3)) << PixelOf(frame, 512, 520)[0];
    EXPECT_TRUE(WithinSteps(PixelOf(frame, 300, 380), {68, 59, 110}, 3)) << PixelOf(frame, 300, 380)[0];
    EXPECT_FALSE(WithinSteps(PixelOf(frame, 124, 172), {207, 135, 37}, 12)) << "the entry button is covered";
}
}
