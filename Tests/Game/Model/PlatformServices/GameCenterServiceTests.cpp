// The game's Game Center service over the real social platform and the service's stand-in: the
// sign-in with its time limit on the virtual clock, progress reports before and after the
// achievement list, scores, the screens and the analytics of an unlock.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/PlatformServices/GameCenterService.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/String.h"
#include "Platform/GameKit/GameKitStandIn.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/SocialPlatforms.h"
#include "Tests/Support/GameCenterTestSupport.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace GameCenterServiceTestScripts
{
// Notes every sign-in result a callback hears.
class SignInHeard : public corvane::Object
{
    CORVANE_CLASS(SignInHeard, corvane::Object)
    void Heard(bool signedIn) { s_Heard.push_back(signedIn); }
    // Static although Heard is an instance method: HeardCallback makes a new listener each time
    // and does not hand it out, so the results are gathered here. There is one element for each
    // call, so the size also shows a callback that was called twice.
    static inline std::vector<bool> s_Heard;
};

// A root object that hears the sign-in broadcast.
class SignInBroadcastHeard : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SignInBroadcastHeard, KestrumEngine::CorvaneBehaviour)
    void OnGameCenterSignIn(bool signedIn) { s_Heard.push_back(signedIn); }
    static inline std::vector<bool> s_Heard;
};
}

// Both methods are found by name at run time, Heard through FindMethod and OnGameCenterSignIn
// through the broadcast, so each has to be listed in its class definition.
CORVANE_DEFINE_CLASS(GameCenterServiceTestScripts::SignInHeard, GameAssembly, "", "GameCenterServiceSignInHeard",
                     corvane::kClassPublic, CORVANE_METHOD(Heard))
CORVANE_DEFINE_CLASS(GameCenterServiceTestScripts::SignInBroadcastHeard, GameAssembly, "Tests",
                     "GameCenterSignInBroadcastHeard", corvane::kClassPublic, CORVANE_METHOD(OnGameCenterSignIn))

namespace
{
using GameCenterServiceTestScripts::SignInBroadcastHeard;
using GameCenterServiceTestScripts::SignInHeard;

// Moves two things separately: Seconds runs frames on the virtual clock, and
// DeliverGameCenterResults lets the platform's answers through. A test can therefore make the time
// limit pass before an answer arrives, or the answer arrive before the limit.
class GameCenterServiceTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        kestrum::test::ResetGameCenter();
        WaitTracker::Clear();
        SignInHeard::s_Heard.clear();
        SignInBroadcastHeard::s_Heard.clear();
        services::ProductAnalyticsStandIn::Get().Reset();
        services::ProductAnalyticsStandIn::Get().Initialise("analytics-key");
        BackendSessionState::AdvertisingTrackingEnabled = true;
    }
    void TearDown() override
    {
        BackendSessionState::AdvertisingTrackingEnabled = false;
        kestrum::test::ResetGameCenter();
        WaitTracker::Clear();
        services::ProductAnalyticsStandIn::Get().Reset();
        GameFixture::TearDown();
    }

    // Each call binds a new listener as the delegate's target. The 1 passed to FindMethod is the
    // number of Heard's parameters.
    static GameCenterSignInDone* HeardCallback()
    {
        auto* listener = static_cast<SignInHeard*>(corvane::NewObject(corvane::ClassOf<SignInHeard>()));
        return static_cast<GameCenterSignInDone*>(
            System::MulticastDelegate::New(corvane::ClassOf<GameCenterSignInDone>(), listener,
                                           *corvane::ClassOf<SignInHeard>().FindMethod("Heard", 1)));
    }
    static gamekit::GameKitStandIn& Service() { return gamekit::GameKitStandIn::Get(); }
    static corvane::String* Id(const char* id) { return corvane::String::New(id); }
    static gamekit::Achievement Stored(const char* id, double percent)
    {
        gamekit::Achievement achievement;
        achievement.identifier = id;
        achievement.percentComplete = percent;
        return achievement;
    }
    // The reports the service received, as "id percent".
    static std::vector<std::string> Reported()
    {
        // Reports are answered apart from the caller, so the list is read after the wait;
        // otherwise a report just sent could be missing from it.
        Service().WaitForAnswers();
        std::vector<std::string> reported;
        for (const gamekit::Achievement& achievement : Service().ReportedAchievements())
        {
            char percent[32];
            // The format drops trailing zeros, so 45.0 is written as 45 and the tests can compare
            // short texts such as "new45 45".
            std::snprintf(percent, sizeof percent, "%g", achievement.percentComplete);
            reported.push_back(achievement.identifier + " " + percent);
        }
        return reported;
    }
    static int UnlockEvents()
    {
        int count = 0;
        for (const auto& event : services::ProductAnalyticsStandIn::Get().Events())
            count += event.first == AnalyticsDispatcher::kAchievementEvent ? 1 : 0;
        return count;
    }
    // Frames of the player on the virtual clock (0.25 s each), without delivering the platform's answers.
    void Seconds(float seconds) { m_Loop->RunFrames(static_cast<int>(seconds / 0.25f)); }
};

