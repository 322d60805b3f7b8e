// The surface behaviours of Game/SurfaceBehavioursSample.json in the headless player, 20 frames
// on the virtual clock (about 0.65 s): a texture scroller slides four bands up its quad at 0.3 a
// second, wrapping; a sprite sheet animator steps a 4 x 2 sheet at 8 cells a second and shows
// cell 5; the scene ambience writes linear fog and a blue ambient light, so three white, red and
// green quads at 10, 30 and 50 units from the camera show the ambient colour fogged by distance
// (without it they would show their own colours, unfogged). The camera is described as a
// perspective one of size 1: its pixel camera makes it orthographic at half the screen's height,
// one world unit a pixel.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace surface_behaviours_scene
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::game_runs::WithinSteps;

TEST(SurfaceBehavioursSceneTest, ScrolledBandsTheSheetsFifthCellAndFoggedAmbientQuadsMatchTheirGoldenFrames)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/SurfaceBehavioursSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const std::string name = std::string("surface-behaviours-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, "", 20, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        for (const char* unwanted : {"rror", "xception"})
            EXPECT_EQ(run.output.find(unwanted), std::string::npos) << unwanted << "\n" << run.output;

        // The bands' quad covers 128..383 x 96..351: the blue band (the texture's bottom one)
        // has wrapped round to the top and the red one has moved down from it.
        const std::vector<int> blue{60, 110, 200};
        const std::vector<int> red{230, 90, 60};
        EXPECT_EQ(PixelOf(frame, 300, 100), blue);
        EXPECT_EQ(PixelOf(frame, 300, 150), red);
        EXPECT_EQ(PixelOf(frame, 300, 348), blue);
        // The sheet's quad covers 640..767 x 96..351 and shows cell 5, its white mark in the middle.
        EXPECT_EQ(PixelOf(frame, 660, 120), (std::vector<int>{60, 90, 200}));
        EXPECT_EQ(PixelOf(frame, 704, 248), (std::vector<int>{255, 255, 255}));
        // White, red and green under the ambient (0.6, 0.8, 1) and the fog (0.85, 0.75, 0.6)
        // from 5 to 60 units: 10/55, 30/55 and 50/55 of the way to the fog's colour (within two
        // steps: the two device kinds round the fog's mix apart).
        EXPECT_PRED3(WithinSteps, PixelOf(frame, 200, 580), (std::vector<int>{159, 203, 246}), 2);
        EXPECT_PRED3(WithinSteps, PixelOf(frame, 500, 580), (std::vector<int>{174, 126, 104}), 2);
        EXPECT_PRED3(WithinSteps, PixelOf(frame, 800, 580), (std::vector<int>{186, 186, 141}), 2);
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
        std::filesystem::remove_all(folder.Path() + "/config");
    }
}
}
