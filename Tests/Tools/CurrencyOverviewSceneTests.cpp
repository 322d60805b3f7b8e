// The currency overview sample (Game/CurrencyOverviewSample.json) in the headless player: the panel
// lists every definition with its balance and what was spent (items without an amount); a row's add
// grants one through the wallet, the panel refreshes, and the Frost counter rolls from 9999 to the
// short form of 10,000. The first Frosts make the counter announce the currency by name.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace currency_overview_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::sample_runs::BuildSample;

constexpr char kOverviewItems[] = "MapFragment -, GateKey -, ChestKey -";

struct OverviewCase
{
    const char* name;
    const char* events;
    std::vector<std::string> rows;
    std::vector<std::string> counter;
};

TEST(CurrencyOverviewSceneTest, ARowsAddGrantsOneAndTheCounterRollsIntoTheShortForm)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/CurrencyOverviewSample.json");
    const std::string before = std::string("EffectBurn 25 (spent 15), EffectFreeze 9999, EffectSpark 0, ") +
                               "EffectGlow 0, EffectMist 0, EffectShock 0, " + kOverviewItems;
    const std::string after = std::string("EffectBurn 25 (spent 15), EffectFreeze 10000, EffectSpark 0, ") +
                              "EffectGlow 0, EffectMist 0, EffectShock 0, " + kOverviewItems;
    // The Frost row's add button, in touch coordinates (rows down). The added case's script ends at
    // frame 122; its counter has rolled and its frame is still from about frame 90.
    const OverviewCase cases[] = {
        {"start", "refresh 40\n", {before}, {"9999"}},
        {"added",
         "refresh 120\ntouch-down 1 742 188\nrefresh 2\ntouch-up 1 742 188\nrefresh 120\n",
         {before, after},
         {"9999", "10K"}},
    };
    const bool ran = CheckCaseFrames(
        folder, data, "currency-overview", cases, 160,
        [](const OverviewCase& c, const std::string& name, const ProgramRun& run, const RGBA8Image& frame) {
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            EXPECT_EQ(LinesAfter(run.output, "CurrencyOverviewProbe: rows "), c.rows) << run.output;
            EXPECT_EQ(LinesAfter(run.output, "CurrencyOverviewProbe: counter "), c.counter) << run.output;
            // The panel beside its rows, and an item's row where a currency shows its amount.
            EXPECT_EQ(PixelOf(frame, 240, 400), (std::vector<int>{40, 51, 76})) << name;
            EXPECT_EQ(PixelOf(frame, 400, 478), (std::vector<int>{61, 76, 117})) << name;
            // The counter named Frost when the first Frosts came: the announcement's icon (the coin
            // art the probe gives Frost) stands at the top left, in both cases.
            EXPECT_EQ(PixelOf(frame, 44, 30), (std::vector<int>{242, 182, 50})) << name;
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