TEST_F(GameCenterServiceTest, ASecondSignInStopsTheFirstTimeLimitAndTakesOnlyTheFirstAnswer)
{
    // Nobody signed in: each request's answer (false) waits in the platform's queue.
    Service().SetInstalled(true);
    GameCenterService::Authenticate(HeardCallback());
    EXPECT_TRUE(GameCenterService::get_IsAuthenticating());
    EXPECT_TRUE(WaitTracker::IsWaiting(GameCenterService::get_SignInWaitName())) << "the spinner shows";
    Seconds(5);
    GameCenterService::Authenticate(HeardCallback());
    // Now 11 s have passed since the first sign-in, beyond its limit of 10 s, but only 6 s since
    // the second. A timeout here could only come from the first limit still running.
    Seconds(6);
    EXPECT_TRUE(GameCenterService::get_IsAuthenticating()) << "the first time limit (10 s) was stopped";
    EXPECT_EQ(EntriesContaining(GameCenterService::kTimedOut), 0);
    EXPECT_TRUE(SignInHeard::s_Heard.empty());

    // The platform's answer ends the sign-in; a later one would find it over (the next test).
    kestrum::test::DeliverGameCenterResults(4);
    EXPECT_EQ(SignInHeard::s_Heard, std::vector<bool>{false}) << "one call, of the second callback only";
    EXPECT_FALSE(GameCenterService::get_IsAuthenticating());
    EXPECT_FALSE(WaitTracker::IsWaiting(GameCenterService::get_SignInWaitName()));
    // At least 18 s after the second sign-in, so its own limit would have run out by now if the
    // answer had not stopped it.
    Seconds(12);
    EXPECT_EQ(EntriesContaining(GameCenterService::kTimedOut), 0) << "the answer stopped the second time limit";
    EXPECT_EQ(SignInHeard::s_Heard.size(), 1u);
}

TEST_F(GameCenterServiceTest, ATimeLimitBeforeALateSuccessTellsFalseOnceAndTheSuccessChangesNothing)
{
    Service().SetInstalled(true);
    Service().SetLocalPlayer("local-1", false);
    // The sign-in shows its view first and succeeds afterwards. The success waits until the test
    // delivers it, which lets the time limit pass first.
    Service().SetSignIn(gamekit::SignIn::kViewThenSuccess);
    Service().SetStoredAchievements({Stored("a", 10)});
    GameCenterService::Authenticate(HeardCallback());
    // 9.5 s is 38 frames of 0.25 s and still under the limit of 10 s. The four frames of the next
    // step bring it to 10.5 s.
    Seconds(9.5f);
    EXPECT_TRUE(SignInHeard::s_Heard.empty());
    Seconds(1);
    EXPECT_EQ(SignInHeard::s_Heard, std::vector<bool>{false});
    EXPECT_EQ(EntriesContaining(GameCenterService::kTimedOut), 1);
    EXPECT_FALSE(WaitTracker::IsWaiting(GameCenterService::get_SignInWaitName()));

    kestrum::test::DeliverGameCenterResults(12);
    EXPECT_EQ(SignInHeard::s_Heard, std::vector<bool>{false}) << "the late success is not taken";
    EXPECT_TRUE(GameCenterService::get_IsAuthenticated()) << "signed in at the platform";
    EXPECT_EQ(GameCenterService::achievements, nullptr) << "no list was loaded";
    // The player counts as signed in, but achievements is still null. ReportProgress goes by the
    // list and not by the sign-in, so the report joins pendingReports.
    GameCenterService::ReportProgress(Id("a"), 50);
    EXPECT_TRUE(Reported().empty()) << "without the list a report waits";
    ASSERT_EQ(GameCenterService::pendingReports->get_Count(), 1);
}

