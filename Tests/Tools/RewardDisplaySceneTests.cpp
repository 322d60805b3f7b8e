// The reward display samples, run in the player on both device kinds:
// - the loot reveal screen (Game/LootRevealSample.json): a chest of 25 gems opens on the screen,
//   which shows the several-rewards title, the gem amount and the gem's icon at its slot's anchor,
//   placed under the interface's root canvas;
// - a gain label (Game/GainLabelSample.json): the gain settings come from a configuration layer
//   whose label prefab is a prefab of the description, and a claimed coin reward shows its label,
//   the amount over its shadow, at the anchor.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reward_display_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::sample_runs::BuildSample;

struct Sample
{
    const char* description;
    const char* golden;
    // Each logged exactly once.
    std::vector<const char*> lines;
    // Never logged.
    const char* fault;
};

const Sample kSamples[] = {
    {"Game/LootRevealSample.json",
     "loot-reveal-screen",
     {"LootRevealProbe: screen open", "LootRevealProbe: reward revealed"},
     "has no icons"},
    {"Game/GainLabelSample.json",
     "gain-label",
     {"GainLabelProbe: 3 tiers, a label prefab", "GainLabelProbe: label shown"},
     "No gain label prefab"},
};

TEST(RewardDisplaySceneTest, EachSampleShowsItsRewardOnBothDeviceKinds)
{
    for (const Sample& sample : kSamples)
    {
        SCOPED_TRACE(sample.description);
        TemporaryFolder folder;
        const std::string data = BuildSample(folder, sample.description);
        for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
        {
            SCOPED_TRACE(device.name);
            const std::string name = std::string(sample.golden) + "-" + device.name;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(folder, data, "refresh 60\nterminate\n", 20, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(frame.width, 1024) << run.output;
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            for (const char* line : sample.lines)
                EXPECT_EQ(CountOccurrences(run.output, line), 1u) << line << "\n" << run.output;
            EXPECT_EQ(run.output.find(sample.fault), std::string::npos) << run.output;
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}
}
