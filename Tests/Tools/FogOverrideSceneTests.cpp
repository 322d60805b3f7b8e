// The fog override of Game/FogOverrideSample.json in the headless player: the scene's render
// settings describe linear fog from 5 to 60 units but switched off, and the camera's fog override
// switches it on while it is enabled, so a white quad 10 units from the camera and a green one 50
// units away show the flat ambient (0.6, 0.8, 1) mixed 5/55 and 45/55 of the way to the fog's
// colour. Without the override they would show the ambient colour unfogged: (153, 204, 255) and
// (46, 163, 89).

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fog_override_scene
{
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::CheckDeviceFrames;
using kestrum::test::game_runs::MatchesPlayerGolden;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::WithinSteps;

TEST(FogOverrideSceneTest, TheOverrideSwitchesTheScenesFogOnWhileItIsEnabled)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/FogOverrideSample.json");
    const bool ran = CheckDeviceFrames(
        data, "", 5, "fog-override-",
        [](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
            EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;
            // Within two steps: the two device kinds round the fog's mix apart.
            EXPECT_PRED3(WithinSteps, PixelOf(frame, 312, 384), (std::vector<int>{159, 203, 246}), 2);
            EXPECT_PRED3(WithinSteps, PixelOf(frame, 712, 384), (std::vector<int>{186, 186, 141}), 2);
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
