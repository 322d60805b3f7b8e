// The upgrade screen sample (Game/UpgradeScreenSample.json) in the headless player: the main view's
// button, its badge lit by an owned item the coins pay, opens the upgrade screen on the page it
// names at once; a tab glides the pager to its page; the tab of a kind without a levelled hero is
// locked, and only the tab whose item the coins pay has its badge lit. Closed and opened again, the
// screen jumps to the button's page again.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace upgrade_screen_scene_tests
{
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::CheckDeviceFrames;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::IndexOf;
using kestrum::test::game_runs::LinesAfter;
using kestrum::test::game_runs::MatchesPlayerGolden;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::game_runs::TapAt;
using kestrum::test::sample_runs::BuildSample;

const char kUpgradeDescription[] = "Game/UpgradeScreenSample.json";
const char kUpgradeProbeLine[] = "UpgradeScreenProbe: ";
// Slots and the first two kinds unlocked, the third locked; only the first kind's item is paid.
const char kClosedWithBadge[] = "open 0, page -1, tabs, button badge 1";
const char kOnTheButtonsPage[] = "open 1, page 2, tabs 1/0 1/1 1/0 0/0, button badge 1";
const char kOnTheBladePage[] = "open 1, page 1, tabs 1/0 1/1 1/0 0/0, button badge 1";

// The main view's button (top left), the screen's "Blade" tab and its "Close" button.
std::string TapTheButton()
{
    return TapAt(130, 52);
}
std::string TapTheBladeTab()
{
    return TapAt(392, 260);
}
std::string TapClose()
{
    return TapAt(911, 185);
}

// The first line of the open screen.
std::string FirstOpenLine(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        if (line.rfind("open 1", 0) == 0)
            return line;
    return std::string();
}

TEST(UpgradeScreenSceneTest, TheButtonOpensTheScreenOnItsPageAndATabGlidesToAnother)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kUpgradeDescription);
    // The script's 144 refreshes are 72 frames; the page has glided in by then and the frame is still.
    const std::string events = "refresh 20\n" + TapTheButton() + "refresh 30\n" + TapTheBladeTab() + "refresh 90\n";
    const bool ran = CheckDeviceFrames(
        data, events, 110, "upgrade-screen-",
        [](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
            const std::vector<std::string> lines = LinesAfter(run.output, kUpgradeProbeLine);
            ASSERT_FALSE(lines.empty()) << run.output;
            EXPECT_LT(IndexOf(lines, kClosedWithBadge), lines.size()) << run.output;
            EXPECT_EQ(FirstOpenLine(lines).substr(0, 14), "open 1, page 2") << "the jump happens at once";
            EXPECT_LT(IndexOf(lines, kOnTheButtonsPage), IndexOf(lines, kOnTheBladePage)) << run.output;
            EXPECT_EQ(lines.back(), kOnTheBladePage) << run.output;
            // The clear; the main button's badge and the "Blade" tab's; the "Armor" tab without one; the
            // locked tab; the blade page from edge to edge of the pager.
            EXPECT_EQ(PixelOf(frame, 10, 300), (std::vector<int>{18, 23, 36}));
            EXPECT_EQ(PixelOf(frame, 240, 20), (std::vector<int>{229, 51, 51}));
            EXPECT_EQ(PixelOf(frame, 492, 236), (std::vector<int>{229, 51, 51}));
            EXPECT_EQ(PixelOf(frame, 720, 236), (std::vector<int>{56, 68, 102}));
            EXPECT_EQ(PixelOf(frame, 760, 240), (std::vector<int>{30, 33, 43}));
            EXPECT_EQ(PixelOf(frame, 100, 600), (std::vector<int>{40, 71, 91}));
            EXPECT_EQ(PixelOf(frame, 900, 600), (std::vector<int>{40, 71, 91}));
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}

TEST(UpgradeScreenSceneTest, ClosedAndOpenedAgainTheScreenJumpsToTheButtonsPageAgain)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kUpgradeDescription);
    const std::string events = "refresh 20\n" + TapTheButton() + "refresh 30\n" + TapTheBladeTab() + "refresh 90\n" +
                               TapClose() + "refresh 30\n" + TapTheButton() + "refresh 30\n";
    // The script ends at frame 104, with the screen open again and still.
    TemporaryFolder save;
    RGBA8Image frame;
    const ProgramRun run =
        RunForFrame(save, data, events, 140, kestrum::test::game_runs::kDeviceKinds[0], "upgrade-screen-again", frame);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    const std::vector<std::string> lines = LinesAfter(run.output, kUpgradeProbeLine);
    const size_t blade = IndexOf(lines, kOnTheBladePage);
    ASSERT_LT(blade, lines.size()) << run.output;
    const std::vector<std::string> after(lines.begin() + static_cast<std::ptrdiff_t>(blade) + 1, lines.end());
    ASSERT_FALSE(after.empty()) << run.output;
    EXPECT_EQ(after.front(), kClosedWithBadge) << "closed";
    EXPECT_EQ(FirstOpenLine(after).substr(0, 14), "open 1, page 2") << run.output;
    EXPECT_EQ(lines.back(), kOnTheButtonsPage) << run.output;
}
}
