// The controls sample in the player: a scroll rect clipped to its view shows the top of its
// content with its scrollbar's handle over the upper half, a toggle that is on shows its check
// mark and one that is off does not, a slider fills to its value with its handle there, a raw
// image draws the right half of a texture, and texts carry a shadow and an outline, on both
// device kinds; the two toggles share a group that lets one of them be on at a time.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;
using namespace kestrum::test::ui_shots;

namespace
{
TEST(UIControlsScene, ScrollRectTogglesSliderRawImageAndTextEffectsDrawOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildUISample(folder, "controls-scene.json");
    const std::vector<int> clear = {38, 51, 76};
    // Rows top-down. The view spans x 92-332, rows 234-534; the content's first row x 112-312,
    // rows 239-329, its third rows 439-529, the fourth starts below the view. The scrollbar spans
    // x 337-357; its handle covers rows 234-384. The toggles' check marks centre on (512, 184) and
    // (582, 184). The slider spans x 562-862, rows 274-294, filled to x 652.
    const std::vector<ColourProbe> probes = {
        {"the first row", 212, 280, {204, 51, 51}},
        {"the third row", 212, 480, {51, 102, 230}},
        {"the view below the third row", 212, 532, {64, 64, 64}},
        {"below the view, where the fourth row is clipped", 212, 560, clear},
        {"the scrollbar's handle", 347, 300, {217, 217, 217}},
        {"the scrollbar's track below the handle", 347, 500, {26, 26, 26}},
        {"the check mark that is on", 512, 184, {51, 179, 77}},
        {"the toggle that is off", 582, 184, {230, 230, 230}},
        {"the slider's fill", 600, 284, {230, 153, 51}},
        {"the slider beyond its value", 800, 284, {26, 26, 26}},
    };
    for (const DeviceKind& device : kDeviceKinds)
    {
        const std::string name = std::string("ui-controls-scene-") + device.suffix;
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

// The toggles' check marks centre on (512, 184) and (582, 184); a tap lands on one of them through
// the standalone input module and the canvas's graphic raycaster. A tap also selects the toggle, so
// the right arrow (key 275) then moves the selection to its neighbour and return (13) submits it.
std::string Tap(int x)
{
    return "touch-down 1 " + std::to_string(x) + " 184\nrefresh 5\ntouch-up 1 " + std::to_string(x) + " 184\n";
}

std::string Press(int key)
{
    return "key-down " + std::to_string(key) + "\nrefresh 2\nkey-up " + std::to_string(key) + "\nrefresh 5\n";
}

TEST(UIControlsScene, ATapOrASubmitOnAToggleOfTheGroupSwitchesTheOtherOneOffAndTheOnOneStaysOn)
{
    const std::vector<int> checkmark = {51, 179, 77};
    const std::vector<int> toggle = {230, 230, 230};
    const struct
    {
        const char* name;
        std::string input;
        std::vector<int> first, second;
    } rows[] = {
        {"a tap on the toggle that is off turns it on and the other off", Tap(582), toggle, checkmark},
        {"a tap on the toggle that is on keeps it on, the group allows none off", Tap(512), checkmark, toggle},
        {"the right arrow moves the selection from the first to the second, return turns it on",
         Tap(512) + Press(275) + Press(13), toggle, checkmark},
        {"return on the first, still selected, keeps it on", Tap(512) + Press(13), checkmark, toggle},
    };
    TemporaryFolder folder;
    const std::string data = BuildUISample(folder, "controls-scene.json");
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string events = WriteEventScript(folder, "input.txt", "refresh 10\n" + row.input + "refresh 10\n");
        const Shot drawn =
            Shoot(folder, data, "ui-controls-toggle-input", "-frames 45 -events '" + events + "'", kDeviceKinds[0]);
        if (drawn.noDevice)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ExpectCleanOutput(drawn.run);
        ExpectColours(drawn.frame,
                      {{"the first toggle", 512, 184, row.first}, {"the second toggle", 582, 184, row.second}});
    }
}
}
