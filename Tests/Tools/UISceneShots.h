#pragma once

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <string>
#include <vector>

// Frames of the UI samples under Samples/UI, drawn by the headless player on both device kinds.
namespace kestrum::test::ui_shots
{
struct DeviceKind
{
    const char* suffix;
    // Environment assignments before the player.
    const char* environment;
    // The player's line naming the device it made; none for a device whose version is not checked.
    const char* versionLine;
};
// OpenGL ES 3, then ES 2 forced through the driver's override.
extern const DeviceKind kDeviceKinds[2];
// Whatever device the player makes when nothing forces one, its version not checked.
extern const DeviceKind kPlayerDevice;

// The data folder of the sample (a file name below Samples/UI), laid out by the data builder.
std::string BuildUISample(const TemporaryFolder& folder, const char* description);

struct Shot
{
    ProgramRun run;
    RGBA8Image frame;
    // The machine offers no OpenGL ES context: nothing was drawn.
    bool noDevice = false;
};
// The player on the data with the arguments and a screenshot named after the shot and device,
// drawing only the frames its shots write; fails the test when the run or the frame is wrong.
Shot Shoot(const TemporaryFolder& folder, const std::string& data, const std::string& name,
           const std::string& arguments, const DeviceKind& device, int32_t width = 1024, int32_t height = 768);

// Fails the test when the run's output tells of an error, an exception or something that could not be
// loaded.
void ExpectCleanOutput(const ProgramRun& run);

// Red, green and blue of the pixel (rows top-down).
std::vector<int> ColourAt(const RGBA8Image& frame, int32_t x, int32_t y);

// A pixel that must show a colour (within 1 per channel), named for the failure message.
struct ColourProbe
{
    const char* where;
    int32_t x, y;
    std::vector<int> colour;
};
void ExpectColours(const RGBA8Image& frame, const std::vector<ColourProbe>& probes);
}
