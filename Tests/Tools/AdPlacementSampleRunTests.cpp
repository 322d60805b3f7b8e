// The ad placement sample (Game/AdPlacementSample.json) in the headless player: the ad-mediation
// client fails its first two starts of each ad type, then fills; the probe offers the placement's
// rewarded video once it can be shown, watches it and claims the reward. Nothing is drawn.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace ad_placement_sample_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::IndexOf;
using kestrum::test::game_runs::kVerboseRun;
using kestrum::test::game_runs::LinesAfter;
using kestrum::test::game_runs::RunGame;
using kestrum::test::sample_runs::BuildSample;

TEST(AdPlacementSampleRunTest, FailedStartsAreRetriedThenTheOfferedVideoIsWatchedAndItsRewardClaimedOnce)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/AdPlacementSample.json");
    const ProgramRun run = RunGame(folder, data, "refresh 3000\nterminate\n", kVerboseRun);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const std::string& log = run.output;
    EXPECT_EQ(log.find("Exception"), std::string::npos) << log;
    for (const char* once :
         {"rewarded videos could not be initialised, retrying every 10 s",
          "interstitials could not be initialised, retrying every 10 s", "Ads: rewarded videos initialised",
          "Ads: interstitials initialised", "Ads: rewarded videos available: yes",
          "Ads: showing a rewarded video for sample-chest", "Ads: rewarded request for sample-chest ended: Completed",
          "AdSampleProbe: watched sample-chest: Completed", "AdSampleProbe: reward claimed yes, views left 2"})
        EXPECT_EQ(CountOccurrences(log, once), 1u) << once << "\n" << log;
    // Two failed starts 10 s apart come before the third, which succeeds.
    const std::vector<std::string> offers = LinesAfter(log, "AdSampleProbe: offered sample-chest after ");
    ASSERT_EQ(offers.size(), 1u) << log;
    const int seconds = std::stoi(offers[0]);
    EXPECT_GE(seconds, 20) << log;
    EXPECT_LT(seconds, 30) << log;
    const std::vector<std::string> ads = LinesAfter(log, "Ads: ");
    EXPECT_LT(IndexOf(ads, "rewarded videos initialised"), IndexOf(ads, "rewarded videos available: yes"));
    EXPECT_LT(IndexOf(ads, "showing a rewarded video for sample-chest"),
              IndexOf(ads, "rewarded request for sample-chest ended: Completed"));
}
}
