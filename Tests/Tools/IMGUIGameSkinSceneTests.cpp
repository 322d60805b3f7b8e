// The immediate-mode GUI of IMGUI/imgui-game-skin-scene.json in the headless player: the data
// folder's built-in skin (described with its button textures) is the GUI's default skin, drawn
// unchanged by an OnGUI script in the button's five looks and as a live button heard once per tap.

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

TEST(IMGUIGameSkinSceneTest, TheBuiltinSkinDrawsTheButtonInEachLook)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "IMGUI/imgui-game-skin-scene.json");
    struct Case
    {
        const char* name;
        const char* events;
        bool pressed;
    };
    const Case cases[] = {
        {"start", "refresh 20\n", false},
        {"pressed", "refresh 10\ntouch-down 1 512 465\nrefresh 2\ntouch-up 1 512 465\nrefresh 20\n", true},
    };
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        for (const Case& row : cases)
        {
            SCOPED_TRACE(row.name);
            const std::string name = std::string("imgui-game-skin-") + row.name + "-" + device.name;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(folder, data, row.events, 30, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(frame.width, 1024) << run.output;
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("GameSkin/"), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("IMGUIGameSkinProbe: pressed 1") != std::string::npos, row.pressed) << run.output;
            EXPECT_EQ(run.output.find("IMGUIGameSkinProbe: pressed 2"), std::string::npos) << run.output;
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}
}
