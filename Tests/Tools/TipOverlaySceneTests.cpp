// The tip overlay in the headless player, laid out by the data builder from
// Samples/Game/TipOverlay.json: the sample's fixture queues one tip that points at the Shop button
// over a blocker that dims the screen. A tap on the button passes the blocker, clicks the button
// and closes the tip; a tap anywhere else does neither.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tip_overlay_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::game_runs::RunGame;
using kestrum::test::sample_runs::BuildSample;

const char kShown[] = "Tip shown: sample.shop";
const char kClosed[] = "Tip closed: sample.shop";
const char kHeardClosed[] = "TipProbe: tip closed";
const char kClicked[] = "TapCounter Tap Counter: tap ";

TEST(TipOverlaySceneTest, TheTipShowsOverTheDimmedSceneOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/TipOverlay.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const std::string name = std::string("tip-overlay-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, "refresh 60\nterminate\n", 20, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kShown), 1u) << run.output;

        // Probes (rows down): the clear and the panel dimmed by the blocker, the tip's bubble above
        // it, and the dimmed Shop button below the bubble.
        EXPECT_EQ(PixelOf(frame, 10, 10), (std::vector<int>{7, 9, 14}));
        EXPECT_EQ(PixelOf(frame, 300, 250), (std::vector<int>{16, 22, 34}));
        EXPECT_EQ(PixelOf(frame, 300, 340), (std::vector<int>{249, 229, 153}));
        EXPECT_EQ(PixelOf(frame, 420, 520), (std::vector<int>{25, 63, 34}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}

TEST(TipOverlaySceneTest, ATapOnTheShopButtonPassesTheBlockerAndClosesTheTipAndATapBesideItDoesNothing)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/TipOverlay.json");
    const struct
    {
        const char* name;
        const char* touch;
        size_t clicks;
    } rows[] = {{"on-the-button", "touch-down 1 512 504\nrefresh 2\ntouch-up 1 512 504\n", 1},
                {"on-the-tip", "touch-down 1 512 374\nrefresh 2\ntouch-up 1 512 374\n", 0},
                {"beside-the-panel", "touch-down 1 100 100\nrefresh 2\ntouch-up 1 100 100\n", 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ProgramRun run =
            RunGame(folder, data, std::string("refresh 20\n") + row.touch + "refresh 40\nterminate\n", "");
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kShown), 1u) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kClicked), row.clicks) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kClosed), row.clicks) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kHeardClosed), row.clicks) << run.output;
        if (row.clicks == 1)
        {
            EXPECT_LT(run.output.find(kClicked), run.output.find(kClosed)) << "the click comes first";
            EXPECT_LT(run.output.find(kClosed), run.output.find(kHeardClosed)) << run.output;
        }
    }
}
}
