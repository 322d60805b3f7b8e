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
// Builds the sample of Samples/Lighting/ and runs it for three frames on each device kind; the
// check sees each frame before it is compared with the golden named GOLDEN-DEVICE.
template<typename Check>
void RunLightingSample(const char* sample, const char* golden, Check check)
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
        const ProgramRun run = game_runs::RunForFrame(folder, data, "refresh 3\nterminate\n", 3, device, name, frame);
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
