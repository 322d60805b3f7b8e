// The dropdown's list in the player: a tap on the dropdown opens the list below it over the
// canvas, one item per option with the chosen one checked, and a tap on another item closes the
// list and shows that option in the caption, on both device kinds.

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
TEST(UIDropdownListScene, ATapOpensTheListAndATapOnAnItemChoosesItAndClosesIt)
{
    TemporaryFolder folder;
    const std::string data = BuildUISample(folder, "dropdown-list-scene.json");
    // Rows top-down: the dropdown spans x 312-712 and rows 204-264; the list hangs 4 below it,
    // three items of 48 after a margin of 4, the last one around row 392.
    const std::string open = "refresh 10\ntouch-down 1 512 234\nrefresh 5\ntouch-up 1 512 234\nrefresh 15\n";
    const std::string choose = open + "touch-down 1 512 392\nrefresh 5\ntouch-up 1 512 392\nrefresh 15\n";
    const struct
    {
        const char* name;
        std::string events;
        std::vector<ColourProbe> probes;
    } shots[] = {
        {"ui-dropdown-list-open",
         open,
         {{"the last item's background", 600, 392, {247, 247, 247}}, {"below the list", 512, 440, {38, 51, 76}}}},
        {"ui-dropdown-list-chosen", choose, {{"where the list was", 600, 392, {38, 51, 76}}}},
    };
    for (const DeviceKind& device : kDeviceKinds)
    {
        for (const auto& shot : shots)
        {
            const std::string name = std::string(shot.name) + "-" + device.suffix;
            SCOPED_TRACE(name);
            const std::string events = WriteEventScript(folder, "events.txt", shot.events + "refresh 20\n");
            const Shot drawn = Shoot(folder, data, name, "-frames 50 -events '" + events + "'", device);
            if (drawn.noDevice)
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(drawn.frame.width, 1024);
            EXPECT_EQ(drawn.run.output.find("rror"), std::string::npos) << drawn.run.output;
            ExpectColours(drawn.frame, shot.probes);
            EXPECT_TRUE(MatchesGolden(drawn.frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}
}
