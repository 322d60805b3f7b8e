// The bone clip sample in the headless player: the character's player sets up as it starts, its
// animation component plays clip 0 (30 clip frames a second, one second a loop) by itself, and the
// user trigger keyed at clip frame 5 reaches the scene's listener once a pass: not yet after six
// player frames (a thirtieth of a second each), once after 12 and 18, twice after 45.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace bone_clip_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;

constexpr char kHeard[] = "BoneTriggerListener: heard wave on b1 at frame 5, 0.1667 s\n";

TEST(BoneClipScene, TheFirstClipPlaysByItselfAndItsUserTriggerReachesTheListenerOnce)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun built =
        kestrum::test::RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                  "/Bones/bone-clip-scene.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    const struct
    {
        int frames;
        size_t heard;
    } rows[] = {{6, 0}, {12, 1}, {18, 1}, {45, 2}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.frames);
        const ProgramRun run = RunGame(folder, data, "refresh 400\nterminate\n",
                                       "-frames " + std::to_string(row.frames) + kFixedClock, "");
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Bone animation player:"), std::string::npos) << run.output;
        EXPECT_EQ(kestrum::test::CountOccurrences(run.output, kHeard), row.heard) << run.output;
    }
}
}
