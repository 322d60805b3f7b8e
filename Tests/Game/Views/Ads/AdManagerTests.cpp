/*
 * Drives the ad manager against a scripted mediation client and checks the answer to each request
 * together with its side effects on music, waits, analytics and stored rewards. Fresh replaces the
 * running manager and the client's script; a test then asks through the static Show methods,
 * NotingCallback puts the answer into Results(), and the test runs frames until it arrives.
 * Refusals answer inside the call, while shown ads need frames to pass. The settings store
 * outlives a manager, so placement states carry over from one Fresh to the next within a test.
 */
#include "Classes/Kestrum/DeviceFacts.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Ads/AdAnalytics.h"
#include "Game/Model/Ads/AdPlacement.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Views/Ads/AdManager.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/CrashReporterStandIn.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "Tests/Game/Model/Ads/AdTestRig.h"
#include "Tests/Support/ScopedCommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace ad_manager_tests
{
using services::AdMediationStandIn;
using Script = AdMediationStandIn::Script;
using Timing = AdMediationStandIn::RewardTiming;

corvane::String* Name(const char* text)
{
    return corvane::String::New(text);
}

// Results() holds plain integers, so the expected enum values are converted before they are
// compared.
int32_t Code(AdResult result)
{
    return static_cast<int32_t>(result);
}

// Counts the lines that contain the fragment, not its occurrences. A short fragment matches
// widely: "show rewarded" counts shows for whichever placement the client was given.
size_t Count(const std::vector<std::string>& lines, const std::string& fragment)
{
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

constexpr char kChest[] = "chest";

class AdManagerFlowTest : public kestrum::test::AdManagerTest
{
protected:
    // A manager of its own over a fresh client playing the script, initialised when the app key
    // is given and the script lets it.
    AdManager* Fresh(const Script& script, const char* appKey = "app-key", int32_t daily = 10)
    {
        // The old manager has to be gone before the new one starts, because a manager that finds
        // another one running removes itself. DestroyImmediate does not wait for the end of a
        // frame.
        if (AdManager* running = AdManager::get_Instance())
            KestrumEngine::Object::DestroyImmediate(running->get_gameObject());
        AdManager::Reset();
        Client().Reset();
        // The script must be set before StartManager: with an app key the first initialisation
        // call is made during the start, before a frame has run.
        Client().SetScript(script);
        services::ProductAnalyticsStandIn::Get().Reset();
        services::ProductAnalyticsStandIn::Get().Initialise("ad-tests");
        // A stock of 10 views that refills by 1 every 60 minutes, with the daily allowance chosen
        // by the caller. "chest" is the one configured placement, so other names in these tests
        // have no configuration.
        m_Manager = StartManager(appKey, {AdPlacementConfig::New(Name(kChest), 10, 60, 1, daily)});
        return m_Manager;
    }
    static Script Filled()
    {
        // A default script reports no fill, so tests that need an ad to show begin from this one.
        Script script;
        script.fill = true;
        return script;
    }
    // Runs until the request has answered (or the seconds passed); the loop's seconds it took.
    double RunUntilAnswered(double maxSeconds = 40.0)
    {
        const double begin = KestrumEngine::Time::get_unscaledTime();
        // A frame counts as a quarter of a second here, so the default of 40 seconds allows 160
        // frames. An older answer still in Results() would satisfy the wait, so a test that asks
        // again clears the list first.
        RunFramesUntil([] { return !Results().empty(); }, static_cast<int>(maxSeconds / 0.25));
        return KestrumEngine::Time::get_unscaledTime() - begin;
    }
    // -1 is only the fallback for a missing key, so another value means that something was written
    // to the switch.
    bool MusicStoredSwitch() { return Settings()->Get<int32_t>(Name(GameAudio::kMusicOffKey), -1) != -1; }

    AdManager* m_Manager = nullptr;
};

TEST_F(AdManagerFlowTest, ARefusedRewardedRequestAnswersByTheFirstCheckThatFailsAndTouchesNoMusic)
{
    // The cases pin the order of the checks by failing several at once. With no app key and no
    // internet the answer is NoInternet, so the internet is checked before the initialisation;
    // with a daily allowance of 0 as well it is NotAllowed, so the limits are checked before both.
    const struct
    {
        const char* label;
        Script script;
        const char* appKey;
        int32_t daily;
        InternetReachability reachability;
        bool waitForInit;
        const char* placement;
        AdResult result;
        bool limitEvent;
    } cases[] = {
        {"no app key", Filled(), "", 10, kReachableViaLocalAreaNetwork, false, kChest, AdResult::NotInitialized, false},
        {"no app key, no internet", Filled(), "", 10, kNotReachable, false, kChest, AdResult::NoInternet, false},
        {"limits come before the internet", Filled(), "", 0, kNotReachable, false, kChest, AdResult::NotAllowed, true},
        {"not initialised yet", Filled(), "app-key", 10, kReachableViaLocalAreaNetwork, false, kChest,
         AdResult::NotInitialized, false},
        {"initialised, nothing reported", Filled(), "app-key", 10, kReachableViaLocalAreaNetwork, true, kChest,
         AdResult::AvailabilityUnknown, false},
        {"no fill reported", Script{}, "app-key", 10, kReachableViaLocalAreaNetwork, true, kChest,
         AdResult::NotAvailable, false},
        {"capped",
         [] {
             // The cap is put on the client's default rewarded placement although the request
             // names "chest": rewarded videos are requested from the client under that default
             // name, and the game's placement serves limits and reporting.
             Script script = Filled();
             script.capped = {AdManager::kDefaultRewardedPlacement};
             return script;
         }(),
         "app-key", 10, kReachableViaLocalAreaNetwork, true, kChest, AdResult::Capped, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        SetInternetReachabilityForTests(c.reachability);
        AdManager* manager = Fresh(c.script, c.appKey, c.daily);
        if (c.waitForInit)
        {
            // Allows 40 frames, about 10 seconds.
            ASSERT_TRUE(RunFramesUntil([&] { return manager->rewardedInitialised; }, 40));
            // AvailabilityUnknown exists only between the initialisation and the client's first
            // availability report, so that case must ask without waiting for the report.
            if (c.result != AdResult::AvailabilityUnknown)
            {
                ASSERT_TRUE(RunFramesUntil([&] { return manager->rewardedAvailabilityReported; }, 40));
            }
        }
        // Drops whatever was sent while the manager started, so the counts below belong to the
        // request alone.
        services::ProductAnalyticsStandIn::Get().Reset();
        services::ProductAnalyticsStandIn::Get().Initialise("ad-tests");
        Results().clear();
        AdManager::ShowRewarded(NotingCallback(), Name(c.placement));
        // No frame has run since the call, so a refusal has to answer before ShowRewarded returns.
        EXPECT_EQ(Results(), std::vector<int32_t>{Code(c.result)});
        const std::vector<std::string> events = AnalyticsEvents();
        EXPECT_EQ(Count(events, AdAnalytics::kRewardedResultEvent), 1u);
        // The closing quote makes the fragment match the whole result name and not just its
        // beginning.
        EXPECT_EQ(Count(events, std::string("\"result\":\"") + AdAnalytics::ResultName(c.result)->ToUtf8() + "\""), 1u);
        EXPECT_EQ(Count(events, AdAnalytics::kLimitReachedEvent), c.limitEvent ? 1u : 0u);
        EXPECT_FALSE(WaitTracker::get_IsAnyWaiting());
        // A refused request may leave the audio never initialised, so its mute state is asked only
        // when it is.
        EXPECT_FALSE(GameAudio::get_IsInitialized() && GameAudio::IsMuted(true));
        EXPECT_EQ(std::count(Client().Calls().begin(), Client().Calls().end(),
                             std::string("show rewarded ") + AdManager::kDefaultRewardedPlacement),
                  0);
    }
    SetInternetReachabilityForTests(kReachableViaLocalAreaNetwork);
    Results().clear();
    services::ProductAnalyticsStandIn::Get().Reset();
    services::ProductAnalyticsStandIn::Get().Initialise("ad-tests");
    // The manager of the last case is still running and its client still caps the default
    // placement. The answer is NotAllowed and not Capped, so a missing configuration is noticed
    // before the client's cap matters.
    AdManager::ShowRewarded(NotingCallback(), Name("unknown"));
    EXPECT_EQ(Results(), std::vector<int32_t>{Code(AdResult::NotAllowed)});
    EXPECT_EQ(ErrorsContaining(AdManager::kNoConfigError), 1);
    EXPECT_TRUE(AnalyticsEvents().empty()) << "a placement without configuration sends no event";
}

TEST_F(AdManagerFlowTest, AShownRewardedVideoAnswersOnceAndOnlyARewardTheClientGrantedIsLeftToClaim)
{
    // The two late rewards bracket the time the manager waits after a close: one after 0.5 s still
    // counts, one after 1.5 s comes when Closed has already been answered and must leave nothing
    // to claim. Without openSeconds the ad never opens, so only the timeout can answer.
    const struct
    {
        const char* label;
        std::function<void(Script&)> change;
        AdResult result;
        bool rewardPending;
    } cases[] = {
        {"reward before the close", [](Script&) {}, AdResult::Completed, true},
        {"reward 0.5 s after the close",
         [](Script& s) {
             s.reward = Timing::kAfterClose;
             s.rewardAfterCloseSeconds = 0.5;
         },
         AdResult::Completed, true},
        {"reward 1.5 s after the close",
         [](Script& s) {
             s.reward = Timing::kAfterClose;
             s.rewardAfterCloseSeconds = 1.5;
         },
         AdResult::Closed, false},
        {"closed without a reward", [](Script& s) { s.reward = Timing::kNever; }, AdResult::Closed, false},
        {"the show fails", [](Script& s) { s.showFails = true; }, AdResult::ShowFailed, false},
        {"the ad never opens", [](Script& s) { s.openSeconds.reset(); }, AdResult::TimedOut, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        Script script = Filled();
        // The change has to be made before Fresh, which hands the script to the client.
        c.change(script);
        AdManager* manager = Fresh(script);
        RunUntilReady(manager);
        ASSERT_TRUE(AdManager::IsRewardedAvailable(Name(kChest)));
        Results().clear();
        EXPECT_FALSE(GameAudio::IsMuted(true));
        AdManager::ShowRewarded(NotingCallback(), Name(kChest));
        // The mute and the wait begin inside ShowRewarded, before the next frame.
        EXPECT_TRUE(GameAudio::IsMuted(true)) << "the music is muted while the ad runs";
        EXPECT_TRUE(WaitTracker::IsWaiting(Name(AdRequestWaits::kRewardedWait)));
        const double took = RunUntilAnswered();
        // Runs on well past the answer, so that a second answer or a late reward would show up in
        // the checks below.
        RunSeconds(30.0);
        EXPECT_EQ(Results(), std::vector<int32_t>{Code(c.result)}) << "exactly one answer";
        if (c.result == AdResult::TimedOut)
        {
            // The timeout is noticed on a frame, so the measured time may be off by a little more
            // than two frames of 0.25 s.
            EXPECT_NEAR(took, AdRequestWaits::kShowTimeoutSeconds, 0.6);
        }
        EXPECT_FALSE(GameAudio::IsMuted(true));
        EXPECT_FALSE(MusicStoredSwitch()) << "the temporary mute never reaches the stored switch";
        EXPECT_FALSE(WaitTracker::get_IsAnyWaiting());
        EXPECT_EQ(AdManager::IsRewardPending(Name(kChest)), c.rewardPending);
        // Claiming returns true once and takes the reward. It also leaves nothing pending in the
        // stored state, which the next case's manager would otherwise load.
        EXPECT_EQ(AdManager::ClaimReward(Name(kChest)), c.rewardPending);
        EXPECT_FALSE(AdManager::ClaimReward(Name(kChest))) << "a reward is claimed once";
        EXPECT_EQ(Count(AnalyticsEvents(), std::string("\"result\":\"") + AdAnalytics::ResultName(c.result)->ToUtf8()),
                  1u);
    }
}

TEST_F(AdManagerFlowTest, AMusicMutedByThePlayerStaysMutedAfterTheAd)
{
    AdManager* manager = Fresh(Filled());
    RunUntilReady(manager);
    // Mutes the music as the player's own choice, which is stored. After the ad the manager has to
    // return to the state it found; simply unmuting would override the player.
    GameAudio::SetMuted(true, true);
    AdManager::ShowRewarded(NotingCallback(), Name(kChest));
    RunUntilAnswered();
    EXPECT_TRUE(GameAudio::IsMuted(true));
    // The stored switch is still 1, so the end of the ad did not rewrite the choice either.
    EXPECT_EQ(Settings()->Get<int32_t>(Name(GameAudio::kMusicOffKey), -1), 1);
}

TEST_F(AdManagerFlowTest, ARewardOutlivesTheRunOnceGrantedButARunEndedMidShowLeavesNone)
{
    for (bool granted : {false, true})
    {
        SCOPED_TRACE(granted ? "ended after the reward" : "ended while the ad played");
        // The stored states outlive Fresh, so without this the second pass would start from what
        // the first one left.
        Settings()->DeleteKey<AdManager::States*>(Name(AdManager::kStatesKey));
        Script script = Filled();
        script.reward = Timing::kAfterClose;
        // The reward comes half a second after the close, which leaves a stretch in which the ad
        // has been requested but nothing is granted yet.
        script.rewardAfterCloseSeconds = 0.5;
        AdManager* manager = Fresh(script);
        RunUntilReady(manager);
        AdManager::ShowRewarded(NotingCallback(), Name(kChest));
        // This state belongs to the running manager, so it is read only before Fresh replaces that
        // manager.
        AdPlacementState* state = manager->FindState(Name(kChest));
        if (granted)
        {
            ASSERT_TRUE(RunFramesUntil([&] { return state->rewardPending; }, 80));
        }
        else
            ASSERT_TRUE(RunFramesUntil([&] { return Count(Client().Calls(), "show rewarded") == 1; }, 8));
        // The process ends: the next run's manager reads what the store kept.
        Fresh(Script{});
        // Only the pass that waited for the grant finds a reward. The other one ended as soon as
        // the client was asked to show, so a show that has merely begun must not be stored as a
        // pending reward.
        EXPECT_EQ(AdManager::IsRewardPending(Name(kChest)), granted);
    }
}

TEST_F(AdManagerFlowTest, InterstitialsAnswerByTheirShownEventAndLoadTheNextAfterEveryClose)
{
    for (bool skipsShown : {false, true})
    {
        SCOPED_TRACE(skipsShown ? "closed without shown" : "shown and closed");
        Script script = Filled();
        script.interstitialSkipsShown = skipsShown;
        AdManager* manager = Fresh(script);
        RunUntilReady(manager);
        // Taken once the first interstitial is ready, so exactly one more load has to follow the
        // close.
        const size_t loads = Count(Client().Calls(), "load");
        Results().clear();
        // A null placement falls back to the default interstitial placement, as the client's calls
        // confirm below.
        AdManager::ShowInterstitial(NotingCallback(), nullptr);
        EXPECT_TRUE(WaitTracker::IsWaiting(Name(AdRequestWaits::kInterstitialWait)));
        RunUntilAnswered();
        // The close alone does not count as a view: without the shown event before it the answer
        // is Closed, with it Completed.
        EXPECT_EQ(Results(), std::vector<int32_t>{Code(skipsShown ? AdResult::Closed : AdResult::Completed)});
        EXPECT_EQ(Count(Client().Calls(), "load"), loads + 1);
        EXPECT_EQ(Count(Client().Calls(), std::string("show interstitial ") + AdManager::kDefaultInterstitialPlacement),
                  1u);
        EXPECT_FALSE(GameAudio::IsMuted(true));
        EXPECT_EQ(Count(AnalyticsEvents(), AdAnalytics::kInterstitialResultEvent), 1u);
        EXPECT_TRUE(RunFramesUntil([&] { return manager->interstitialReady; }, 8)) << "the next one loaded";
    }
}

TEST_F(AdManagerFlowTest, APlacementOnlyAnInterstitialCanServeIsAvailableUnlessItsPlacementIsCapped)
{
    Script script = Filled();
    script.capped = {"capped-spot"};
    AdManager* manager = Fresh(script);
    RunUntilReady(manager);
    // The interstitial loaded earlier stays ready when the fill goes; only new loads and the
    // rewarded videos are affected. That makes "between-levels" a placement that an interstitial
    // alone can serve.
    Client().SetFill(false);
    RunFramesUntil([&] { return !manager->rewardedAvailable; }, 4);
    EXPECT_FALSE(AdManager::IsRewardedAvailable(Name("between-levels")));
    EXPECT_TRUE(AdManager::IsAdAvailable(Name("between-levels")));
    EXPECT_FALSE(AdManager::IsAdAvailable(Name("capped-spot")));
    // The name given here goes to the client as it is, so a cap on that one placement refuses it
    // while "between-levels" still works with the same loaded ad.
    AdManager::ShowInterstitial(NotingCallback(), Name("capped-spot"));
    EXPECT_EQ(Results(), std::vector<int32_t>{Code(AdResult::Capped)});

    Results().clear();
    // ShowAd has no rewarded video to use and turns to the interstitial, which uses up the one
    // that was loaded.
    AdManager::ShowAd(NotingCallback(), Name("between-levels"));
    RunUntilAnswered();
    EXPECT_EQ(Results(), std::vector<int32_t>{Code(AdResult::Completed)});
    EXPECT_EQ(Count(Client().Calls(), "show interstitial between-levels"), 1u);
    Results().clear();
    AdManager::ShowInterstitial(NotingCallback(), Name("between-levels"));
    EXPECT_EQ(Results(), std::vector<int32_t>{Code(AdResult::NotAvailable)}) << "none loaded without fill";
}

TEST_F(AdManagerFlowTest, LosingTheRewardedFillSendsOneEventWithTheClosesSoFar)
{
    AdManager* manager = Fresh(Filled());
    RunUntilReady(manager);
    AdManager::ShowRewarded(NotingCallback(), Name(kChest));
    RunUntilAnswered();
    // Repeats the state the client is already in, then loses the fill, then reports the loss
    // again. Only the change from available to unavailable may send the event, so three reports
    // give one.
    Client().SetFill(true);
    // The condition is never true, so this simply runs two frames and lets the client's report
    // arrive.
    RunFramesUntil([] { return false; }, 2);
    Client().SetFill(false);
    RunFramesUntil([] { return false; }, 2);
    Client().SetFill(false);
    RunFramesUntil([] { return false; }, 2);
    const std::vector<std::string> events = AnalyticsEvents();
    EXPECT_EQ(Count(events, AdAnalytics::kAvailabilityLostEvent), 1u);
    // The one video closed above is counted in the event, and the number is sent as text.
    EXPECT_EQ(Count(events, "{\"closes\":\"1\"}"), 1u);
    EXPECT_EQ(AdManager::ClaimReward(Name(kChest)), true);
}

TEST_F(AdManagerFlowTest, FailedInitialisationsAreRetriedEvery10SecondsWithOneWarningPerAdType)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    Script script = Filled();
    script.rewardedInitFailures = 2;
    script.interstitialInitFailures = 2;
    AdManager* manager = Fresh(script);
    auto inits = [] { return Count(Client().Calls(), "init rewarded app-key"); };
    // The first attempt is made during the start. The next is still absent at 5 s, present at 12 s
    // and followed by the third at 22 s; the spare seconds leave room for the client's answers.
    EXPECT_EQ(inits(), 1u);
    RunSeconds(5.0);
    EXPECT_EQ(inits(), 1u);
    RunSeconds(7.0);
    EXPECT_EQ(inits(), 2u);
    EXPECT_FALSE(manager->rewardedInitialised);
    RunSeconds(10.0);
    EXPECT_EQ(inits(), 3u);
    RunSeconds(2.0);
    EXPECT_TRUE(manager->rewardedInitialised);
    EXPECT_TRUE(manager->interstitialInitialised);
    RunSeconds(30.0);
    // Two scripted failures and one success make three attempts, and the retries stop there.
    EXPECT_EQ(inits(), 3u) << "no attempt after the success";
    EXPECT_EQ(Count(Client().Calls(), "init interstitial app-key"), 3u);
    // Two attempts failed for each ad type, but the warning is logged for the first of them only.
    EXPECT_EQ(EntriesContaining("rewarded videos could not be initialised"), 1);
    EXPECT_EQ(EntriesContaining("interstitials could not be initialised"), 1);
    EXPECT_EQ(EntriesContaining("Ads: rewarded videos initialised"), 1);
}

TEST_F(AdManagerFlowTest, TheResultEventsCarryTheirKeysToAnalyticsAndTheCrashReports)
{
    // Without an app key nothing is initialised, so both requests are refused at once and no
    // frames are needed.
    AdManager* manager = Fresh(Script{}, "");
    AdManager::ShowRewarded(NotingCallback(), Name(kChest));
    AdManager::ShowInterstitial(NotingCallback(), Name("between-levels"));
    (void)manager;
    const std::vector<std::string> events = AnalyticsEvents();
    ASSERT_EQ(events.size(), 2u);
    // A refused request is not a view, so the count stays at 0. Numbers are sent as text, and the
    // order of the keys is part of the comparison.
    EXPECT_EQ(events[0], std::string(AdAnalytics::kRewardedResultEvent) +
                             " {\"rewarded_placement\":\"chest\",\"result\":\"NotInitialized\",\"views\":\"0\","
                             "\"reachability\":\"ReachableViaLocalAreaNetwork\"}");
    EXPECT_EQ(events[1], std::string(AdAnalytics::kInterstitialResultEvent) +
                             " {\"interstitial_placement\":\"between-levels\",\"result\":\"NotInitialized\","
                             "\"reachability\":\"ReachableViaLocalAreaNetwork\"}");
    const auto crash = services::CrashReporterStandIn::Get().CustomEvents();
    // Each request is reported to the crash reporter as well, under that service's own event and
    // key names, along with a readable breadcrumb.
    ASSERT_EQ(crash.size(), 2u);
    EXPECT_EQ(crash[0].name, AdAnalytics::kCrashRewardedEvent);
    EXPECT_EQ(crash[0].attributes.at(AdAnalytics::kCrashRewardedPlacementKey), "chest");
    EXPECT_EQ(crash[1].attributes.at(AdAnalytics::kCrashResultKey), "NotInitialized");
    const auto crumbs = services::CrashReporterStandIn::Get().Breadcrumbs();
    EXPECT_EQ(Count(crumbs, "Rewarded ad chest: NotInitialized, views 0"), 1u);
    EXPECT_EQ(Count(crumbs, "Interstitial ad between-levels: NotInitialized"), 1u);
}

TEST_F(AdManagerFlowTest, ASecondManagerRemovesItselfAndTheFirstKeepsServing)
{
    AdManager* first = Fresh(Script{}, "");
    auto* host = KestrumEngine::GameObject::New(Name("Second Ads"));
    host->AddComponent<AdManager>();
    // The second manager needs a frame to remove its object.
    m_Loop->RunFrame();
    // The pointer itself is still not null; op_Implicit is what tells whether the engine object
    // behind it is alive.
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(host));
    EXPECT_EQ(AdManager::get_Instance(), first);
}
}
