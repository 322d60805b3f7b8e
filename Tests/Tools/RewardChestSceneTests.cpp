// The chest row in the headless player, laid out by the data builder from
// Samples/Game/Panels/RewardChests.json: the sample's fixture deals three coin rewards over the three
// slots, the last of them special; after the fly-in two taps open the two ordinary chests, which show
// their amounts, while the special one stays closed for the last tap.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reward_chest_scene_tests
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

TEST(RewardChestSceneTest, TapsOpenTheOrdinaryChestsFirstAndShowTheirAmounts)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun built =
        kestrum::test::RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                  "/Game/Panels/RewardChests.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const std::string name = std::string("reward-chests-") + device.name;
        RGBA8Image frame;
        const ProgramRun run =
            kestrum::test::game_runs::RunForFrame(folder, data, "refresh 80\nterminate\n", 38, device, name, frame);
        if (kestrum::test::game_runs::HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(kestrum::test::game_runs::LinesAfter(run.output, "ChestProbe: "),
                  (std::vector<std::string>{"closed closed* closed", "250 closed* closed", "250 closed* 100"}))
            << run.output;
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}
