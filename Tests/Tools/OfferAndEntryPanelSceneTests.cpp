// Three screens of the game in the headless player, each from its sample: the hero offer
// (Game/HeroOfferSample.json: the probe hires five heroes and opens the screen, whose panel shows the
// two offered ones with their bonuses, the boost price and the video button) and the levelled entry screen
// (Game/LevelledEntrySample.json: the probe takes the first entry, buys its second level and opens
// its screen with its texts, level, next price and reset) and the item list
// (Game/ItemListSample.json: the probe gives four items and opens the list, which shows the third
// category's cards: not owned, at level 3, at its maximum). The hero offer's "New pair" button starts
// the panel's reroll transition, which its animator plays and ends by the clip's events.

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
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::CheckDeviceFrames;
using kestrum::test::game_runs::LinesAfter;
using kestrum::test::game_runs::MatchesPlayerGolden;
using kestrum::test::game_runs::RunGame;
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
        {"Game/ItemListSample.json", "item-list-", "ItemListProbe: opened the list of 4 items"},
    };
    for (const auto& sample : samples)
    {
        SCOPED_TRACE(sample.sample);
        TemporaryFolder folder;
        const std::string data = BuildSample(folder, sample.sample);
        const bool ran = CheckDeviceFrames(
            data, "refresh 60\nterminate\n", 20, sample.golden,
            [&sample](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
                EXPECT_EQ(CountOccurrences(run.output, sample.logged), 1u) << run.output;
                EXPECT_TRUE(MatchesPlayerGolden(frame, name));
            });
        if (!ran)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
    }
}

TEST(OfferAndEntryPanelSceneTest, TheNewPairButtonRerollsThePairThroughTheAnimatorsTransitionEvents)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/HeroOfferSample.json");
    TemporaryFolder save;
    // The button sits at the panel's top right (rows down); a second press while busy is ignored.
    const char kNewPair[] = "801 128";
    const std::string press = std::string("touch-down 1 ") + kNewPair + "\nrefresh 2\ntouch-up 1 " + kNewPair + "\n";
    const ProgramRun run =
        RunGame(save, data, "refresh 30\n" + press + "refresh 4\n" + press + "refresh 60\nterminate\n", "");
    ASSERT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    const std::vector<std::string> lines = LinesAfter(run.output, "HeroOfferProbe: ");
    std::vector<std::string> kinds;
    std::vector<double> times;
    for (const std::string& line : lines)
    {
        const size_t at = line.find(" at ");
        if (at == std::string::npos || line.rfind(" s") != line.size() - 2)
            continue;
        kinds.push_back(line.substr(0, line.find(' ')));
        times.push_back(std::stod(line.substr(at + 4)));
    }
    ASSERT_EQ(kinds, (std::vector<std::string>{"transition", "rerolled", "transition"})) << run.output;
    EXPECT_EQ(lines.back().rfind("transition ended", 0), 0u) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "HeroOfferProbe: transition started"), 1u) << run.output;
    // The clip's events come 0.3 s and 0.55 s into the transition; the probe sees them on its next
    // frame.
    EXPECT_NEAR(times[1] - times[0], 0.3, 0.1) << run.output;
    EXPECT_NEAR(times[2] - times[1], 0.25, 0.1) << run.output;
}
}
