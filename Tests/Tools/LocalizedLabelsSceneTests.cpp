// The localized labels sample (Game/LocalizedLabelsSample.json) in the headless player: two UI
// texts take their texts from the language table at their start, the title in capitals.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace localized_labels_scene_tests
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::sample_runs::BuildSample;

TEST(LocalizedLabelsSceneTest, TheLabelsShowTheirKeysTextsTheTitleInCapitals)
{
    TemporaryFolder folder;
    // One build serves all device kinds; only the run is repeated.
    const std::string data = BuildSample(folder, "Game/LocalizedLabelsSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        // Each device kind gets its own save folder, so nothing one run stores can change the
        // next.
        TemporaryFolder save;
        const std::string name = std::string("localized-labels-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, "", 10, device, name, frame);
        // The skip returns from the whole test, so the device kinds after this one are not run
        // either.
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        // Without a frame of the expected width the golden comparison would say little, so the
        // test stops with the player's output.
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        // This message in the output would mean that a label fell back to its key, so it is looked
        // for apart from the picture.
        EXPECT_EQ(run.output.find("the text key is shown"), std::string::npos) << run.output;
        // The name ends in the device's, so each kind is compared with a golden of its own.
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}
