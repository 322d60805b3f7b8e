// The immediate-mode GUI of IMGUI/imgui-tap-scene.json in the headless player: a behaviour's
// OnGUI draws a label, a button and a window with a button of its own, with styles from its
// serialized fields; a tap on a button is heard once by that button, a tap beside them by none.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST(IMGUITapSceneTest, TheButtonHearsTheTapThatLandsOnIt)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "IMGUI/imgui-tap-scene.json");
    struct Case
    {
        const char* name;
        const char* events;
        size_t taps;
        size_t windowTaps;
    };
    // Touches are in screen pixels from the upper left, as the GUI's points are.
    const Case cases[] = {
        {"start", "refresh 20\n", 0, 0},
        {"tapped", "refresh 10\ntouch-down 1 512 380\nrefresh 2\ntouch-up 1 512 380\nrefresh 20\n", 1, 0},
        {"beside", "refresh 10\ntouch-down 1 100 100\nrefresh 2\ntouch-up 1 100 100\nrefresh 20\n", 0, 0},
        {"held", "refresh 10\ntouch-down 1 512 380\nrefresh 20\n", 0, 0},
        // The window's button lies at (42, 100) in the window at (320, 480).
        {"window", "refresh 10\ntouch-down 1 512 620\nrefresh 2\ntouch-up 1 512 620\nrefresh 20\n", 0, 1},
    };
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        for (const Case& row : cases)
        {
            SCOPED_TRACE(row.name);
            const std::string name = std::string("imgui-tap-") + row.name + "-" + device.name;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(folder, data, row.events, 30, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(frame.width, 1024) << run.output;
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            EXPECT_EQ(CountOf(run.output, "IMGUITapProbe: button tapped"), row.taps) << run.output;
            EXPECT_EQ(CountOf(run.output, "IMGUITapProbe: window button tapped"), row.windowTaps) << run.output;
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}
}
