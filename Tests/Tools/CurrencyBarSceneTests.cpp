// The currency bar sample (Game/CurrencyBarSample.json) in the headless player: the bar shows the
// held currencies (a balance of one without its amount) and rebuilds when a balance grows; a tap
// on an icon names its currency in the info popup, which an open popup ignores and a later tap
// reuses once it has been closed.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace currency_bar_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::sample_runs::BuildSample;

// The bar's first two items and the popup's OK button, in touch coordinates (rows down).
constexpr char kTapEmber[] = "touch-down 1 99 60\nrefresh 2\ntouch-up 1 99 60\nrefresh 8\n";
constexpr char kTapFrost[] = "touch-down 1 261 60\nrefresh 2\ntouch-up 1 261 60\nrefresh 8\n";
constexpr char kTapOk[] = "touch-down 1 512 504\nrefresh 2\ntouch-up 1 512 504\nrefresh 8\n";

struct BarCase
{
    const char* name;
    std::string events;
    std::vector<std::string> popups;
};

TEST(CurrencyBarSceneTest, TheBarShowsHeldCurrenciesAndATapNamesOneInTheReusedPopup)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/CurrencyBarSample.json");
    const BarCase cases[] = {
        {"frost", std::string("refresh 20\n") + kTapFrost, {"Currency: Frost"}},
        {"reused",
         std::string("refresh 20\n") + kTapFrost + kTapEmber + kTapOk + kTapEmber,
         {"Currency: Frost", "Currency: Ember"}},
    };
    const bool ran =
        CheckCaseFrames(folder, data, "currency-bar", cases, 90,
                        [](const BarCase& c, const std::string& name, const ProgramRun& run, const RGBA8Image& frame) {
                            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
                            const std::vector<std::string> items = LinesAfter(run.output, "CurrencyBarProbe: items ");
                            const std::vector<std::string> expected = {"EffectBurn 3, EffectFreeze -",
                                                                       "EffectBurn 3, EffectFreeze -, EffectGlow 12"};
                            EXPECT_EQ(items, expected) << run.output;
                            EXPECT_EQ(LinesAfter(run.output, "CurrencyBarProbe: popup "), c.popups) << run.output;
                            // The bar's strip beyond its three items, the untapped Glow item and, in the middle, the popup's panel.
                            EXPECT_EQ(PixelOf(frame, 600, 40), (std::vector<int>{30, 38, 61})) << name;
                            EXPECT_EQ(PixelOf(frame, 480, 35), (std::vector<int>{61, 76, 117})) << name;
                            EXPECT_EQ(PixelOf(frame, 320, 460), (std::vector<int>{237, 229, 204})) << name;
                            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png",
                                                      name, GoldenRule::kFiltered));
                        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