TEST_F(GameCenterServiceTest, ProgressIsQueuedUntilTheListLoadsAndNeverSentAtTheSameOrALowerWholePercent)
{
    Service().SetStoredAchievements({Stored("held30", 30), Stored("done", 100)});
    GameCenterService::ReportProgress(Id("held30"), 30);
    // Replaces the 30 queued for the same id, although 20 is lower. While the list is not loaded
    // there is nothing to compare with; the comparison comes when the queue is sent.
    GameCenterService::ReportProgress(Id("held30"), 20);
    GameCenterService::ReportProgress(Id("new45"), 45);
    GameCenterService::ReportProgress(nullptr, 45);
    GameCenterService::ReportProgress(Id(""), 45);
    ASSERT_EQ(GameCenterService::pendingReports->get_Count(), 2) << "one record per id; no id, no record";
    EXPECT_EQ(GameCenterService::pendingReports->get_Item(0)->get_percentCompleted(), 20)
        << "the latest, not the highest";

    // Signing in loads the list, and that sends the queue: 20 is dropped against the held 30, and
    // new45 goes out because the list has no entry for it. The queue ends empty, so a dropped
    // record is not kept for later.
    kestrum::test::SignInGameCenterPlayer("local-1");
    ASSERT_NE(GameCenterService::achievements, nullptr);
    EXPECT_EQ(Reported(), std::vector<std::string>{"new45 45"}) << "20 is below the 30 the service holds";
    EXPECT_EQ(GameCenterService::pendingReports->get_Count(), 0);

    struct Row
    {
        const char* id;
        double progress;
        bool sent;
    };
    // Each row builds on the ones before it, so their order matters. 30.9 counts as 30 and is not
    // sent; 31 is sent and becomes the new mark, so 31.5, which counts as 31, is not. new45 went
    // out at 45 from the queue, so 44 is lower.
    const Row rows[] = {
        {"held30", 30.9, false},                                                // the same whole percent
        {"held30", 31, true},    {"held30", 31.5, false}, {"unknown", 0, true}, // 0 is above "never reported"
        {"unknown", 0, false},   {"new45", 44, false},
    };
    // Starts at 1 because Reported lists all reports since the test began, and new45 has already
    // gone out.
    size_t expected = 1;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.id) + " " + std::to_string(row.progress));
        GameCenterService::ReportProgress(Id(row.id), row.progress);
        expected += row.sent ? 1 : 0;
        EXPECT_EQ(Reported().size(), expected);
    }
    // An unlock is logged when the success of its report arrives, so the answers are delivered
    // before counting. None of the reports so far has reached 100.
    kestrum::test::DeliverGameCenterResults();
    EXPECT_EQ(UnlockEvents(), 0);

    // Unlock reports 100 percent, and the loaded list already holds done at 100, so nothing is
    // sent.
    GameCenterService::Unlock(GameCenterEntry::New(Id("done")));
    EXPECT_EQ(Reported().size(), expected) << "already at 100";
    GameCenterService::Unlock(GameCenterEntry::New(Id("fresh")));
    EXPECT_EQ(Reported().back(), "fresh 100");
    kestrum::test::DeliverGameCenterResults();
    EXPECT_EQ(UnlockEvents(), 1) << "reaching 100 is logged to analytics once the report succeeded";
    GameCenterService::Unlock(GameCenterEntry::New(Id("fresh")));
    EXPECT_EQ(Reported().back(), "fresh 100") << "sent once";
    // The three Unlock calls add one report between them, the first one for fresh.
    EXPECT_EQ(Reported().size(), expected + 1);
}

