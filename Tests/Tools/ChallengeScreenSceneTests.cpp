// The challenge screen in the headless player, laid out by the data builder from
// Samples/Game/ChallengeScreenSample.json: the sample's fixture puts one challenge content in the
// catalog and opens the screen for it, which announces the content by name with its picture; its
// confirm button closes it.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace challenge_screen_scene_tests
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

// Builds the same sample for both tests, drives the player with scripted refreshes and touches,
// and judges each run by its log and, in the first test, by the captured frame. The two log lines
// below are the only evidence of the screen's state, so they must match the probe's wording
// exactly. Counting them, rather than just finding them, also catches a screen that opens or
// closes twice.
const char kOpen[] = "ChallengeScreenProbe: screen open";
const char kClosed[] = "ChallengeScreenProbe: screen closed";

TEST(ChallengeScreenSceneTest, TheScreenAnnouncesTheContentByNameWithItsPictureOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/ChallengeScreenSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const std::string name = std::string("challenge-screen-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, "refresh 60\nterminate\n", 20, device, name, frame);
        // GTEST_SKIP returns from the whole test, so the remaining device kinds are not run
        // either.
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        // Stops here when no frame of the expected width came back, before any pixel is read from
        // it.
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kOpen), 1u) << run.output;

        // Probes (rows down): the clear, the panel, the picture's dial and the confirm button.
        EXPECT_EQ(PixelOf(frame, 10, 10), (std::vector<int>{18, 23, 36}));
        // The probes allow no tolerance in any channel, and a failure points to the part of the
        // screen that is wrong, which the golden comparison alone would not.
        EXPECT_EQ(PixelOf(frame, 300, 200), (std::vector<int>{40, 56, 86}));
        EXPECT_EQ(PixelOf(frame, 490, 300), (std::vector<int>{232, 238, 248}));
        EXPECT_EQ(PixelOf(frame, 440, 545), (std::vector<int>{63, 158, 86}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}

TEST(ChallengeScreenSceneTest, ItsConfirmButtonClosesTheScreenAndATapBesideItDoesNot)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/ChallengeScreenSample.json");
    const struct
    {
        const char* name;
        const char* touch;
        // How many times the closed line must appear in the run's output.
        size_t closes;
    } rows[] = {{"on-confirm", "touch-down 1 512 528\nrefresh 2\ntouch-up 1 512 528\n", 1},
                {"beside-the-panel", "touch-down 1 100 100\nrefresh 2\ntouch-up 1 100 100\n", 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The 20 refreshes come before the touch so that the screen is up when it lands, and the
        // 40 after it leave time for the close to be logged. With the 2 between press and lift, a
        // run has 62 refreshes.
        const ProgramRun run =
            RunGame(folder, data, std::string("refresh 20\n") + row.touch + "refresh 40\nterminate\n", "");
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        // Checked for both rows, so that zero closes beside the panel cannot come from a screen
        // that never opened.
        EXPECT_EQ(CountOccurrences(run.output, kOpen), 1u) << run.output;
        // The row expecting 1 also guards the row expecting 0: if the closed line's wording
        // changed, the confirm row would fail.
        EXPECT_EQ(CountOccurrences(run.output, kClosed), row.closes) << run.output;
    }
}
}
