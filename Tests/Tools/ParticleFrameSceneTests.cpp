// A scene with a particle system that plays on awake, run for 120 frames in batch mode: the system
// is listed from its awake, updated every frame, and still reports playing at frame 60.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace particle_frame_scene_tests
{
using namespace kestrum::test;

TEST(ParticleFrameScene, APlayOnAwakeSystemIsStillPlayingAtFrameSixtyOfABatchRun)
{
    TemporaryFolder folder;
    const std::string data = DataFolderOf(folder);
    const ProgramRun built = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                        "/Effects/particle-frame-scene.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    const ProgramRun run = RunPlayer(data, "-batchmode -frames 120");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("ParticleFrameProbe: frame 60, playing 1\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
}
}