TEST_F(GameCenterServiceTest, AFailedReportIsLoggedAndNotLoggedToAnalytics)
{
    kestrum::test::SignInGameCenterPlayer("local-1");
    Service().SetFailure(gamekit::Request::kReportAchievement, "offline");
    GameCenterService::ReportProgress(Id("fresh"), 100);
    kestrum::test::DeliverGameCenterResults();
    EXPECT_EQ(UnlockEvents(), 0);
    EXPECT_EQ(EntriesContaining(std::string(GameCenterService::kProgressFailed) + "fresh"), 1);
    Service().SetFailure(gamekit::Request::kReportAchievement, "");
    GameCenterService::ReportProgress(Id("fresh"), 100);
    // The one entry is the failed attempt. It already counts as 100 for fresh, so the second
    // report is not higher and is not sent, even though the service would accept it now.
    EXPECT_EQ(Reported().size(), 1u) << "the failed report is not repeated in this run";
}

TEST_F(GameCenterServiceTest, ScoresAndScreensNeedASignedInPlayer)
{
    GameCenterService::ReportScore(7, Id("stages"));
    GameCenterService::ShowAchievements();
    GameCenterService::ShowLeaderboards();
    // Waits so that a score sent by mistake would have arrived before the list is checked for
    // being empty.
    Service().WaitForAnswers();
    EXPECT_TRUE(Service().ReportedScores().empty()) << "signed out: dropped, not queued";
    EXPECT_EQ(EntriesContaining("Game Center: showing"), 0);
    EXPECT_EQ(EntriesContaining(GameCenterService::kSignInStarted), 0) << "no sign-in prompt";
    EXPECT_FALSE(GameCenterService::get_IsAuthenticating());

    kestrum::test::SignInGameCenterPlayer("local-1");
    GameCenterService::ReportScore(7, Id("stages"));
    Service().WaitForAnswers();
    // Exactly one score: the 7 reported while signed out did not come along with the sign-in.
    ASSERT_EQ(Service().ReportedScores().size(), 1u);
    EXPECT_EQ(Service().ReportedScores()[0].value, 7);
    EXPECT_EQ(Service().ReportedScores()[0].leaderboardIdentifier, "stages");
    GameCenterService::ShowAchievements();
    EXPECT_EQ(EntriesContaining(GameCenterService::kShowingAchievements), 1);
}

TEST_F(GameCenterServiceTest, ANotInstalledServiceAnswersFalseAtOnceAndEveryRootHearsIt)
{
    // The broadcast reaches its receivers by method name. If the constant changed without the
    // method in SignInBroadcastHeard, this fails at compile time instead of leaving a broadcast
    // that nobody hears.
    static_assert(std::string_view(GameCenterService::kSignInMessage) == "OnGameCenterSignIn");
    KestrumEngine::GameObject::New(corvane::String::New("Root"))->AddComponent<SignInBroadcastHeard>();
    // This test never calls SetInstalled, so the answer comes within this call: the checks below
    // run with no frame and no delivery in between.
    GameCenterService::Authenticate(HeardCallback());
    EXPECT_EQ(SignInBroadcastHeard::s_Heard, std::vector<bool>{false});
    EXPECT_EQ(SignInHeard::s_Heard, std::vector<bool>{false});
    EXPECT_FALSE(GameCenterService::get_IsAuthenticating());
    EXPECT_FALSE(WaitTracker::IsWaiting(GameCenterService::get_SignInWaitName()));
    // 12 s is past the limit of 10 s, so a limit left running would add a second false and a log
    // entry.
    Seconds(12);
    EXPECT_EQ(SignInHeard::s_Heard, std::vector<bool>{false}) << "no time limit runs after the answer";
    EXPECT_EQ(EntriesContaining(GameCenterService::kTimedOut), 0);
}
}
