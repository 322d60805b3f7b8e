// The game's HUD scene in the player: the stage bar, the stage and damage labels, the quest panel and
// the tap-burst pool over a fresh session of the sample game data, at launch and after taps, on both
// device kinds; and the quests screen the quest panel opens.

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

// A tap at the screen point (touch coordinates, rows down), then the refreshes.
std::string Tap(const char* point, int refreshesAfter)
{
    return std::string("touch-down 1 ") + point + "\nrefresh 2\ntouch-up 1 " + point + "\nrefresh " +
           std::to_string(refreshesAfter) + "\n";
}

// The quest panel's centre and the quests screen's close button.
const char kQuestPanel[] = "842 692";
const char kCloseButton[] = "856 110";

struct Device
{
    const char* device;
    const char* environment;
    const char* versionLine;
};
const Device kDevices[] = {{"es3", "", "GLES:     3"}, {"es2", "MESA_GLES_VERSION_OVERRIDE=2.0 ", "GLES:     2"}};

enum class PlayerRun
{
    kRead,
    kNoDevice,
    kFailed,
};

// One run of the player on the device with the arguments, its last frame (the only one drawn) read
// back (failures reported).
PlayerRun RunAndRead(const TemporaryFolder& folder, const std::string& data, const Device& device,
                     const std::string& arguments, RGBA8Image& frame)
{
    const std::string path = folder.Path() + "/frame-" + device.device + ".png";
    const ProgramRun run = RunCommand(std::string(device.environment) + KESTRUM_PLAYER_PROGRAM + " -dataFolder '" +
                                      data + "' -headless -drawOnlyShots " + arguments + " -screenshot '" + path + "'");
    if (run.output.find("No graphics device") != std::string::npos)
        return PlayerRun::kNoDevice;
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find(device.versionLine), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("OpenGLES error"), std::string::npos) << run.output;
    const bool read = ReadPNGImage(path, frame);
    EXPECT_TRUE(read) << run.output;
    EXPECT_EQ(frame.width, 1024);
    EXPECT_EQ(frame.height, 768);
    return read && run.exitStatus == 0 && frame.width == 1024 && frame.height == 768 ? PlayerRun::kRead
                                                                                     : PlayerRun::kFailed;
}

std::vector<int> PixelAt(const RGBA8Image& frame, int32_t x, int32_t y)
{
    const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
    return std::vector<int>{p[0], p[1], p[2]};
}

TEST(HudScene, AFreshSessionShowsStageOneAimingAtTheCheckpointAndTapsLeaveTheHudAsItIs)
{
    TemporaryFolder folder;
    const std::string data = BuildHud(folder);
    const std::string taps = kestrum::test::WriteEventScript(folder, "taps.txt", TapScript());
    const struct
    {
        const char* moment;
        std::string arguments;
    } moments[] = {{"launch", "-frames 60"}, {"after ten taps", "-frames 180 -events '" + taps + "'"}};
    for (const Device& device : kDevices)
    {
        const std::string name = std::string("hud-scene-") + device.device;
        for (const auto& moment : moments)
        {
            SCOPED_TRACE(name + ", " + moment.moment);
            RGBA8Image frame;
            const PlayerRun run = RunAndRead(folder, data, device, moment.arguments, frame);
            if (run == PlayerRun::kNoDevice)
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            if (run == PlayerRun::kFailed)
                return;
            auto pixel = [&](int32_t x, int32_t y) { return PixelAt(frame, x, y); };
            // Rows top-down. A new player aims at the checkpoint before the end of the table, from
            // the start of the first stage, so the bar is empty: no fill at either end; the
            // not-reached and checkpoint markers show, the milestone marker does not; the camera's
            // clear below the bar.
            EXPECT_EQ(pixel(340, 60), (std::vector<int>{15, 20, 30}));
            EXPECT_EQ(pixel(668, 60), (std::vector<int>{15, 20, 30}));
            EXPECT_EQ(pixel(682, 60), (std::vector<int>{229, 76, 63}));
            EXPECT_EQ(pixel(682, 38), (std::vector<int>{76, 153, 255}));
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

TEST(HudScene, TheQuestPanelOpensTheQuestsScreenWithTheSessionsQuestsAndItsCloseButtonClosesIt)
{
    TemporaryFolder folder;
    const std::string data = BuildHud(folder);
    const std::string open = "refresh 60\n" + Tap(kQuestPanel, 30);
    const std::string openScript = kestrum::test::WriteEventScript(folder, "open.txt", open);
    const std::string closeScript = kestrum::test::WriteEventScript(folder, "close.txt", open + Tap(kCloseButton, 30));
    for (const Device& device : kDevices)
    {
        const std::string name = std::string("hud-scene-quests-") + device.device;
        SCOPED_TRACE(name);
        RGBA8Image frame;
        const PlayerRun run = RunAndRead(folder, data, device, "-frames 120 -events '" + openScript + "'", frame);
        if (run == PlayerRun::kNoDevice)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        if (run == PlayerRun::kFailed)
            return;
        auto pixel = [&](int32_t x, int32_t y) { return PixelAt(frame, x, y); };
        // Dimmed behind the screen: the camera's clear under the backdrop. On the panel: the first
        // row's claim button, drawn disabled (nothing done yet), the progress bar of its reach-stage
        // quest, and below the rows the panel itself: no challenge runs, so its card and claim
        // button are hidden.
        EXPECT_EQ(pixel(60, 400), (std::vector<int>{12, 16, 22}));
        EXPECT_EQ(pixel(722, 186), (std::vector<int>{38, 80, 65}));
        EXPECT_EQ(pixel(270, 240), (std::vector<int>{20, 25, 40}));
        EXPECT_EQ(pixel(160, 590), (std::vector<int>{45, 49, 78}));
        EXPECT_EQ(pixel(785, 621), (std::vector<int>{45, 49, 78}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));

        RGBA8Image closed;
        if (RunAndRead(folder, data, device, "-frames 160 -events '" + closeScript + "'", closed) != PlayerRun::kRead)
            return;
        EXPECT_EQ(PixelAt(closed, 512, 300), (std::vector<int>{31, 41, 56})) << "the HUD shows again";
    }
}
}
