// The stage warp sample (Game/WarpSample.json) in the headless player: the scene's probe starts a
// warp from stage 5 to stage 25 on the warp counter, which counts the stages over its clip, finishes
// the warp once and shows the results panel under itself.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace warp_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::LinesAfter;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::game_runs::RunGame;
using kestrum::test::sample_runs::BuildSample;

const char kDescription[] = "Game/WarpSample.json";

// Runs without a screenshot and judges the warp by the lines its probe prints, so the order and
// number of reports are tested apart from the drawing.
TEST(WarpSceneTest, TheCounterCountsEachStageOnceUpToTheTargetAndTheWarpFinishesOnce)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kDescription);
    TemporaryFolder save;
    const ProgramRun run = RunGame(save, data, "refresh 120\nterminate\n", "");
    // Checked before the exit status, so that a machine without a context skips the test and does
    // not fail it.
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    const std::vector<std::string> counted = LinesAfter(run.output, "WarpProbe: counted ");
    // Must be fatal, because back() below is undefined on an empty list.
    ASSERT_FALSE(counted.empty()) << run.output;
    EXPECT_EQ(counted.back(), "25") << run.output;
    // Starting from 0 and asking for strictly greater numbers makes a repeated or falling stage
    // fail: 6, 7, 7 fails at the second 7. A gap such as 6, 8 passes, since a single frame may
    // move the counter by more than one stage.
    int previous = 0;
    for (const std::string& stage : counted)
    {
        EXPECT_GT(std::stoi(stage), previous) << "each stage is reported once, in order";
        previous = std::stoi(stage);
    }
    // The count covers the whole output, so a second finish fails the test wherever it is printed.
    EXPECT_EQ(CountOccurrences(run.output, "WarpProbe: finished "), 1u) << run.output;
}

TEST(WarpSceneTest, TheResultsPanelIsDrawnOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kDescription);
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        // Each device kind gets its own save folder, so nothing saved by the first run can change
        // what the second one shows.
        TemporaryFolder save;
        // The device's name is part of the shot's name, which gives each kind its own golden
        // image.
        const std::string name = std::string("warp-results-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, "refresh 120\nterminate\n", 55, device, name, frame);
        // Skipping returns from the whole test, so the remaining device kinds are not tried
        // either.
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        // Fatal, so a missing or wrongly sized frame stops here with the player's output and is
        // never compared with the golden image.
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "WarpProbe: finished "), 1u) << run.output;
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}
