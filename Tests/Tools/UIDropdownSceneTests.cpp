// The dropdown sample in the player: the caption keeps the chosen option's stored text, and a
// caption image without a sprite is hidden when the dropdown wakes, on both device kinds.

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
TEST(UIDropdownScene, TheCaptionShowsAndASpritelessCaptionImageIsHiddenOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildUISample(folder, "dropdown-scene.json");
    // Rows top-down: the dropdown spans x 312-712 and rows 254-314; its swatch would cover
    // x 662-702 around row 284.
    const std::vector<ColourProbe> probes = {
        {"where the hidden swatch would be", 682, 284, {255, 255, 255}},
        {"outside the dropdown", 512, 340, {38, 51, 76}},
    };
    for (const DeviceKind& device : kDeviceKinds)
    {
        const std::string name = std::string("ui-dropdown-scene-") + device.suffix;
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
