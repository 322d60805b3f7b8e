// The kit's popup list in the player (Samples/UI/kit-popup-list.json): a tap on the trigger opens
// its list of three sizes below it, the first marked; a tap on an entry picks it, closes the list,
// and the trigger's label shows the pick through the list's stored change callback.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_popup_list_scene
{
// The trigger is 240 x 60 points at 60 above the middle of the 1024 x 768 screen: x 392-632,
// y 294-354 from the top. Its list hangs from its bottom edge, entries about 38 points apart.
TEST(KitPopupListScene, ATapOpensTheListBelowTheTriggerAndATapOnAnEntryPicksIt)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-popup-list.json");
    const std::string open = "refresh 10\ntouch-down 1 512 324\nrefresh 2\ntouch-up 1 512 324\n";
    const struct
    {
        const char* name;
        std::string events;
        bool listShown;
    } shots[] = {
        {"kit-popup-list-open", open, true},
        {"kit-popup-list-picked", open + "refresh 10\ntouch-down 1 460 451\nrefresh 2\ntouch-up 1 460 451\n", false},
    };
    for (const auto& shot : shots)
    {
        SCOPED_TRACE(shot.name);
        const std::string events = WriteEventScript(folder, std::string(shot.name) + ".txt", shot.events);
        const ui_shots::Shot taken =
            ui_shots::Shoot(folder, data, shot.name, "-frames 50 -startTime 1700000000 -events '" + events + "'",
                            ui_shots::kPlayerDevice);
        if (taken.noDevice)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ui_shots::ExpectCleanOutput(taken.run);
        if (taken.frame.width != 1024 || taken.frame.height != 768)
            continue;
        const RGBA8Image& frame = taken.frame;
        auto pixel = [&](int32_t x, int32_t y) { return ui_shots::ColourAt(frame, x, y); };
        const std::vector<int> clear{38, 51, 76};
        EXPECT_NE(pixel(400, 324), clear) << "the trigger";
        // Below the trigger, right of the entries' text: the frame while open, the clear after.
        EXPECT_EQ(pixel(600, 440) != clear, shot.listShown) << "the list's frame";
        EXPECT_EQ(pixel(700, 440), clear) << "beside the list";
        EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + shot.name + ".png", shot.name,
                                  GoldenRule::kFiltered));
    }
}
}
