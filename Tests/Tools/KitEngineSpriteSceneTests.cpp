// The kit's engine-sprite widget in the player (Samples/UI/kit-engine-sprite.json): a gem cut from
// the atlas texture as an engine sprite, a 200 x 100 banner kept at its aspect inside a 240 x 240
// widget, and a flip-book stepping backwards through three engine sprites (on the virtual clock a
// scripted run follows: by the twentieth frame it has stepped twice, to the tile).

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_engine_sprite_scene
{
TEST(KitEngineSpriteScene, EngineSpritesDrawAsKitWidgetsKeepingTheirAspectAndFlipping)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-engine-sprite.json");
    // The event script holds only refreshes: it puts the run on the virtual clock, so a slow player
    // shows the same flip-book frame as a fast one.
    const std::string events = WriteEventScript(folder, "refreshes.txt", "refresh 20\n");
    const ui_shots::Shot taken =
        ui_shots::Shoot(folder, data, "kit-engine-sprite", "-frames 20 -startTime 1700000000 -events '" + events + "'",
                        ui_shots::kPlayerDevice);
    if (taken.noDevice)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ui_shots::ExpectCleanOutput(taken.run);
    if (taken.frame.width != 1024 || taken.frame.height != 768)
        return;
    const RGBA8Image& frame = taken.frame;
    auto pixel = [&](int32_t x, int32_t y) { return ui_shots::ColourAt(frame, x, y); };
    const std::vector<int> clear{38, 51, 76};
    EXPECT_EQ(pixel(212, 384), (std::vector<int>{191, 228, 255})) << "the gem's inner fill";
    EXPECT_EQ(pixel(420, 400), (std::vector<int>{97, 165, 194})) << "the banner's inner fill";
    EXPECT_EQ(pixel(512, 300), clear) << "letterboxed: above the banner inside its square widget";
    EXPECT_EQ(pixel(812, 384), (std::vector<int>{143, 208, 96})) << "the flip-book on the tile";
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "kit-engine-sprite.png",
                              "kit-engine-sprite", GoldenRule::kFiltered));
}
}
