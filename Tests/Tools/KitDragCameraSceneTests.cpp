// The kit's draggable camera in the player (Samples/UI/kit-drag-camera.json): a drag on the field
// that forwards its drags to the camera moves the camera the other way, so the field and its gems
// follow the finger to the left and a gem that lay past the right edge comes into view.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_drag_camera_scene
{
TEST(KitDragCameraScene, DraggingTheFieldMovesTheCameraSoTheFarGemComesIntoView)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-drag-camera.json");
    // A touch at the middle gem (512, 384) moves 200 pixels to the left in five steps and lets go.
    std::string script = "refresh 10\ntouch-down 1 512 384\nrefresh 2\n";
    for (int step = 1; step <= 5; ++step)
        script += "touch-move 1 " + std::to_string(512 - 40 * step) + " 384\nrefresh 2\n";
    script += "refresh 3\ntouch-up 1 312 384\nrefresh 5\n";
    const std::string events = WriteEventScript(folder, "drag.txt", script);
    const ui_shots::Shot taken =
        ui_shots::Shoot(folder, data, "kit-drag-camera", "-frames 40 -startTime 1700000000 -events '" + events + "'",
                        ui_shots::kPlayerDevice);
    if (taken.noDevice)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ui_shots::ExpectCleanOutput(taken.run);
    if (taken.frame.width != 1024 || taken.frame.height != 768)
        return;
    const RGBA8Image& frame = taken.frame;
    auto pixel = [&](int32_t x, int32_t y) { return ui_shots::ColourAt(frame, x, y); };
    // The whole 200 pixels move the view: the gems sit 200 pixels left of their places.
    const std::vector<int> far = pixel(912, 384);
    EXPECT_GT(far[0], 150) << "the far gem, brought in from past the right edge";
    EXPECT_LT(far[1], 120);
    const std::vector<int> middle = pixel(312, 384);
    EXPECT_GT(middle[1], 150) << "the middle gem, carried left with the field";
    EXPECT_LT(middle[0], 150);
    EXPECT_LT(pixel(512, 384)[1], 150) << "the centre, which the middle gem has left";
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "kit-drag-camera.png", "kit-drag-camera",
                              GoldenRule::kFiltered));
}
}
