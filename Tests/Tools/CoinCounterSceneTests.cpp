// The battle HUD's coin counter in the headless player over the game of Samples/Game: a new player
// defeats the first enemy, its coin is collected into the wallet, and the counter rolls for the
// label's 1.5 s before it shows the wallet's amount in the coin type's units. A witness put into
// the battle scene logs the wallet and the label with the game time whenever either changes.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace coin_counter_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;

const char kRollWitness[] =
    R"({"name": "Coin Roll Probe", "components": [{"script": "Showcase.CoinRollProbe",
       "coinLabel": {"ref": "/Battle HUD/Coins/Amount", "component": "Text"}}]},
)";

// One witnessed moment: "at SECONDS wallet C label TEXT".
struct RollMoment
{
    double seconds = 0.0;
    double wallet = 0.0;
    std::string label;
};

std::vector<RollMoment> MomentsOf(const std::string& output)
{
    std::vector<RollMoment> moments;
    for (const std::string& line : LinesAfter(output, "CoinRollProbe: "))
    {
        RollMoment moment;
        char* end = nullptr;
        moment.seconds = std::strtod(line.c_str() + 3, &end);
        const std::string rest(end);
        moment.wallet = std::strtod(rest.c_str() + std::string(" wallet ").size(), &end);
        const std::string label = " label ";
        const std::string tail(end);
        moment.label = tail.rfind(label, 0) == 0 ? tail.substr(label.size()) : "?";
        moments.push_back(moment);
    }
    return moments;
}

TEST(CoinCounterSceneTest, AfterTheKillTheCounterRollsForItsTimeAndEndsOnTheWalletsCoinsInTheirUnits)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithStageObjects(folder, kRollWitness);
    const ProgramRun run = RunGame(folder, data, ToTheStage() + TenTaps(), std::string("-frames 450") + kVerboseRun);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    ASSERT_EQ(run.output.find("Stage run: the enemy is defeated") != std::string::npos, true) << run.output;

    const std::vector<RollMoment> moments = MomentsOf(run.output);
    ASSERT_GE(moments.size(), 3u) << run.output;
    EXPECT_EQ(moments.front().wallet, 0.0);
    EXPECT_EQ(moments.front().label, "0") << "a new player's coins";
    size_t credited = 0;
    while (credited < moments.size() && moments[credited].wallet == 0.0)
        ++credited;
    ASSERT_LT(credited, moments.size()) << "the defeated enemy's coin reaches the wallet: " << run.output;
    EXPECT_EQ(moments[credited].wallet, 1.0);
    EXPECT_EQ(moments[credited].label, "0") << "the roll begins at the amount shown";
    size_t shown = credited;
    while (shown < moments.size() && moments[shown].label != "1")
        ++shown;
    ASSERT_LT(shown, moments.size()) << "the label reaches the wallet's amount: " << run.output;
    // One coin rolls below 1 (shown as 0) until the curve's end.
    EXPECT_NEAR(moments[shown].seconds - moments[credited].seconds, 1.5, 0.1) << run.output;
    EXPECT_EQ(shown, moments.size() - 1) << "nothing changes after the roll: " << run.output;
}
}
