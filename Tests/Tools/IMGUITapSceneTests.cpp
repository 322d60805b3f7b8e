// The immediate-mode GUI of IMGUI/imgui-tap-scene.json in the headless player: a behaviour's
// OnGUI draws a label and a button with styles from its serialized fields; a tap on the button is
// heard once, a tap beside it is not.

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
    };
    // Touch coordinates have y up: the button spans 332 to 428 of the 768 rows.
    const Case cases[] = {
        {"start", "refresh 20\n", 0},
        {"tapped", "refresh 10\ntouch-down 1 512 380\nrefresh 2\ntouch-up 1 512 380\nrefresh 20\n", 1},
        {"beside", "refresh 10\ntouch-down 1 512 600\nrefresh 2\ntouch-up 1 512 600\nrefresh 20\n", 0},
        {"held", "refresh 10\ntouch-down 1 512 380\nrefresh 20\n", 0},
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
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}
}
