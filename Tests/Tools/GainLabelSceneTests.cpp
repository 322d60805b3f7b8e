// The gain label sample (Game/GainLabelSample.json), run in the player: the game configuration's
// gain settings come from a configuration layer whose label prefab is a prefab of the description,
// and a claimed coin reward shows its label, the coin amount over its shadow, at the anchor.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace gain_label_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::sample_runs::BuildSample;

TEST(GainLabelSceneTest, AClaimedCoinRewardShowsTheConfiguredLabelOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/GainLabelSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const std::string name = std::string("gain-label-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, "refresh 30\nterminate\n", 10, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "GainLabelProbe: 3 tiers, a label prefab"), 1u) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "GainLabelProbe: label shown"), 1u) << run.output;
        EXPECT_EQ(run.output.find("No gain label prefab"), std::string::npos) << run.output;
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}
