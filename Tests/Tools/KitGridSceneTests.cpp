// The kit's grid and progress bar in the player (Samples/UI/kit-grid.json): six tiles laid out by
// a grid three to a row around its centre, and a stepped bar filling from the right whose knob
// marks the end of the filled part.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_grid_scene
{
TEST(KitGridScene, TheGridPlacesItsTilesAndTheBarShowsItsStep)
{
    TemporaryFolder folder;
    const std::string data = DataFolderOf(folder);
    const ProgramRun built = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                        "/UI/kit-grid.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    const std::string path = folder.Path() + "/kit-grid.png";
    const ProgramRun run = RunPlayer(data, "-headless -frames 10 -screenshot '" + path + "'");
    if (run.output.find("No graphics device") != std::string::npos)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    for (const char* unwanted : {"rror", "xception", "could not be loaded"})
        EXPECT_EQ(run.output.find(unwanted), std::string::npos) << unwanted << "\n" << run.output;
    RGBA8Image frame;
    ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;
    ASSERT_EQ(frame.width, 1024);
    ASSERT_EQ(frame.height, 768);
    auto pixel = [&](int32_t x, int32_t y) {
        const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> clear{38, 51, 76};
    // Cells 120 x 90 apart around the grid's origin, 80 above the middle of the screen: tiles at
    // x -120, 0, 120 and y +45, -45 of it; the 20-point gaps between them stay clear.
    EXPECT_NE(pixel(512, 384 - 80 - 45), clear) << "the second tile of the top row";
    EXPECT_NE(pixel(512 - 120, 384 - 80 + 45), clear) << "the first tile of the bottom row";
    EXPECT_EQ(pixel(512 - 60, 384 - 80 - 45), clear) << "the gap between two tiles";
    EXPECT_EQ(pixel(512, 384 - 80), clear) << "the gap between the rows";
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "kit-grid.png", "kit-grid",
                              GoldenRule::kFiltered));
}
}
