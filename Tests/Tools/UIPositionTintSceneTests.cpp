// The position tint sample in the player: a UI shader that colours by the second texture
// coordinate shows a gradient across the image whose position effect writes its local position
// there, and one flat grey across the image without the effect.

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
TEST(UIPositionTintScene, TheShaderSeesTheLocalPositionOnlyWhereTheEffectWritesIt)
{
    TemporaryFolder folder;
    const std::string data = BuildUISample(folder, "position-tint-scene.json");
    // Both images span x 312-712; the upper one rows 134-334, the lower one rows 434-634. A pixel
    // 180 units left of the centre reads x -179.5: red 0.05, blue 0.95; at the centre row green 0.5,
    // 90 rows above it 0.72.
    const std::vector<int> flat = {128, 128, 128};
    const std::vector<ColourProbe> probes = {
        {"the tinted image's left end", 332, 234, {13, 128, 242}},
        {"the tinted image's right end", 692, 234, {242, 128, 13}},
        {"the tinted image's top", 512, 144, {128, 185, 127}},
        {"the untinted image's left end", 332, 534, flat},
        {"the untinted image's right end", 692, 534, flat},
    };
    const DeviceKind& device = kDeviceKinds[0];
    const std::string name = std::string("ui-position-tint-scene-") + device.suffix;
    const Shot drawn = Shoot(folder, data, name, "-frames 3", device);
    if (drawn.noDevice)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ExpectColours(drawn.frame, probes);
    EXPECT_TRUE(MatchesGolden(drawn.frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                              GoldenRule::kFiltered));
}
}
