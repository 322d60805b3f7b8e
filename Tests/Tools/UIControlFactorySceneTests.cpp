// The control factory sample in the player: a script builds a button, a toggle, a slider, a
// scrollbar and an input field through the UI library's control factory at start, and the canvas
// draws them in their standard shapes, one below the other, on both device kinds.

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
TEST(UIControlFactoryScene, TheFactoryBuildsEachControlInItsStandardShapeOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildUISample(folder, "control-factory-scene.json");
    const std::vector<int> sprite = {240, 160, 48};
    const std::vector<int> backing = {216, 216, 216};
    // Rows top-down. The 200 x 300 backing spans x 412-612, rows 200-500; the controls, 160 wide
    // (x 432-592) but the toggle, stand 60 apart from its top: the button rows 200-230, the toggle
    // 260-280, the slider 320-340 with its handle at the left end (the value starts at the minimum),
    // the scrollbar 380-400, the input field 440-470.
    const std::vector<ColourProbe> probes = {
        {"the button", 460, 215, sprite},
        {"the backing beside the button", 422, 215, backing},
        {"the backing between the button and the toggle", 512, 245, backing},
        {"the slider's track", 520, 329, sprite},
        {"the slider's handle at the minimum", 441, 329, {255, 242, 192}},
        {"the backing between the slider and the scrollbar", 512, 360, backing},
        {"the scrollbar", 540, 390, sprite},
        {"the input field", 560, 455, sprite},
        {"the backing below the controls", 512, 490, backing},
        {"outside the backing", 300, 300, {38, 51, 76}},
    };
    for (const DeviceKind& device : kDeviceKinds)
    {
        const std::string name = std::string("ui-control-factory-scene-") + device.suffix;
        SCOPED_TRACE(name);
        const Shot drawn = Shoot(folder, data, name, "-frames 10", device);
        if (drawn.noDevice)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ExpectCleanOutput(drawn.run);
        ASSERT_EQ(drawn.frame.width, 1024);
        ExpectColours(drawn.frame, probes);
        EXPECT_TRUE(MatchesGolden(drawn.frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                  GoldenRule::kFiltered));
    }
}
}
