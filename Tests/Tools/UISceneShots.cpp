/*
 * Runs the data builder and the player as shell commands and turns what they print and draw into
 * test expectations. The folder returned by BuildUISample goes to Shoot, whose Shot carries the
 * run and the decoded frame; ExpectColours then reads that frame through ColourAt. Failures in
 * Shoot are recorded without stopping it, so a caller gets a Shot back either way and has to look
 * at noDevice before using the frame.
 */
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

namespace kestrum::test::ui_shots
{
// The override's trailing space matters: Shoot puts the program's path directly after it, and
// without the space the path would become part of the value.
const DeviceKind kDeviceKinds[2] = {{"es3", "", "GLES:     3"},
                                    {"es2", "MESA_GLES_VERSION_OVERRIDE=2.0 ", "GLES:     2"}};
const DeviceKind kPlayerDevice = {"", "", nullptr};

std::string BuildUISample(const TemporaryFolder& folder, const char* description)
{
    const std::string data = DataFolderOf(folder);
    const ProgramRun run = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR + "/UI/" +
                                      description + "' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

Shot Shoot(const TemporaryFolder& folder, const std::string& data, const std::string& name,
           const std::string& arguments, const DeviceKind& device, int32_t width, int32_t height)
{
    Shot shot;
    const std::string path = folder.Path() + "/" + name + ".png";
    shot.run = RunCommand(std::string(device.environment) + KESTRUM_PLAYER_PROGRAM + " -dataFolder '" + data +
                          "' -headless -drawOnlyShots " + arguments + " -screenshot '" + path + "'");
    // This comes before the exit status is checked, so a machine without a device gives a Shot
    // marked noDevice, with an empty frame, and not a failed test.
    if (shot.run.output.find("No graphics device") != std::string::npos)
    {
        shot.noDevice = true;
        return shot;
    }
    EXPECT_EQ(shot.run.exitStatus, 0) << shot.run.output;
    if (device.versionLine != nullptr)
    {
        EXPECT_NE(shot.run.output.find(device.versionLine), std::string::npos) << shot.run.output;
    }
    EXPECT_EQ(shot.run.output.find("OpenGLES error"), std::string::npos) << shot.run.output;
    EXPECT_TRUE(ReadPNGImage(path, shot.frame)) << shot.run.output;
    EXPECT_EQ(shot.frame.width, width);
    EXPECT_EQ(shot.frame.height, height);
    return shot;
}

void ExpectCleanOutput(const ProgramRun& run)
{
    // "rror" and "xception" leave out the first letter so that one search finds both the
    // capitalised and the lower-case word.
    for (const char* unwanted : {"rror", "xception", "could not be loaded"})
        EXPECT_EQ(run.output.find(unwanted), std::string::npos) << unwanted << "\n" << run.output;
}

std::vector<int> ColourAt(const RGBA8Image& frame, int32_t x, int32_t y)
{
    // A pixel outside the frame gives an empty vector, which callers detect by checking for a size
    // of 3.
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
        return {};
    // Four bytes per pixel, row after row: in a 1024-wide frame, pixel (2, 1) starts at byte (1024
    // + 2) * 4 = 4104.
    const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
}

void ExpectColours(const RGBA8Image& frame, const std::vector<ColourProbe>& probes)
{
    for (const ColourProbe& probe : probes)
    {
        const std::vector<int> shown = ColourAt(frame, probe.x, probe.y);
        // A fatal failure leaves only this function: the remaining probes are skipped, but the
        // calling test goes on.
        ASSERT_EQ(shown.size(), 3u) << probe.where;
        for (size_t channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(shown[channel], probe.colour[channel], 1) << probe.where << ", channel " << channel;
    }
}
}
