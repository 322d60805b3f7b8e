// The kit's engine-sprite widget in the player (Samples/UI/kit-engine-sprite.json): a gem cut from
// the atlas texture as an engine sprite, a 200 x 100 banner kept at its aspect inside a 240 x 240
// widget, and a flip-book stepping backwards through three engine sprites (on the virtual clock a
// scripted run follows: by the twentieth frame it has stepped twice, to the tile).

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_engine_sprite_scene
{
TEST(KitEngineSpriteScene, EngineSpritesDrawAsKitWidgetsKeepingTheirAspectAndFlipping)
{
    TemporaryFolder folder;
    const std::string data = DataFolderOf(folder);
    const ProgramRun built = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                        "/UI/kit-engine-sprite.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    const std::string path = folder.Path() + "/kit-engine-sprite.png";
    // The event script holds only refreshes: it puts the run on the virtual clock, so a slow player
    // shows the same flip-book frame as a fast one.
    const std::string events = WriteEventScript(folder, "refreshes.txt", "refresh 20\n");
    const ProgramRun run = RunPlayer(data, "-headless -frames 20 -startTime 1700000000 -events '" + events +
                                               "' -screenshot '" + path + "'");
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
    EXPECT_EQ(pixel(212, 384), (std::vector<int>{191, 228, 255})) << "the gem's inner fill";
    EXPECT_EQ(pixel(420, 400), (std::vector<int>{97, 165, 194})) << "the banner's inner fill";
    EXPECT_EQ(pixel(512, 300), clear) << "letterboxed: above the banner inside its square widget";
    EXPECT_EQ(pixel(812, 384), (std::vector<int>{143, 208, 96})) << "the flip-book on the tile";
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "kit-engine-sprite.png",
                              "kit-engine-sprite", GoldenRule::kFiltered));
}
}
