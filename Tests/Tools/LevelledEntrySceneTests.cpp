// The levelled entry sample (Game/LevelledEntrySample.json) in the headless player: the probe takes
// the first entry, buys its second level and opens its screen, which shows the entry's texts, its
// level, the next level's price and the reset.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace levelled_entry_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::sample_runs::BuildSample;

TEST(LevelledEntrySceneTest, TheScreenOfATakenEntryIsDrawnWithItsLevelPriceAndResetOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/LevelledEntrySample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder save;
        const std::string name = std::string("levelled-entry-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, "refresh 60\nterminate\n", 20, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "LevelledEntryProbe: open at level 2"), 1u) << run.output;
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}
