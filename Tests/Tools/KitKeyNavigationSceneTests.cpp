// The kit's key navigation in the player (Samples/UI/kit-key-navigation.json): injected arrow keys
// move the selection along a row of buttons by the nearest-on-screen search, down from the last
// one only along its legacy link, return clicks the selection, and a key binding clicks its own
// object. The selected button is drawn at 140 %.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_key_navigation_scene
{
std::string PressKey(int code)
{
    return "key-down " + std::to_string(code) + "\nrefresh 2\nkey-up " + std::to_string(code) + "\nrefresh 10\n";
}

struct NavigationShot
{
    const char* name;
    std::string script;
    std::vector<std::string> selections;
    bool linkedAndClicked;
};

TEST(KitKeyNavigationScene, ArrowsMoveTheSelectionReturnClicksItAndABoundKeyClicksItsButton)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-key-navigation.json");
    const std::string across = "refresh 10\n" + PressKey(275) + PressKey(275);
    const NavigationShot shots[] = {
        {"kit-key-navigation-across", across, {"First", "Second", "Third"}, false},
        // Down from the row's end reaches the button below its far end only through the link.
        {"kit-key-navigation-linked",
         across + PressKey(274) + PressKey(13) + PressKey(98) + "refresh 20\n",
         {"First", "Second", "Third", "Fourth"},
         true},
    };
    for (const NavigationShot& shot : shots)
    {
        SCOPED_TRACE(shot.name);
        const std::string events = WriteEventScript(folder, std::string(shot.name) + ".txt", shot.script);
        const ui_shots::Shot taken =
            ui_shots::Shoot(folder, data, shot.name, "-frames 120 -startTime 1700000000 -events '" + events + "'",
                            ui_shots::kPlayerDevice);
        if (taken.noDevice)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        const ProgramRun& run = taken.run;
        ui_shots::ExpectCleanOutput(run);
        // The selections in the order they came, each once.
        std::vector<std::string> selections;
        const std::string marker = "KitKeysProbe: selected ";
        for (size_t at = run.output.find(marker); at != std::string::npos; at = run.output.find(marker, at + 1))
        {
            const size_t start = at + marker.size();
            selections.push_back(run.output.substr(start, run.output.find('\n', start) - start));
        }
        EXPECT_EQ(selections, shot.selections) << run.output;

        if (taken.frame.width != 1024 || taken.frame.height != 768)
            continue;
        const RGBA8Image& frame = taken.frame;
        auto pixel = [&](int32_t x, int32_t y) { return ui_shots::ColourAt(frame, x, y); };
        const std::vector<int> clear{38, 51, 76};
        // Buttons 120 wide rest around (262, 284), (762, 284) and (262, 534); 140 % reaches 84 out.
        EXPECT_EQ(pixel(190, 284), clear) << "the first button, no longer selected, back at rest";
        EXPECT_EQ(pixel(690, 284) != clear, !shot.linkedAndClicked) << "the third button grown while selected";
        EXPECT_EQ(pixel(190, 534) != clear, shot.linkedAndClicked) << "the fourth button grown while selected";
        EXPECT_EQ(pixel(512, 534) == clear, shot.linkedAndClicked) << "the lamp the fourth button's click turns off";
        const std::vector<int> bell = pixel(762, 534);
        EXPECT_EQ(bell[0] > 150 && bell[1] < 100, shot.linkedAndClicked) << "the bell's light, red once its key went";
        EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + shot.name + ".png", shot.name,
                                  GoldenRule::kFiltered));
    }
}
}
