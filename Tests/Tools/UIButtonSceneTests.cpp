// The UI sample scene in the player: scripted touches pass the standalone input module and the
// canvas's graphic raycaster to the button, whose stored listener logs each click, and the overlay
// canvas draws its images and the button's pressed tint on both device kinds.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// The button is 240 x 120 points at the centre of the 1024 x 768 screen.
constexpr const char* kClickLine = "TapCounter Tap Counter: tap ";

std::string BuildButtonScene(const TemporaryFolder& folder)
{
    const std::string data = DataFolderOf(folder);
    const ProgramRun run = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                      "/UI/button-scene.json' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

TEST(UIButtonScene, ATapOnTheButtonCallsItsListenerOnceAtTheReleaseAndOneBesideItNone)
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
    };
    TemporaryFolder folder;
    const std::string data = BuildButtonScene(folder);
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

TEST(UIButtonScene, TheCanvasDrawsItsImagesAndThePressedTintOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildButtonScene(folder);
    // Touched at frame 7; the 0.1 s fade to the pressed colour is over three 30 Hz frames later,
    // on the script's clock.
    const std::string press = WriteEventScript(folder, "press.txt", "refresh 10\ntouch-down 1 512 384\nrefresh 40\n");
    const struct
    {
        const char* device;
        const char* environment;
        const char* versionLine;
    } devices[] = {{"es3", "", "GLES:     3"}, {"es2", "MESA_GLES_VERSION_OVERRIDE=2.0 ", "GLES:     2"}};
    const struct
    {
        const char* name;
        std::string arguments;
        int buttonGrey;
    } frames[] = {{"ui-button-scene", "-frames 5", 255},
                  {"ui-button-pressed", "-frames 15 -events '" + press + "'", 200}};
    for (const auto& device : devices)
    {
        for (const auto& shot : frames)
        {
            const std::string name = std::string(shot.name) + "-" + device.device;
            SCOPED_TRACE(name);
            const std::string path = folder.Path() + "/" + name + ".png";
            const ProgramRun run =
                RunCommand(std::string(device.environment) + KESTRUM_PLAYER_PROGRAM + " -dataFolder '" + data +
                           "' -headless " + shot.arguments + " -screenshot '" + path + "'");
            if (run.output.find("No graphics device") != std::string::npos)
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(run.exitStatus, 0) << run.output;
            ASSERT_NE(run.output.find(device.versionLine), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("OpenGLES error"), std::string::npos) << run.output;
            RGBA8Image frame;
            ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;
            ASSERT_EQ(frame.width, 1024);
            ASSERT_EQ(frame.height, 768);
            auto pixel = [&](int32_t x, int32_t y) {
                const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
                return std::vector<int>{p[0], p[1], p[2]};
            };
            // Rows top-down: the button's centre and a corner of it, the camera's clear beside it.
            EXPECT_EQ(pixel(512, 384), (std::vector<int>(3, shot.buttonGrey)));
            EXPECT_EQ(pixel(394, 326), (std::vector<int>(3, shot.buttonGrey)));
            EXPECT_EQ(pixel(512, 446), (std::vector<int>{38, 51, 76}));
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}
}
