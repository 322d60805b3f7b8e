// The offer screen sample (Game/OfferScreenSample.json with Game/Screens/OfferScreen.json) in the
// headless player: a shop row opens the offer's confirmation screen; a free offer's purchase
// succeeds at once and closes it, one the player can pay closes it with the price spent, and one the
// player cannot pay leaves it open with its controls enabled.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace offer_screen_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::sample_runs::BuildSample;

// A tap at a point in touch coordinates (rows down), then time for the screen to come or go.
std::string OfferTap(int x, int y)
{
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return "touch-down 1 " + at + "\nrefresh 2\ntouch-up 1 " + at + "\nrefresh 20\n";
}

struct OfferCase
{
    const char* name;
    std::string events;
    std::vector<std::string> lines;
    // Beside the screen's icon: its panel while it is open, the background between the rows once closed.
    std::vector<int> besideIcon;
};

TEST(OfferScreenSceneTest, AFreeOrAffordableOfferClosesTheScreenAndAnUnaffordableOneLeavesItOpen)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/OfferScreenSample.json");
    const std::string buy = OfferTap(412, 504);
    const OfferCase cases[] = {
        {"free",
         "refresh 20\n" + OfferTap(512, 264) + buy,
         {"balances Frost 0, Spark 8", "open Daily gift, price 0, bonus none", "controls on", "closed"},
         {18, 23, 36}},
        {"paid",
         "refresh 20\n" + OfferTap(512, 504) + buy,
         {"balances Frost 0, Spark 8", "open Spark charm, price 5, bonus none", "controls on", "closed",
          "balances Frost 0, Spark 3"},
         {18, 23, 36}},
        {"short",
         "refresh 20\n" + OfferTap(512, 384) + buy,
         {"balances Frost 0, Spark 8", "open Frost chest, price 50, bonus +25%", "controls on"},
         {237, 229, 204}},
    };
    const bool ran = CheckCaseFrames(
        folder, data, "offer-screen", cases, 70,
        [](const OfferCase& c, const std::string& name, const ProgramRun& run, const RGBA8Image& frame) {
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            EXPECT_EQ(LinesAfter(run.output, "OfferScreenProbe: "), c.lines) << run.output;
            EXPECT_EQ(PixelOf(frame, 290, 450), c.besideIcon) << name;
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
