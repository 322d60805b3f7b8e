#include "Platform/Services/AdMediationStandIn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using services::AdMediationStandIn;
using Kind = AdMediationStandIn::EventKind;
using Type = AdMediationStandIn::AdType;

class AdMediationStandInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Client().Reset();
        // The listener writes into this fixture, so it must not be called once the fixture is
        // gone.
        Client().SetListener([this](const AdMediationStandIn::Event& event) { m_Events.push_back(event); });
    }
    void TearDown() override { Client().Reset(); }
    static AdMediationStandIn& Client() { return AdMediationStandIn::Get(); }
    // Reduces the events to their kinds, so that a whole sequence can be compared at once.
    std::vector<Kind> Kinds() const
    {
        std::vector<Kind> kinds;
        for (const auto& event : m_Events)
            kinds.push_back(event.kind);
        return kinds;
    }
    void StartBoth()
    {
        Client().Start();
        Client().Initialise(Type::kRewarded, "key", "user");
        Client().Initialise(Type::kInterstitial, "key", "user");
    }
    std::vector<AdMediationStandIn::Event> m_Events;
};

TEST_F(AdMediationStandInTest, UnscriptedItInitialisesButNeverFillsShowsOrRewards)
{
    StartBoth();
    Client().Advance(1.0);
    Client().LoadInterstitial();
    Client().ShowRewarded("chest");
    Client().ShowInterstitial("between");
    Client().Advance(100.0);
    // Without a script both types initialise, but no ad is there. The load raises no event at all,
    // and each show ends in its failure.
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::kInitSucceeded, Kind::kInitSucceeded, Kind::kRewardedAvailability,
                                          Kind::kRewardedShowFailed, Kind::kInterstitialShowFailed}));
    // Index 2 is the availability event from the list above.
    EXPECT_FALSE(m_Events[2].available);
}

TEST_F(AdMediationStandInTest, ScriptedFailuresAreCountedPerAdTypeWhenEachAnswerFallsDue)
{
    Client().Start();
    Client().Initialise(Type::kRewarded, "key", "user");
    // Set after the attempt: the answer still follows it.
    AdMediationStandIn::Script script;
    // One failure, for rewarded ads only. The first rewarded attempt uses it up, so the second
    // succeeds, and the interstitial attempt neither uses it nor suffers from it.
    script.rewardedInitFailures = 1;
    Client().SetScript(script);
    Client().Advance(0.4);
    EXPECT_TRUE(m_Events.empty()) << "nothing before its time";
    Client().Advance(0.5);
    Client().Initialise(Type::kRewarded, "key", "user");
    Client().Initialise(Type::kInterstitial, "key", "user");
    Client().Advance(2.0);
    ASSERT_GE(m_Events.size(), 3u);
    EXPECT_EQ(m_Events[0].kind, Kind::kInitFailed);
    EXPECT_EQ(m_Events[1].kind, Kind::kInitSucceeded);
    EXPECT_EQ(m_Events[2].kind, Kind::kInitSucceeded);
    EXPECT_TRUE(Client().IsInitialised(Type::kRewarded));
    EXPECT_TRUE(Client().IsInitialised(Type::kInterstitial));
}

TEST_F(AdMediationStandInTest, AFilledRewardedVideoPlaysItsTimelineAndCapsItsPlacementAfterTheScriptedShows)
{
    AdMediationStandIn::Script script;
    script.fill = true;
    script.openSeconds = 2.0;
    script.watchSeconds = 10.0;
    script.reward = AdMediationStandIn::RewardTiming::kAfterClose;
    script.rewardAfterCloseSeconds = 0.5;
    script.cappedAfterShows = {{"chest", 1}};
    Client().SetScript(script);
    StartBoth();
    Client().Advance(5.0);
    // Drops the events of the start, so the lists below hold only what the show causes.
    m_Events.clear();
    EXPECT_FALSE(Client().IsCapped("chest"));
    Client().ShowRewarded("chest");
    // The cap of 1 takes effect with the call to show, before the video has opened.
    EXPECT_TRUE(Client().IsCapped("chest"));
    // Shown at 5.0, the video opens at 5 + 2 = 7, closes at 7 + 10 = 17 and gives its reward at 17
    // + 0.5 = 17.5. The steps stop just before or exactly on these times.
    Client().Advance(6.9);
    EXPECT_TRUE(m_Events.empty());
    Client().Advance(7.0);
    EXPECT_EQ(Kinds(), std::vector<Kind>{Kind::kRewardedOpened});
    Client().Advance(17.0);
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::kRewardedOpened, Kind::kRewardedClosed}));
    Client().Advance(17.5);
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::kRewardedOpened, Kind::kRewardedClosed, Kind::kRewardGranted}));
    Client().Advance(10.0);
    EXPECT_EQ(Client().Now(), 17.5) << "the clock never goes back";
}

TEST_F(AdMediationStandInTest, AnInterstitialNeedsALoadAndIsUsedUpByItsShow)
{
    AdMediationStandIn::Script script;
    script.fill = true;
    Client().SetScript(script);
    StartBoth();
    Client().Advance(1.0);
    Client().LoadInterstitial();
    // Gives the load time to finish; a show needs an ad that has already arrived.
    Client().Advance(2.0);
    m_Events.clear();
    Client().ShowInterstitial("between");
    // The first show has used up the loaded ad, so this one fails. Its failure is raised before
    // the first show's own events, which is why it leads the list below.
    Client().ShowInterstitial("between");
    Client().Advance(20.0);
    EXPECT_EQ(Kinds(),
              (std::vector<Kind>{Kind::kInterstitialShowFailed, Kind::kInterstitialShown, Kind::kInterstitialClosed}));
    // The log keeps the placement with the call, and moving the clock adds no entry.
    EXPECT_EQ(Client().Calls().back(), "show interstitial between");
}
}
