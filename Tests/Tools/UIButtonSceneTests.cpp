// The UI sample scene in the player: scripted touches pass the standalone input module and the
// canvas's graphic raycaster to the button, whose stored listener logs each click, and the overlay
// canvas draws its images, the button's pressed and released looks, and a second button whose
// interaction is off in its disabled tint, on both device kinds.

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
// The button is 240 x 120 points at the centre of the 1024 x 768 screen; the locked one, of the
// same size, 230 points below it.
constexpr const char* kClickLine = "TapCounter Tap Counter: tap ";

TEST(UIButtonScene, ATapOnTheButtonCallsItsListenerOnceAtTheReleaseAndOneBesideItOrOnTheLockedOneNone)
{
    const struct
    {
        const char* name;
        const char* touches;
        size_t clicks;
    } rows[] = {
        {"a tap at the centre", "touch-down 1 512 384\nrefresh 10\ntouch-up 1 512 384\n", 1},
        {"a tap 20 points below", "touch-down 1 512 464\nrefresh 10\ntouch-up 1 512 464\n", 0},
        {"a tap 20 points right of it", "touch-down 1 652 384\nrefresh 10\ntouch-up 1 652 384\n", 0},
        {"pressed and never released", "touch-down 1 512 384\nrefresh 10\n", 0},
        {"pressed on it, released 20 points below", "touch-down 1 512 384\nrefresh 10\ntouch-up 1 512 464\n", 0},
        {"a tap on the locked button", "touch-down 1 512 614\nrefresh 10\ntouch-up 1 512 614\n", 0},
    };
    TemporaryFolder folder;
    const std::string data = BuildUISample(folder, "button-scene.json");
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string events = WriteEventScript(
            folder, "events.txt", std::string("refresh 10\n") + row.touches + "refresh 10\nterminate\n");
        const ProgramRun run = RunPlayer(data, "-headless -events '" + events + "'");
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kClickLine), row.clicks) << run.output;
        if (row.clicks == 1)
        {
            EXPECT_NE(run.output.find(std::string(kClickLine) + "1\n"), std::string::npos) << run.output;
        }
        EXPECT_EQ(run.output.find("ERROR: LeakSanitizer"), std::string::npos) << run.output;
    }
}

TEST(UIButtonScene, TheCanvasDrawsTheButtonsLooksOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildUISample(folder, "button-scene.json");
    // Touched at frame 7; the 0.1 s fade to the pressed colour is over three 30 Hz frames later,
    // on the script's clock.
    const std::string press = WriteEventScript(folder, "press.txt", "refresh 10\ntouch-down 1 512 384\nrefresh 40\n");
    // Released ten refreshes after the press: the click is logged, and the press selected the
    // button, which stays highlighted while it holds the selection.
    const std::string release = WriteEventScript(
        folder, "release.txt", "refresh 10\ntouch-down 1 512 384\nrefresh 10\ntouch-up 1 512 384\nrefresh 40\n");
    const struct
    {
        const char* name;
        std::string arguments;
        int buttonGrey;
        size_t clicks;
    } frames[] = {{"ui-button-scene", "-frames 5", 255, 0},
                  {"ui-button-pressed", "-frames 15 -events '" + press + "'", 200, 0},
                  {"ui-button-released", "-frames 30 -events '" + release + "'", 245, 1}};
    for (const DeviceKind& device : kDeviceKinds)
    {
        for (const auto& shot : frames)
        {
            const std::string name = std::string(shot.name) + "-" + device.suffix;
            SCOPED_TRACE(name);
            const Shot drawn = Shoot(folder, data, name, shot.arguments, device);
            if (drawn.noDevice)
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(drawn.frame.width, 1024);
            EXPECT_EQ(CountOccurrences(drawn.run.output, kClickLine), shot.clicks) << drawn.run.output;
            // Rows top-down: the button's centre and a corner of it, the camera's clear between the
            // buttons, the locked button's centre and corner: its disabled tint (200, 200, 200,
            // 128) over the clear.
            const std::vector<int> grey(3, shot.buttonGrey);
            EXPECT_EQ(ColourAt(drawn.frame, 512, 384), grey);
            EXPECT_EQ(ColourAt(drawn.frame, 394, 326), grey);
            EXPECT_EQ(ColourAt(drawn.frame, 512, 500), (std::vector<int>{38, 51, 76}));
            for (const auto& [x, y] : {std::pair{512, 614}, std::pair{394, 556}})
            {
                const std::vector<int> locked = ColourAt(drawn.frame, x, y);
                const std::vector<int> expected = {119, 125, 138};
                for (size_t channel = 0; channel < 3; ++channel)
                    EXPECT_NEAR(locked[channel], expected[channel], 1) << channel;
            }
            EXPECT_TRUE(MatchesGolden(drawn.frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}
}
