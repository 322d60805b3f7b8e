// The login prompt sample (Game/LoginPromptSample.json) in the headless player: a script opens
// the prompt through its waiting opener; the prompt is drawn, and its close button ends the
// opener's wait a frame after the tap, while a tap beside the panel leaves both as they are.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace login_prompt_scene_tests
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

const char kLoginPromptDescription[] = "Game/LoginPromptSample.json";
// The tests count this line and the next in the player's output instead of merely finding them, so
// a prompt opened twice or a wait ended twice fails as well.
const char kPromptOpen[] = "LoginPromptProbe: screen open";
const char kWaitEnded[] = "LoginPromptProbe: wait ended";

TEST(LoginPromptSceneTest, ThePromptIsDrawnWhileItsOpenerWaits)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kLoginPromptDescription);
    // One data build serves each device kind, while the save folder is new on each pass, so
    // nothing a run stores there reaches the next.
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder save;
        const std::string name = std::string("login-prompt-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, "refresh 40\n", 40, device, name, frame);
        // The skip returns from the whole test, so the device kinds after this one are not tried
        // either.
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        // An assertion, not an expectation: it ends the test before the probes below read pixels
        // at positions chosen for a frame 1024 wide.
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kPromptOpen), 1u) << run.output;
        // No tap is sent in this run, so the opener must still be waiting when the player ends.
        EXPECT_EQ(CountOccurrences(run.output, kWaitEnded), 0u) << run.output;
        // The clear, the panel and the close button.
        EXPECT_EQ(PixelOf(frame, 10, 10), (std::vector<int>{18, 23, 36}));
        EXPECT_EQ(PixelOf(frame, 300, 250), (std::vector<int>{45, 49, 78}));
        EXPECT_EQ(PixelOf(frame, 410, 460), (std::vector<int>{109, 110, 124}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}

TEST(LoginPromptSceneTest, TheCloseButtonEndsTheWaitAndATapBesideThePanelDoesNot)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kLoginPromptDescription);
    const struct
    {
        const char* where;
        int x, y;
        // How many times the wait must have ended by the end of the run: once for the button, not
        // at all beside the panel.
        size_t ended;
    } cases[] = {{"the close button", 512, 508, 1}, {"beside the panel", 100, 100, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        TemporaryFolder save;
        // The line break belongs to the position, so the press and the release each fill a line of
        // the events: for the button, "touch-down 1 512 508" and later "touch-up 1 512 508".
        const std::string at = std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
        // The 40 refreshes give the prompt time to open before the press, and the 20 after the
        // release leave room for the wait to end, which comes a frame after the tap.
        const ProgramRun run =
            RunGame(save, data,
                    "refresh 40\ntouch-down 1 " + at + "refresh 2\ntouch-up 1 " + at + "refresh 20\nterminate\n", "");
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        // This gives the zero of the second case its meaning: a prompt that never opened would log
        // no ended wait either.
        EXPECT_EQ(CountOccurrences(run.output, kPromptOpen), 1u) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kWaitEnded), c.ended) << run.output;
    }
}
}
