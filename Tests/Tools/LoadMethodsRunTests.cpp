// Static script methods the data lists to run at the first scene's load: the headless player runs
// the first group before the scene's objects awake and the second after, once.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace load_methods_run_tests
{
using namespace kestrum::test;

TEST(LoadMethodsRun, TheListedMethodsRunAroundTheFirstScenesAwakeOnce)
{
    TemporaryFolder folder;
    const std::string data =
        BuildDataFolder(folder, std::string(KESTRUM_SAMPLES_DIR) + "/Startup/load-methods-scene.json");
    const ProgramRun run = RunPlayer(data, "-batchmode -frames 2");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const size_t before = run.output.find("LoadMethodsProbe: before the scene, 0 probes awake\n");
    const size_t awake = run.output.find("LoadMethodsProbe: Awake, 1 probe awake\n");
    const size_t after = run.output.find("LoadMethodsProbe: after the scene, 1 probe awake\n");
    ASSERT_NE(before, std::string::npos) << run.output;
    ASSERT_NE(awake, std::string::npos) << run.output;
    ASSERT_NE(after, std::string::npos) << run.output;
    EXPECT_LT(before, awake);
    EXPECT_LT(awake, after);
    EXPECT_EQ(CountOccurrences(run.output, "LoadMethodsProbe: before"), 1u) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "LoadMethodsProbe: after"), 1u) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
}
}
