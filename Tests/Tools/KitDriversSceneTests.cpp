// The property drivers, the language drop-down and the overlay switch in the player
// (Samples/UI/kit-drivers.json). A 32 x 32 gem sprite is driven to 100 x 160 points (the driver's
// 99.5 x 160.5 rounded to even) and tinted orange; a second gem's position tween, switched off
// in the scene, is restarted when the gem is enabled and carries it 160 points down; a bar's width
// tween widens it from 40 to 400 points; the kit's popup list is filled with the
// localization table's languages and shows the current one; a pick in it selects that language,
// and the overlay's localized title follows; a press on the red switch turns the program-wide
// overlay flag off, and the overlay's canvas group hides.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_drivers_scene
{
std::string Tap(int x, int y)
{
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return "refresh 10\ntouch-down 1 " + at + "\nrefresh 2\ntouch-up 1 " + at + "\n";
}

// The gem is centred at (192, 324) of the screen; the drop-down is 240 x 60 points at
// x 392-632, y 294-354, its list's second entry about 90 points below its middle; the overlay's
// band covers x 40-640, y 608-728 and the switch x 824-984 of the same rows.
TEST(KitDriversScene, DriversSizeAndTintTheGemAndTheLanguagePickAndSwitchReachTheOverlay)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-drivers.json");
    const std::string picked = Tap(512, 324) + Tap(460, 413);
    const struct
    {
        const char* name;
        std::string events;
        bool overlayShown;
    } shots[] = {
        {"kit-drivers-rest", "refresh 10\n", true},
        {"kit-drivers-picked", picked + "refresh 10\n", true},
        {"kit-drivers-hidden", picked + Tap(904, 668) + "refresh 10\n", false},
    };
    for (const auto& shot : shots)
    {
        SCOPED_TRACE(shot.name);
        const std::string events = WriteEventScript(folder, std::string(shot.name) + ".txt", shot.events);
        const ui_shots::Shot taken =
            ui_shots::Shoot(folder, data, shot.name, "-frames 90 -startTime 1700000000 -events '" + events + "'",
                            ui_shots::kPlayerDevice);
        if (taken.noDevice)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ui_shots::ExpectCleanOutput(taken.run);
        EXPECT_EQ(taken.run.output.find("OverlaySwitch: overlays hidden") != std::string::npos, !shot.overlayShown)
            << taken.run.output;
        if (taken.frame.width != 1024 || taken.frame.height != 768)
            continue;
        const RGBA8Image& frame = taken.frame;
        auto pixel = [&](int32_t x, int32_t y) { return ui_shots::ColourAt(frame, x, y); };
        const std::vector<int> clear{38, 51, 76};
        EXPECT_EQ(pixel(192, 324), (std::vector<int>{191, 125, 25})) << "the gem's face, tinted";
        EXPECT_NE(pixel(146, 324), clear) << "the gem's left point, 100 points wide";
        EXPECT_EQ(pixel(138, 324), clear) << "left of the gem";
        EXPECT_NE(pixel(192, 260), clear) << "the gem's upper point, 160 points high";
        EXPECT_EQ(pixel(192, 238), clear) << "above the gem";
        EXPECT_EQ(pixel(832, 484), (std::vector<int>{191, 228, 255})) << "the tweened gem, at its tween's end";
        EXPECT_EQ(pixel(832, 324), clear) << "where the gem stood before its tween was restarted";
        EXPECT_NE(pixel(330, 104), clear) << "the bar's left end, tweened from 40 to 400 points wide";
        EXPECT_NE(pixel(694, 104), clear) << "the bar's right end";
        EXPECT_EQ(pixel(300, 104), clear) << "left of the widened bar";
        EXPECT_EQ(pixel(724, 104), clear) << "right of the widened bar";
        EXPECT_EQ(pixel(340, 690) != clear, shot.overlayShown) << "the overlay's band";
        EXPECT_EQ(pixel(904, 668), (std::vector<int>{229, 76, 76})) << "the switch, not in the overlay";
        EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + shot.name + ".png", shot.name,
                                  GoldenRule::kFiltered));
    }
}
}
