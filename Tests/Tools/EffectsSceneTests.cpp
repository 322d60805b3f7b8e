// The effects sample in the player: a scripted tap on its button bursts the particle system, plays
// it with its child system and plays a state on the animator, which answers it back.

#include "Tests/Support/SerializedFileWriter.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace effects_scene_tests
{
using namespace kestrum::test;

constexpr const char* kProbeLine = "EffectsProbe: burst playing 1, child playing 1, state Burst matches 1\n";

TEST(EffectsScene, ATapBurstsAndPlaysTheSystemsAndTheAnimatorAnswersTheStatePlayed)
{
    TemporaryFolder folder;
    const std::string data = DataFolderOf(folder);
    const ProgramRun built = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                        "/Effects/effects-scene.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    const std::string script = "refresh 30\ntouch-down 1 512 384\ntouch-up 1 512 384\nrefresh 60\nterminate\n";
    WriteFixtureFile(folder.Path(), "events.txt", Bytes(script.begin(), script.end()));
    const ProgramRun run = RunPlayer(data, "-headless -events '" + folder.Path() + "/events.txt'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const size_t first = run.output.find(kProbeLine);
    EXPECT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(kProbeLine, first + 1), std::string::npos) << "one tap, one burst";
    EXPECT_EQ(run.output.find("EffectsProbe: an animator"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ERROR: LeakSanitizer"), std::string::npos) << run.output;
}
}
