// The input field sample in the player: fields show their text in their labels, a password field
// its mask, an empty field its placeholder, and a line longer than its field only what fits from
// its start, on both device kinds.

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
TEST(UIInputFieldScene, TextMaskPlaceholderAndACutLineDrawOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildUISample(folder, "input-field-scene.json");
    // Rows top-down: the fields span x 312-712 and rows 154-214, 254-314, 354-414 and 454-514;
    // their labels are left-aligned, so the right ends of the short texts' fields stay white.
    const std::vector<ColourProbe> probes = {
        {"the right end of the name field", 700, 160, {255, 255, 255}},
        {"the right end of the password field", 700, 260, {255, 255, 255}},
        {"the right end of the empty field", 700, 360, {255, 255, 255}},
        {"between the fields", 512, 234, {38, 51, 76}},
    };
    for (const DeviceKind& device : kDeviceKinds)
    {
        const std::string name = std::string("ui-input-field-scene-") + device.suffix;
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
