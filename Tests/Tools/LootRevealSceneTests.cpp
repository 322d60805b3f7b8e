// The loot reveal screen sample (Game/LootRevealSample.json), run in the player: a chest of 25 gems
// opens on the screen, which shows the several-rewards title, the gem amount and the gem's icon at
// its anchor, placed under the interface's root canvas.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace loot_reveal_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::sample_runs::BuildSample;

TEST(LootRevealSceneTest, TheChestsRewardIsShownWithItsAmountAndIconOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/LootRevealSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const std::string name = std::string("loot-reveal-screen-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, "refresh 60\nterminate\n", 20, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "LootRevealProbe: screen open"), 1u) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "LootRevealProbe: reward revealed"), 1u) << run.output;
        EXPECT_EQ(run.output.find("has no icons"), std::string::npos) << run.output;
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}
