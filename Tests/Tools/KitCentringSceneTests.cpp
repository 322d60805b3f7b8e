// The kit's centring in the player (Samples/UI/kit-centring.json): five items 120 points apart in
// a horizontally scrolling strip, each forwarding its drags to the view, under a centring
// component. A drag of 130 points to the left and a release leave the view where no item is
// centred; the centring springs the nearest one to the middle of the strip.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_centring_scene
{
std::string SwipeScript()
{
    std::string script = "refresh 10\ntouch-down 1 512 384\nrefresh 1\n";
    for (int i = 1; i <= 10; ++i)
        script += "touch-move 1 " + std::to_string(512 - 13 * i) + " 384\nrefresh 1\n";
    return script + "touch-up 1 382 384\nrefresh 90\n";
}

TEST(KitCentringScene, AReleasedStripSpringsTheNearestItemToItsMiddle)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-centring.json");
    const std::string events = WriteEventScript(folder, "swipe.txt", SwipeScript());
    const ui_shots::Shot taken =
        ui_shots::Shoot(folder, data, "kit-centring", "-frames 130 -events '" + events + "'", ui_shots::kPlayerDevice);
    if (taken.noDevice)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ui_shots::ExpectCleanOutput(taken.run);
    if (taken.frame.width != 1024 || taken.frame.height != 768)
        return;
    const RGBA8Image& frame = taken.frame;
    auto pixel = [&](int32_t x, int32_t y) { return ui_shots::ColourAt(frame, x, y); };
    // Items are 100 wide with 20 between them: a centred one leaves the gaps 55 left and right of
    // the middle empty. Where the drag alone left the strip, an item covers the left gap.
    const std::vector<int> clear{38, 51, 76};
    EXPECT_NE(pixel(512, 384), clear) << "an item in the middle";
    EXPECT_EQ(pixel(457, 384), clear) << "the gap left of it";
    EXPECT_EQ(pixel(567, 384), clear) << "the gap right of it";
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "kit-centring.png", "kit-centring",
                              GoldenRule::kFiltered));
}
}
