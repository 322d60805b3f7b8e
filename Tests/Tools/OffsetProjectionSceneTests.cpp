// The camera offset sample (Game/OffsetProjectionSample.json) in the headless player: the camera's
// offset projection moves the slime above the middle of the frame without moving the camera.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace offset_projection_scene_tests
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::sample_runs::BuildSample;

TEST(OffsetProjectionSceneTest, TheOffsetMovesTheViewWithoutMovingTheCamera)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/OffsetProjectionSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder save;
        const std::string name = std::string("offset-projection-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, "", 10, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        // The frame's centre shows the background: the view looks lower, so the slime sits higher.
        EXPECT_EQ(PixelOf(frame, 512, 384), (std::vector<int>{51, 102, 153}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}
