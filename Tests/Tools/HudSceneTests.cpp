// The game's HUD scene in the player: the stage bar, the stage and damage labels, the quest panel and
// the tap-burst pool over a fresh session of the sample game data, at launch and after taps, on both device kinds.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/SerializedFileWriter.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hud_scene_tests
{
using namespace kestrum::test;

std::string BuildHud(const TemporaryFolder& folder)
{
    const std::string data = DataFolderOf(folder);
    const ProgramRun run = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                      "/Game/hud-scene.json' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

// Ten taps spread over 120 refreshes, after 60 refreshes from the launch.
std::string TapScript()
{
    std::string script = "refresh 60\n";
    for (int tap = 0; tap < 10; ++tap)
    {
        const std::string at = std::to_string(200 + 60 * tap) + " " + std::to_string(300 + 20 * tap);
        script += "touch-down 1 " + at + "\nrefresh 6\ntouch-up 1 " + at + "\nrefresh 6\n";
    }
    return script;
}

TEST(HudScene, AFreshSessionShowsStageOneAimingAtTheWholeTableAndTapsLeaveTheHudAsItIs)
{
    TemporaryFolder folder;
    const std::string data = BuildHud(folder);
    const std::string taps = kestrum::test::WriteEventScript(folder, "taps.txt", TapScript());
    const struct
    {
        const char* device;
        const char* environment;
        const char* versionLine;
    } devices[] = {{"es3", "", "GLES:     3"}, {"es2", "MESA_GLES_VERSION_OVERRIDE=2.0 ", "GLES:     2"}};
    const struct
    {
        const char* moment;
        std::string arguments;
    } moments[] = {{"launch", "-frames 60"}, {"after ten taps", "-frames 180 -events '" + taps + "'"}};
    for (const auto& device : devices)
    {
        const std::string name = std::string("hud-scene-") + device.device;
        for (const auto& moment : moments)
        {
            SCOPED_TRACE(name + ", " + moment.moment);
            const std::string path = folder.Path() + "/" + name + ".png";
            const ProgramRun run =
                RunCommand(std::string(device.environment) + KESTRUM_PLAYER_PROGRAM + " -dataFolder '" + data +
                           "' -headless " + moment.arguments + " -screenshot '" + path + "'");
            if (run.output.find("No graphics device") != std::string::npos)
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(run.exitStatus, 0) << run.output;
            ASSERT_NE(run.output.find(device.versionLine), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("OpenGLES error"), std::string::npos) << run.output;
            RGBA8Image frame;
            ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;
            ASSERT_EQ(frame.width, 1024);
            ASSERT_EQ(frame.height, 768);
            auto pixel = [&](int32_t x, int32_t y) {
                const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
                return std::vector<int>{p[0], p[1], p[2]};
            };
            // Rows top-down. A new player's target is the whole table, so the bar is full: its fill
            // reaches the right end; the not-reached marker shows, the checkpoint and milestone
            // markers do not; the camera's clear below the bar.
            EXPECT_EQ(pixel(340, 60), (std::vector<int>{76, 191, 102}));
            EXPECT_EQ(pixel(668, 60), (std::vector<int>{76, 191, 102}));
            EXPECT_EQ(pixel(682, 60), (std::vector<int>{229, 76, 63}));
            EXPECT_EQ(pixel(682, 38), (std::vector<int>{15, 20, 30}));
            EXPECT_EQ(pixel(682, 82), (std::vector<int>{15, 20, 30}));
            EXPECT_EQ(pixel(512, 300), (std::vector<int>{31, 41, 56}));
            // The quest panel, bottom right: opaque with no encounter running (a greyed-out panel
            // would blend its first slot with the camera's clear), inside its dark frame.
            EXPECT_EQ(pixel(706, 665), (std::vector<int>{40, 56, 81}));
            EXPECT_EQ(pixel(696, 652), (std::vector<int>{15, 20, 30}));
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}
}
