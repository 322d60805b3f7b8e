// Three panels of the game in the headless player, each from its sample: the hero offer
// (Game/HeroOfferSample.json: the probe hires five heroes and opens the panel on the two offered
// ones with their bonuses, the boost price and the video button) and the levelled entry screen
// (Game/LevelledEntrySample.json: the probe takes the first entry, buys its second level and opens
// its screen with its texts, level, next price and reset) and the item list
// (Game/ItemListSample.json: the probe gives four items and builds the list, which shows the third
// category's cards: not owned, at level 3, at its maximum).

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace offer_and_entry_panel_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::sample_runs::BuildSample;

TEST(OfferAndEntryPanelSceneTest, EachPanelIsDrawnAsItsProbeOpensItOnBothDeviceKinds)
{
    const struct
    {
        const char* sample;
        const char* golden;
        const char* logged;
    } samples[] = {
        {"Game/HeroOfferSample.json", "offer-panel-", "HeroOfferProbe: offered Fenna and Garrick"},
        {"Game/LevelledEntrySample.json", "levelled-entry-", "LevelledEntryProbe: open at level 2"},
        {"Game/ItemListSample.json", "item-list-", "ItemListProbe: built 4 cards"},
    };
    for (const auto& sample : samples)
    {
        SCOPED_TRACE(sample.sample);
        TemporaryFolder folder;
        const std::string data = BuildSample(folder, sample.sample);
        for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
        {
            SCOPED_TRACE(device.name);
            TemporaryFolder save;
            const std::string name = std::string(sample.golden) + device.name;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(save, data, "refresh 60\nterminate\n", 20, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(frame.width, 1024) << run.output;
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            EXPECT_EQ(CountOccurrences(run.output, sample.logged), 1u) << run.output;
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}
}
