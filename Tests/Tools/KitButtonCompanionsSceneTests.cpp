// The kit's button companions in the player (Samples/UI/kit-button-companions.json): taps on a
// switch and a bell hide a lamp, slide a gem with the switch's tween player and start a colour
// tween by message; a held press pad swaps its picture and moves, turns and grows three faces,
// which all come back to rest when it is let go.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_button_companions_scene
{
struct CompanionsShot
{
    const char* name;
    std::string script;
    bool held;
};

TEST(KitButtonCompanionsScene, APressMovesTurnsAndGrowsTheFacesAndTapsSwitchAndSignal)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-button-companions.json");
    // Screen centres: the switch (212, 484), the bell (612, 484), the press pad (812, 234).
    const std::string taps = "refresh 10\ntouch-down 1 212 484\nrefresh 2\ntouch-up 1 212 484\nrefresh 2\n"
                             "touch-down 1 612 484\nrefresh 2\ntouch-up 1 612 484\nrefresh 2\n"
                             "touch-down 1 812 234\nrefresh 30\n";
    const CompanionsShot shots[] = {
        {"kit-button-companions-held", taps, true},
        {"kit-button-companions-released", taps + "touch-up 1 812 234\nrefresh 30\n", false},
    };
    for (const CompanionsShot& shot : shots)
    {
        SCOPED_TRACE(shot.name);
        const std::string events = WriteEventScript(folder, std::string(shot.name) + ".txt", shot.script);
        const ui_shots::Shot taken =
            ui_shots::Shoot(folder, data, shot.name, "-frames 90 -startTime 1700000000 -events '" + events + "'",
                            ui_shots::kPlayerDevice);
        if (taken.noDevice)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ui_shots::ExpectCleanOutput(taken.run);
        if (taken.frame.width != 1024 || taken.frame.height != 768)
            continue;
        const RGBA8Image& frame = taken.frame;
        auto pixel = [&](int32_t x, int32_t y) { return ui_shots::ColourAt(frame, x, y); };
        const std::vector<int> clear{38, 51, 76};
        // The faces rest on squares 120 wide around (212, 234), (412, 234) and (612, 234).
        EXPECT_EQ(pixel(212, 190) == clear, shot.held) << "the offset face's top strip, left 40 down while held";
        EXPECT_EQ(pixel(212, 320) != clear, shot.held) << "below the offset face's rest, its foot while held";
        EXPECT_EQ(pixel(357, 179) == clear, shot.held) << "the turned face's corner";
        EXPECT_EQ(pixel(412, 160) != clear, shot.held) << "above the turn face's rest, its point while turned";
        EXPECT_EQ(pixel(530, 234) != clear, shot.held) << "beside the grow face, covered at 150 %";
        EXPECT_EQ(pixel(760, 182) == clear, shot.held) << "the pad's corner, empty while it shows the gem";
        EXPECT_EQ(pixel(412, 484), clear) << "the lamp the switch turned off";
        EXPECT_EQ(pixel(212, 624), clear) << "where the gem the switch slides started";
        EXPECT_NE(pixel(412, 624), clear) << "the gem slid to the right by the switch's tap";
        const std::vector<int> signal = pixel(812, 484);
        EXPECT_GT(signal[0], 150) << "the bell's light tweened to red";
        EXPECT_LT(signal[1], 100);
        EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + shot.name + ".png", shot.name,
                                  GoldenRule::kFiltered));
    }
}
}
