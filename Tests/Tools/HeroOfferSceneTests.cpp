// The hero offer sample (Game/HeroOfferSample.json) in the headless player: the probe hires five
// heroes and opens the panel, which shows the two offered heroes with their bonuses, the boost price
// and the video button over the game's ad manager.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace hero_offer_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::sample_runs::BuildSample;

TEST(HeroOfferSceneTest, TheOpenPanelIsDrawnWithBothOfferedHeroesOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/HeroOfferSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder save;
        const std::string name = std::string("offer-panel-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, "refresh 60\nterminate\n", 20, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "HeroOfferProbe: offered Fenna and Garrick"), 1u) << run.output;
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}
