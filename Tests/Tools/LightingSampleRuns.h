#pragma once

// Runs a lighting sample in the player and compares its frames with their goldens.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrum::test
{
// The events a sample runs, for how many frames, and whether every frame is drawn
// (game_runs::kDrawnRun) or only the last.
struct LightingSampleRun
{
    const char* events;
    int frames;
    bool drawn;
};

// Three scripted frames, which run as fast as the player goes: enough for a sample whose light is
// all worked out on the main thread.
inline constexpr LightingSampleRun kThreeScriptedFrames{"refresh 3\nterminate\n", 3, false};

// The realtime GI solve runs on the kit's threads in its own wall time, and no frame waits for it:
// its output shows from the first frame after its first update run ended. That run starts at the
// end of the first frame and takes up to some 25 ms on a loaded machine, while undrawn scripted
// frames take microseconds. So the frames are drawn, which gives the solve the wall time they take
// (a few ms each when idle, more under load, when the solve takes longer too), and there are
// enough of them to outlast it many times over.
inline constexpr LightingSampleRun kFramesOutlastingTheGISolve{"", 30, true};

// Builds the sample of Samples/Lighting/ and runs it on each device kind (three scripted frames
// unless the run says otherwise); the check sees each frame before it is compared with the golden
// named GOLDEN-DEVICE.
template<typename Check>
void RunLightingSample(const char* sample, const char* golden, Check check,
                       const LightingSampleRun& sampleRun = kThreeScriptedFrames)
{
    TemporaryFolder folder;
    const std::string data = DataFolderOf(folder);
    const ProgramRun built = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                        "/Lighting/" + sample + "' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    for (const game_runs::DeviceKind& device : game_runs::kDeviceKinds)
    {
        const std::string name = std::string(golden) + "-" + device.name;
        SCOPED_TRACE(name);
        RGBA8Image frame;
        const ProgramRun run =
            game_runs::RunForFrame(folder, data, sampleRun.events, sampleRun.frames, device, name, frame,
                                   sampleRun.drawn ? std::string(" ") + game_runs::kDrawnRun : std::string());
        if (game_runs::HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        if (frame.pixels.empty())
            continue;
        check(frame);
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}
