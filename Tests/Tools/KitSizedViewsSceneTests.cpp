// Kit cameras and a button's faces in the player (Samples/UI/kit-sized-views.json). The main
// camera's orthographic sizer makes one world unit one pixel, so the 200-point square is 200 pixels
// wide; the inset camera's viewport follows two markers the main camera sees, 300 pixels a side in
// the top-left corner, and its size keeps the far gem at the same scale. A push button over an
// engine sprite shows its resting, hovered (selected by the keyboard), held and locked frames.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_sized_views
{
using ui_shots::ColourProbe;

constexpr int32_t kButtonSide = 128;
// The button's centre on the screen, rows top-down, and the locked button's to its right.
constexpr int32_t kButtonX = 412;
constexpr int32_t kLockedX = 612;
constexpr int32_t kButtonY = 584;

// The square of the frame around a button, copied into the strip at the given slot.
void CopyButton(const RGBA8Image& frame, int32_t centreX, RGBA8Image& strip, int32_t slot)
{
    const int32_t left = centreX - kButtonSide / 2;
    const int32_t top = kButtonY - kButtonSide / 2;
    for (int32_t row = 0; row < kButtonSide; ++row)
    {
        const uint8_t* from = &frame.pixels[(static_cast<size_t>(top + row) * frame.width + left) * 4];
        uint8_t* to = &strip.pixels[(static_cast<size_t>(row) * strip.width + slot * kButtonSide) * 4];
        std::memcpy(to, from, kButtonSide * 4);
    }
}

TEST(KitSizedViewsScene, TheCamerasSizeTheirViewsAndTheButtonShowsItsFourFrames)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-sized-views.json");
    const std::string rest = folder.Path() + "/rest.png";
    const std::string hovered = folder.Path() + "/hovered.png";
    const std::string held = folder.Path() + "/held.png";
    // The square starts selected; the down arrow selects the button below it, then a touch holds
    // it; the run's last frame comes once the touch has let go.
    const std::string events = WriteEventScript(
        folder, "faces.txt",
        "refresh 10\nscreenshot " + rest + "\nkey-down 274\nrefresh 2\nkey-up 274\nrefresh 4\nscreenshot " + hovered +
            "\ntouch-down 1 412 584\nrefresh 4\nscreenshot " + held + "\ntouch-up 1 412 584\nrefresh 4\n");
    const ui_shots::Shot taken =
        ui_shots::Shoot(folder, data, "kit-sized-views", "-frames 20 -startTime 1700000000 -events '" + events + "'",
                        ui_shots::kPlayerDevice);
    if (taken.noDevice)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ui_shots::ExpectCleanOutput(taken.run);
    EXPECT_NE(taken.run.output.find("KitKeysProbe: selected Button\n"), std::string::npos) << taken.run.output;
    const std::string paths[] = {rest, hovered, held};
    RGBA8Image frames[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ReadPNGImage(paths[i], frames[i])) << paths[i] << "\n" << taken.run.output;
    if (taken.frame.width != 1024 || taken.frame.height != 768)
        return;
    const std::vector<int> background = {38, 51, 76};
    const std::vector<int> inset = {115, 38, 51};
    ui_shots::ExpectColours(frames[0],
                            {// The square spans 412-611 and rows 134-333: at size 1 it would fill the screen.
                             {"the square's top-left pixel", 412, 134, {255, 217, 77}},
                             {"the square's bottom-right pixel", 611, 333, {255, 217, 77}},
                             {"left of the square", 411, 200, background},
                             {"below the square", 500, 334, background},
                             // The inset covers 12-311 and rows 14-313 with its own clear colour.
                             {"the inset's top-left pixel", 12, 14, inset},
                             {"the inset's bottom-right pixel", 311, 313, inset},
                             {"left of the inset", 11, 100, background},
                             {"right of the inset", 312, 100, background},
                             {"below the inset", 100, 314, background},
                             // Its size keeps one unit a pixel: the 100-point gem spans 112-211.
                             {"the far gem's top-left pixel", 112, 114, {77, 230, 102}},
                             {"the far gem's bottom-right pixel", 211, 213, {77, 230, 102}},
                             {"the inset left of the gem", 111, 160, inset}});
    // One strip of the four faces: resting, hovered, held, and the locked button.
    RGBA8Image strip;
    strip.width = 4 * kButtonSide;
    strip.height = kButtonSide;
    strip.pixels.assign(static_cast<size_t>(strip.width) * strip.height * 4, 0);
    CopyButton(frames[0], kButtonX, strip, 0);
    CopyButton(frames[1], kButtonX, strip, 1);
    CopyButton(frames[2], kButtonX, strip, 2);
    CopyButton(frames[0], kLockedX, strip, 3);
    ui_shots::ExpectColours(strip, {{"the resting face", 64, 40, {93, 147, 208}},
                                    {"the hovered face", 128 + 64, 40, {124, 196, 244}},
                                    {"the held face", 256 + 64, 40, {31, 63, 106}},
                                    {"the locked face", 384 + 20, 40, {140, 144, 150}}});
    // Let go, the button rests again.
    ui_shots::ExpectColours(taken.frame, {{"the released button", kButtonX, 560, {93, 147, 208}}});
    EXPECT_TRUE(MatchesGolden(frames[0], std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "kit-sized-views.png",
                              "kit-sized-views", GoldenRule::kFiltered));
    EXPECT_TRUE(MatchesGolden(strip, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "kit-button-faces.png",
                              "kit-button-faces", GoldenRule::kFiltered));
}
}
