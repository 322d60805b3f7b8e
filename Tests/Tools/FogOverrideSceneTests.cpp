// The fog override of Game/FogOverrideSample.json in the headless player: the scene's render
// settings describe linear fog from 5 to 60 units but switched off, and the camera's fog override
// switches it on while it is enabled, so a white quad 10 units from the camera and a green one 50
// units away show the flat ambient (0.6, 0.8, 1) mixed 5/55 and 45/55 of the way to the fog's
// colour. Without the override they would show the ambient colour unfogged: (153, 204, 255) and
// (46, 163, 89).

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fog_override_scene
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;

// Within two steps per channel: the two device kinds round the fog's mix apart.
bool NearColour(const std::vector<int>& actual, const std::vector<int>& expected)
{
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > 2)
            return false;
    return true;
}

TEST(FogOverrideSceneTest, TheOverrideSwitchesTheScenesFogOnWhileItIsEnabled)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/FogOverrideSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const std::string name = std::string("fog-override-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, "", 5, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        for (const char* unwanted : {"rror", "xception"})
            EXPECT_EQ(run.output.find(unwanted), std::string::npos) << unwanted << "\n" << run.output;
        EXPECT_PRED2(NearColour, PixelOf(frame, 312, 384), (std::vector<int>{159, 203, 246}));
        EXPECT_PRED2(NearColour, PixelOf(frame, 712, 384), (std::vector<int>{186, 186, 141}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
        std::filesystem::remove_all(folder.Path() + "/config");
    }
}
}
