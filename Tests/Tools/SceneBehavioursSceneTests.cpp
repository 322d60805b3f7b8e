// The scene behaviours of Game/SceneBehavioursSample.json in the headless player: a screen fit sizes
// a quad to 256 x 128 pixels in the middle of the screen, and the atlas quad on it shows cell (1, 2)
// of a 64 x 32 frame at (128, 0) of a 256 x 256 sheet, point-sampled and opaque.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;

TEST(SceneBehavioursSceneTest, TheFittedAtlasQuadShowsItsCellInTheMiddleOfTheScreen)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/SceneBehavioursSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const std::string name = std::string("scene-behaviours-atlas-quad-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, "refresh 6\nterminate\n", 5, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("AtlasQuad"), std::string::npos) << run.output;
        // The cell's flat colour (the sheet's column 3, row 5 from the top), its white bar in the
        // upper half, and the clear colour just outside the quad's 384..639 x 320..447.
        const std::vector<int> cell{220, 170, 180};
        const std::vector<int> bar{255, 255, 255};
        EXPECT_EQ(PixelOf(frame, 384, 320), cell);
        EXPECT_EQ(PixelOf(frame, 639, 447), cell);
        EXPECT_EQ(PixelOf(frame, 400, 430), cell);
        EXPECT_EQ(PixelOf(frame, 416, 336), bar);
        EXPECT_EQ(PixelOf(frame, 607, 367), bar);
        EXPECT_EQ(PixelOf(frame, 415, 336), cell);
        EXPECT_EQ(PixelOf(frame, 416, 368), cell);
        EXPECT_NE(PixelOf(frame, 383, 384), cell);
        EXPECT_NE(PixelOf(frame, 640, 384), cell);
        EXPECT_NE(PixelOf(frame, 512, 319), cell);
        EXPECT_NE(PixelOf(frame, 512, 448), cell);
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kExact));
        std::filesystem::remove_all(folder.Path() + "/config");
    }
}
}
