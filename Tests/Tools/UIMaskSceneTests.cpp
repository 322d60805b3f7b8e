// The masking sample in the player: two nested stencil masks cut a bar to the overlap of both
// shapes, a mask that draws only its stencil shape shows nothing itself but still cuts what lies
// below it, and a rectangle clip mask cuts an image and a line of text at its edges, on both
// device kinds.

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
TEST(UIMaskScene, StencilAndRectangleMasksCutWhatLiesBelowThemOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildUISample(folder, "mask-scene.json");
    const std::vector<int> outer = {77, 77, 204};
    const std::vector<int> inner = {230, 153, 51};
    const std::vector<int> bar = {204, 51, 51};
    const std::vector<int> yellow = {230, 230, 51};
    const std::vector<int> green = {51, 179, 77};
    const std::vector<int> clear = {38, 51, 76};
    // Rows top-down. The outer mask spans x 112-512, rows 234-534; the inner one x 362-562, rows
    // 234-434, so it shows up to x 512; the bar spans x 312-612, rows 304-364. The shape-only mask
    // spans x 142-262, rows 424-504, over a yellow bar x 172-232, rows 364-564. The clip spans
    // x 612-912, rows 284-484, over a green bar x 562-962, rows 334-434.
    const std::vector<ColourProbe> probes = {
        {"the outer mask alone", 200, 300, outer},
        {"the inner mask inside the outer one", 450, 260, inner},
        {"the bar inside both masks", 450, 334, bar},
        {"the bar left of the inner mask", 340, 334, outer},
        {"the inner mask right of the outer one", 540, 260, clear},
        {"the bar right of the outer one", 540, 334, clear},
        {"the yellow bar inside the stencil shape", 202, 464, yellow},
        {"the yellow bar below the stencil shape", 202, 520, outer},
        {"the stencil shape beside the yellow bar", 150, 464, outer},
        {"the green bar left of the clip", 590, 384, clear},
        {"the green bar inside the clip", 700, 384, green},
        {"the green bar right of the clip", 935, 384, clear},
    };
    for (const DeviceKind& device : kDeviceKinds)
    {
        const std::string name = std::string("ui-mask-scene-") + device.suffix;
        SCOPED_TRACE(name);
        const Shot drawn = Shoot(folder, data, name, "-frames 10", device);
        if (drawn.noDevice)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(drawn.frame.width, 1024);
        ExpectColours(drawn.frame, probes);
        EXPECT_TRUE(MatchesGolden(drawn.frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                  GoldenRule::kFiltered));
    }
}
}
