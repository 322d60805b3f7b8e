// The transition overlay sample in the headless player: a tap on the scene's button shows the
// overlay, whose animator plays the controller's entry state; the state's clip slides the overlay's
// panel over the screen and out again, and its event at the covered point calls the overlay back,
// once, in the frame the clip passes it. Before, at and after that point the frames are the
// goldens', and a second run draws the same pixels.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace transition_overlay_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

const std::vector<int> kBackground = {26, 31, 41};
const std::vector<int> kPanel = {30, 25, 76};
const std::vector<int> kButton = {216, 140, 51};
const char kTap[] = "refresh 30\ntouch-down 1 512 384\ntouch-up 1 512 384\nrefresh 300\n";

// The frame the probe logged the line at; -1 when it did not.
int FrameOf(const std::string& output, const std::string& what)
{
    const std::string marker = "TransitionOverlayProbe: " + what + " at frame ";
    const size_t at = output.find(marker);
    return at == std::string::npos ? -1 : std::stoi(output.substr(at + marker.size()));
}

TEST(TransitionOverlayScene, TheEntryAnimationsEventCallsTheOverlayBackOnceAtTheCoveredPoint)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/TransitionOverlaySample.json");
    const DeviceKind& device = kDeviceKinds[0];
    const struct
    {
        const char* name;
        int frames;
        // Row 100 near the top, row 700 near the bottom.
        std::vector<int> top;
        std::vector<int> bottom;
    } cases[] = {
        {"before", 23, kBackground, kPanel},
        {"covered", 29, kPanel, kPanel},
        {"after", 33, kPanel, kBackground},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        const std::string name = std::string("transition-overlay-") + row.name + "-" + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, kTap, row.frames, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_FALSE(frame.pixels.empty()) << run.output;
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        const int shown = FrameOf(run.output, "shown");
        const int covered = FrameOf(run.output, "covered");
        ASSERT_GT(shown, 0) << run.output;
        if (row.frames >= 29)
        {
            EXPECT_EQ(covered, 29) << "the clip passes its event in frame 29";
            EXPECT_EQ(kestrum::test::CountOccurrences(run.output, "TransitionOverlayProbe: covered"), 1u) << run.output;
        }
        else
            EXPECT_EQ(covered, -1) << run.output;
        EXPECT_EQ(PixelOf(frame, 512, 100), row.top) << name;
        EXPECT_EQ(PixelOf(frame, 512, 700), row.bottom) << name;
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kExact));

        RGBA8Image again;
        RunForFrame(folder, data, kTap, row.frames, device, name + "-again", again);
        EXPECT_TRUE(again.pixels == frame.pixels) << name << ": a second run draws other pixels";
    }
}

TEST(TransitionOverlayScene, WithoutATapTheOverlayStaysAwayAndNothingIsCovered)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/TransitionOverlaySample.json");
    RGBA8Image frame;
    const ProgramRun run = RunForFrame(folder, data, "refresh 300\n", 40, kDeviceKinds[0], "overlay-untapped", frame);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    EXPECT_EQ(FrameOf(run.output, "shown"), -1) << run.output;
    EXPECT_EQ(FrameOf(run.output, "covered"), -1) << run.output;
    ASSERT_FALSE(frame.pixels.empty());
    EXPECT_EQ(PixelOf(frame, 512, 100), kBackground);
    EXPECT_EQ(PixelOf(frame, 512, 384), kButton);
}
}
