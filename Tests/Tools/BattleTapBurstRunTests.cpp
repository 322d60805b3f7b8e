// The battle's tap bursts in the headless player: a tap at or above the hero line (the height of
// the hero slot of kind 2) shows one particle burst of the scene's burst pool where it landed, a tap
// below it none. The frame right after a tap above the line is compared with its golden on both
// device kinds.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace battle_tap_burst_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// The last frame follows the tap by a few frames, while the burst's sparks still fly.
constexpr int kFramesJustAfterTheTap = 128 + kWelcomeFrames;

std::string TapAt(int x, int y)
{
    const std::string at = std::to_string(x) + " " + std::to_string(y) + "\n";
    return ToTheStage() + "touch-down 1 " + at + "refresh 2\ntouch-up 1 " + at + "refresh 4\n";
}

// The bursts' pale cyan, which nothing else in the battle shows (the damage labels are yellow, the
// meadow green and blue, the clouds and the interface's texts white).
bool IsBurstColour(const std::vector<int>& rgb)
{
    return rgb[1] > 225 && rgb[2] > 235 && rgb[1] - rgb[0] > 30;
}

// The box around every burst-coloured pixel of the frame (rows top-down); empty when there is none.
struct PixelBox
{
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    int count = 0;
};

PixelBox BurstPixels(const RGBA8Image& frame)
{
    PixelBox box;
    for (int y = 0; y < static_cast<int>(frame.height); ++y)
    {
        for (int x = 0; x < static_cast<int>(frame.width); ++x)
        {
            if (!IsBurstColour(PixelOf(frame, x, y)))
                continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            ++box.count;
        }
    }
    return box;
}

// The hero line lies at row 420 of the player's screen (the line-up's height seen through the
// location's camera): a tap on that row is at its height.
TEST(BattleTapFlashRunTest, ATapAtOrAboveTheHeroLineShowsOneBurstWhereItLandedAndOneBelowItNone)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const struct
    {
        const char* name;
        int y;
        bool bursts;
    } taps[] = {{"above the line", 330, true}, {"at the line", 420, true}, {"below the line", 470, false}};
    for (const auto& tap : taps)
    {
        SCOPED_TRACE(tap.name);
        // A new player every time: a run's saved progress would change where the next one starts.
        TemporaryFolder player;
        RGBA8Image frame;
        const ProgramRun run =
            RunForFrame(player, data, TapAt(412, tap.y), kFramesJustAfterTheTap, kDeviceKinds[0], "tap", frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_FALSE(frame.pixels.empty()) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        const PixelBox box = BurstPixels(frame);
        if (!tap.bursts)
        {
            EXPECT_EQ(box.count, 0) << "no burst anywhere";
            continue;
        }
        // One burst: its sparks fly out around the tap (the glow at its centre, the damage label
        // rising through it) and stay within a hundred pixels of it.
        EXPECT_GT(box.count, 300);
        EXPECT_NEAR((box.left + box.right) / 2, 412, 20);
        EXPECT_NEAR((box.top + box.bottom) / 2, tap.y, 20);
        EXPECT_LT(box.right - box.left, 200);
        EXPECT_LT(box.bottom - box.top, 200);
    }
}

TEST(BattleTapFlashRunTest, TheBurstOfATapAboveTheHeroLineOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    for (const DeviceKind& device : kDeviceKinds)
    {
        const std::string name = std::string("tap-burst-") + device.name;
        SCOPED_TRACE(name);
        TemporaryFolder player;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(player, data, TapAt(412, 330), kFramesJustAfterTheTap, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_FALSE(frame.pixels.empty()) << run.output;
        EXPECT_TRUE(IsBurstColour(PixelOf(frame, 412, 330)));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
// The bursts draw under the interface: a tap just below the HUD's Shop button flies its sparks over
// the button's place, yet none shows on the button, while they show around it.
TEST(BattleTapFlashRunTest, ABurstBesideAHudButtonPassesUnderIt)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    TemporaryFolder player;
    RGBA8Image frame;
    const ProgramRun run =
        RunForFrame(player, data, TapAt(175, 150), kFramesJustAfterTheTap, kDeviceKinds[0], "tap", frame);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_FALSE(frame.pixels.empty()) << run.output;
    const PixelBox box = BurstPixels(frame);
    ASSERT_GT(box.count, 300) << "the burst shows";
    ASSERT_LT(box.top, 120) << "its sparks reach above the button's lower edge";
    // The Shop button's box (rows down), inset by its rounded border.
    int onTheButton = 0;
    for (int y = 94; y <= 128; ++y)
        for (int x = 134; x <= 218; ++x)
            onTheButton += IsBurstColour(PixelOf(frame, x, y)) ? 1 : 0;
    EXPECT_EQ(onTheButton, 0);
}
}
