// The input field's caret and selection in the player: a multi-line field given the focus and a
// selection over three lines draws one highlight per line under its text; a tap on a single-line
// field takes the focus from it and shows the caret after the field's last character, beside a
// masked password field, on both device kinds.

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
TEST(UIInputFieldCaretScene, AThreeLineSelectionThenATapThatMovesTheCaretToAnotherField)
{
    TemporaryFolder folder;
    const std::string data = BuildUISample(folder, "input-field-caret-scene.json");
    // Rows top-down: the notes field spans x 312-712 and rows 129-299, its lines about 33 high from
    // row 134; the name field spans rows 334-394. A focused field is tinted 245 grey; the highlight
    // (168, 206, 255) at alpha 192 over it gives (187, 216, 253).
    const struct
    {
        const char* name;
        std::string events;
        std::vector<ColourProbe> probes;
    } shots[] = {
        {"ui-input-field-selection",
         "refresh 20\n",
         {{"the first line's highlight", 430, 138, {187, 216, 253}},
          {"the second line's highlight", 340, 197, {187, 216, 253}},
          {"right of the first line's highlight", 600, 160, {245, 245, 245}},
          {"below the selection", 330, 262, {245, 245, 245}}}},
        {"ui-input-field-caret",
         "refresh 10\ntouch-down 1 512 364\nrefresh 2\ntouch-up 1 512 364\nrefresh 10\n",
         {{"the caret after the name", 538, 365, {50, 50, 50}},
          {"right of the caret", 541, 365, {245, 245, 245}},
          {"the notes field, no longer focused", 600, 280, {255, 255, 255}}}},
    };
    for (const DeviceKind& device : kDeviceKinds)
    {
        for (const auto& shot : shots)
        {
            const std::string name = std::string(shot.name) + "-" + device.suffix;
            SCOPED_TRACE(name);
            const std::string events = WriteEventScript(folder, "events.txt", shot.events);
            const Shot drawn = Shoot(folder, data, name, "-frames 22 -events '" + events + "'", device);
            if (drawn.noDevice)
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(drawn.frame.width, 1024);
            EXPECT_EQ(drawn.run.output.find("rror"), std::string::npos) << drawn.run.output;
            EXPECT_NE(drawn.run.output.find("InputSelectionProbe: selected 3-30"), std::string::npos)
                << drawn.run.output;
            ExpectColours(drawn.frame, shot.probes);
            EXPECT_TRUE(MatchesGolden(drawn.frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}
}
