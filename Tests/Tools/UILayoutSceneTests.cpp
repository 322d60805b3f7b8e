// The layout sample in the player: a vertical group stacks three images at the sizes their layout
// elements ask for, with its spacing and upper-centre anchor, leaves out an excluded image (which
// keeps its own place) and an inactive one; a grid fills its cells from the lower right corner;
// a row sized by a content size fitter wraps its two children; an aspect ratio fitter keeps a
// square inside its frame; on both device kinds.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;
using namespace kestrum::test::ui_shots;

namespace
{
TEST(UILayoutScene, AVerticalGroupStacksItsChildrenAtTheirIdealSizesOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildUISample(folder, "layout-scene.json");
    const std::vector<int> column = {77, 77, 77};
    const std::vector<int> clear = {38, 51, 76};
    // The 300 x 400 column spans x 362-662 and y 184-584 (rows top-down). Top: 200 x 60 from the
    // top; 10 below it Middle, 260 x 100; 10 below that Bottom, 140 x 60, each centred across.
    const struct
    {
        const char* where;
        int32_t x, y;
        std::vector<int> colour;
    } probes[] = {
        {"Top", 512, 214, {204, 51, 51}},
        {"beside Top", 400, 214, column},
        {"Top's right edge", 611, 214, {204, 51, 51}},
        {"the spacing under Top", 512, 249, column},
        {"Middle", 390, 300, {51, 179, 77}},
        {"Bottom", 512, 394, {51, 102, 230}},
        {"beside Bottom", 435, 394, column},
        {"below Bottom, where the inactive one would follow", 512, 460, column},
        {"the excluded one at its own place", 512, 544, {230, 204, 51}},
        {"outside the column", 350, 300, clear},
        // The grid spans x 47-277, rows 164-304: three 60-point columns 10 apart, two rows 20
        // apart; the first cell sits at the lower right, the rest fill leftwards, then upwards.
        {"the first cell, lower right", 217, 274, {204, 51, 51}},
        {"the second cell", 147, 274, {51, 179, 77}},
        {"the third cell, lower left", 77, 274, {51, 102, 230}},
        {"the fourth cell, upper right", 217, 194, {230, 204, 51}},
        {"the fifth cell", 147, 194, {179, 77, 204}},
        {"the empty upper left cell", 77, 194, column},
        {"the gap between the rows", 147, 234, column},
        {"the grid beside its block of cells", 262, 274, column},
        // The fitted row grows from 10 x 10 to 150 x 50 about its centre (842, 234): the wide
        // child x 767-847, 10 apart the narrow one x 857-917.
        {"the wide child", 807, 234, {204, 51, 51}},
        {"the spacing between the children", 852, 234, column},
        {"the narrow child", 887, 234, {51, 102, 230}},
        {"right of the fitted row", 930, 234, clear},
        {"below the fitted row", 842, 270, clear},
        // The 200 x 100 frame spans x 742-942, rows 484-584; the fitted square x 792-892.
        {"the square", 842, 534, {51, 179, 77}},
        {"the square's left edge", 800, 534, {51, 179, 77}},
        {"the frame beside the square", 780, 534, column},
        {"outside the frame", 730, 534, clear},
    };
    for (const DeviceKind& device : kDeviceKinds)
    {
        const std::string name = std::string("ui-layout-scene-") + device.suffix;
        SCOPED_TRACE(name);
        const Shot drawn = Shoot(folder, data, name, "-frames 10", device);
        if (drawn.noDevice)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(drawn.frame.width, 1024);
        for (const auto& probe : probes)
        {
            const std::vector<int> shown = ColourAt(drawn.frame, probe.x, probe.y);
            ASSERT_EQ(shown.size(), 3u);
            for (size_t channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(shown[channel], probe.colour[channel], 1) << probe.where << ", channel " << channel;
        }
        EXPECT_TRUE(MatchesGolden(drawn.frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                  GoldenRule::kFiltered));
    }
}
}
