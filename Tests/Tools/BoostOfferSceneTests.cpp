// The boost offer sample (Game/BoostOfferSample.json) in the headless player: the probe makes the
// offer ready and opens its screen, which shows the two drawn boosts, the doubling price, the
// video button and its close button.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace boost_offer_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::game_runs::RunGame;
using kestrum::test::game_runs::TapAt;
using kestrum::test::sample_runs::BuildSample;

TEST(BoostOfferSceneTest, TheReadyOfferIsDrawnWithItsTwoCardsOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/BoostOfferSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder save;
        const std::string name = std::string("boost-offer-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, "refresh 60\nterminate\n", 20, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "BoostOfferProbe: screen open"), 1u) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "BoostOfferProbe: screen closed"), 0u) << run.output;
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}

// The screen can be left without taking a boost: its close button closes it as a pick does, and a
// tap beside the panel leaves it open.
TEST(BoostOfferSceneTest, TheCloseButtonLeavesTheScreenWithoutAPick)
{
    const struct
    {
        const char* what;
        int x, y;
        size_t closes;
    } cases[] = {
        {"the close button", 776, 110, 1},
        {"the first card", 372, 324, 1},
        {"beside the panel", 100, 100, 0},
    };
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/BoostOfferSample.json");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TemporaryFolder save;
        const ProgramRun run = RunGame(save, data, "refresh 60\n" + TapAt(c.x, c.y) + "refresh 30\nterminate\n", "");
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "BoostOfferProbe: screen open"), 1u) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "BoostOfferProbe: screen closed"), c.closes) << run.output;
    }
}
}
