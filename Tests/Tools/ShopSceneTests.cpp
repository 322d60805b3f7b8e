// The shop sample (Game/ShopSample.json) in the headless player: the main scene's shop button opens
// the shop screen, whose pages are swiped between and settle on a page; the offers page after one
// swipe and the time-warp page after two are drawn the same on both device kinds, and the time-warp
// page's slots open the time warp screen.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shop_scene_tests
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::game_runs::TapAt;
using kestrum::test::sample_runs::BuildSample;

const char kDescription[] = "Game/ShopSample.json";

// Taps the shop button, then swipes the pages left the given number of times, each swipe followed
// by time for the pages to settle; the further events run once the pages are still.
std::string OpenAndSwipe(int swipes, const std::string& then = std::string())
{
    std::string events = "refresh 20\ntouch-down 1 512 384\nrefresh 2\ntouch-up 1 512 384\nrefresh 30\n";
    for (int swipe = 0; swipe < swipes; ++swipe)
        events += kestrum::test::game_runs::SwipePageLeft();
    return events + "refresh 80\n" + then + "terminate\n";
}

// One swipe settles on the offers page: the two currency offers, the levelled upgrade with its
// item's name and the second group's pack under them; two on the time-warp page.
TEST(ShopSceneTest, SwipesSettleOnTheOffersAndTheTimeWarpPagesOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kDescription);
    struct
    {
        const char* page;
        int swipes;
        int frame;
        // A pixel of the page, of its first row and of its last row.
        std::vector<int> background, firstRow, lastRow;
        int lastRowY;
    } cases[] = {
        {"offers", 1, 130, {30, 48, 45}, {55, 50, 90}, {48, 44, 81}, 640},
        {"time-warps", 2, 190, {28, 41, 61}, {44, 75, 106}, {38, 66, 95}, 520},
    };
    for (const auto& c : cases)
        for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
        {
            SCOPED_TRACE(std::string(c.page) + " " + device.name);
            TemporaryFolder save;
            const std::string name = std::string("shop-") + c.page + "-" + device.name;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(save, data, OpenAndSwipe(c.swipes), c.frame, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(frame.width, 1024) << run.output;
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            // The backdrop, then the page and its rows: the page sits exactly in the view.
            EXPECT_EQ(PixelOf(frame, 20, 400), (std::vector<int>{22, 25, 40}));
            EXPECT_EQ(PixelOf(frame, 80, 600), c.background);
            EXPECT_EQ(PixelOf(frame, 110, 250), c.firstRow);
            EXPECT_EQ(PixelOf(frame, 110, c.lastRowY), c.lastRow);
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
}

TEST(ShopSceneTest, TheShopOpensOnItsFirstPageAndOneSwipeSettlesOnTheNext)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kDescription);
    const auto& device = kestrum::test::game_runs::kDeviceKinds[0];
    struct
    {
        int swipes;
        int frames;
        std::vector<int> page;
    } cases[] = {{0, 40, {34, 30, 59}}, {1, 120, {30, 48, 45}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.swipes);
        TemporaryFolder save;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, OpenAndSwipe(c.swipes), c.frames, device,
                                           "shop-swipes-" + std::to_string(c.swipes), frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(PixelOf(frame, 80, 600), c.page) << "the page's colour, edge to edge";
        EXPECT_EQ(PixelOf(frame, 940, 600), c.page);
    }
}

// The first slot of the time-warp page (the free warp), and the time warp screen's close button.
const std::string kTapFirstWarp = TapAt(512, 292) + "refresh 30\n";
const std::string kTapWarpClose = TapAt(632, 542) + "refresh 30\n";

TEST(ShopSceneTest, ATimeWarpSlotOpensTheWarpsScreenOverTheShopOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kDescription);
    const bool drawn = kestrum::test::game_runs::CheckDeviceFrames(
        data, OpenAndSwipe(2, kTapFirstWarp), 208, "shop-time-warp-screen-",
        [](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
            EXPECT_EQ(run.output.find("without a time warp"), std::string::npos) << run.output;
            // The screen's backdrop darkens the shop page around its panel.
            EXPECT_TRUE(kestrum::test::game_runs::WithinSteps(PixelOf(frame, 80, 600), {11, 16, 24}, 3))
                << PixelOf(frame, 80, 600)[0];
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        });
    if (!drawn)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}

TEST(ShopSceneTest, TheTimeWarpScreensCloseGivesTheShopPageBack)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kDescription);
    TemporaryFolder save;
    RGBA8Image frame;
    const ProgramRun run = RunForFrame(save, data, OpenAndSwipe(2, kTapFirstWarp + kTapWarpClose), 224,
                                       kestrum::test::game_runs::kDeviceKinds[0], "shop-time-warp-closed", frame);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(frame.width, 1024) << run.output;
    EXPECT_EQ(PixelOf(frame, 80, 600), (std::vector<int>{28, 41, 61})) << "the page, no longer darkened";
}
}
