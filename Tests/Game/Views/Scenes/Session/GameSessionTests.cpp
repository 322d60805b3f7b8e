/*
 * Drives a game session through its life: start, sign-in, pause, quit and unsubscribing, and reads
 * the effects back from stores, logged entries and models. Game::StartSession builds the session
 * and hangs its handlers on static callbacks such as SessionClock::GoingAway; many tests invoke
 * those callbacks directly in place of the engine or a service. Because callbacks, view answers
 * and service flags are static, they outlive a test, so the tests that replace some put them back
 * at their end. Two tests need no session: one asks another account's session for its base
 * answers, the other checks the duration format by itself.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Reminders/NotificationPlanner.h"
#include "Game/Model/PlatformServices/GameCenterService.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/SceneFlow/CloudStoreSync.h"
#include "Game/Model/SceneFlow/SingleInstance.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Scenes/Session/FriendDataRequest.h"
#include "Game/Model/Scenes/Session/FriendSessions.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Screens/SceneLoadCompleted.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/Sharing/ShareService.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/Creatures/Common/GameClock.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Services/NotificationServiceStandIn.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"
#include "Runtime/FileSystems/FileSystemPlatform.h"
#include "Tests/Game/Views/Scenes/Session/GameSessionFixture.h"
#include "Tests/Support/CacheTestSupport.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScopedCommandLine.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
corvane::String* SessionText(const char* text)
{
    return corvane::String::New(text);
}

// A null string becomes "(null)", so an expectation of "" fails with a readable text when the code
// returns null, and nothing dereferences it.
std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "(null)";
}

// Compares whole lines, so a reported line that merely contains the session start's text does not
// count. A number rather than a yes or no lets the caller tell one start from a repeated one.
int SessionStartReports()
{
    int count = 0;
    for (corvane::String* line : *AnalyticsDispatcher::get_Reported())
        count += Utf8(line) == AnalyticsDispatcher::kSessionStart ? 1 : 0;
    return count;
}

using GameSessionTest = kestrum::test::GameSessionFixture;

TEST_F(GameSessionTest, StartingDeletesTheSharePicturesAnEarlierRunLeftAndNothingElse)
{
    kestrum::test::ScopedFileSystem fileSystem;
    kestrum::test::TemporaryFolder caches;
    kestrum::test::CachesFolderPlatform platform(caches.Path());
    // The platform is a local object handed over by pointer, so it has to be installed before the
    // start and withdrawn before this scope ends.
    SetFileSystemPlatform(&platform);
    // The flag is static and an earlier test's start may have left it set; clearing it makes this
    // start count as the first of a run.
    ShareService::leftoversDeleted = false;
    // Two names carry the share prefix and one does not, which tells a deletion by name from an
    // emptied folder. Each stream is a temporary, closed at the end of its statement, so the files
    // are complete on disk before the session starts.
    for (const char* name : {"share-a1.png", "share-b2.png", "notes.png"})
        std::ofstream(caches.Path() + "/" + name) << "x";
    Game::StartSession();
    EXPECT_FALSE(std::filesystem::exists(caches.Path() + "/share-a1.png"));
    EXPECT_FALSE(std::filesystem::exists(caches.Path() + "/share-b2.png"));
    EXPECT_TRUE(std::filesystem::exists(caches.Path() + "/notes.png"));
    SetFileSystemPlatform(nullptr);
}

TEST_F(GameSessionTest, StartingBuildsTheSessionOverTheNamedStoresOnce)
{
    // Before the start the session is plainly null, while the progress and the friends throw when
    // asked for too early.
    EXPECT_EQ(Game::get_Session(), nullptr);
    Game::StartSession();
    GameSession* session = Game::get_Session();
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(session->get_IsLocalPlayer());
    ASSERT_NE(session->get_Account(), nullptr) << "the backend profile was made first";
    EXPECT_EQ(session->get_Account(), BackendSessionState::get_Profile());
    PlayerProgress* progress = session->get_Progress();
    EXPECT_EQ(Game::get_Progress(), progress);
    // These compare pointers, not contents: the progress must work on the very store objects the
    // fixture holds. The later tests depend on that when they count the saves of m_WalletStore and
    // expect the session's writes there.
    EXPECT_EQ(progress->walletStore, m_WalletStore);
    EXPECT_EQ(progress->progressStore, m_ProgressStore);
    EXPECT_EQ(progress->extraStore, m_ExtraStore);
    EXPECT_EQ(progress->localStore, m_LocalStore);
    EXPECT_EQ(CloudStoreSync::get_Stores()->get_Count(), 3) << "the local store is not synchronised";
    EXPECT_NE(progress->get_CreationVersion(), nullptr) << "the progress was loaded";
    // The default passed is null, so a result other than null means that the key is really present
    // in the store.
    EXPECT_TRUE(m_OlderStore->Get<corvane::String*>(SessionText(GameSession::kSaveDataVersionKey), nullptr) != nullptr)
        << "the save data was stamped by the migration";
    EXPECT_TRUE(GameAudio::get_IsInitialized());
    EXPECT_TRUE(SingleInstance::get_IsInitialized());
    EXPECT_TRUE(session->get_Friends()->get_Listening());
    EXPECT_EQ(Game::get_Friends(), session->get_Friends());
    EXPECT_TRUE(session->get_Subscribed());
    EXPECT_EQ(SessionStartReports(), 1);

    // A second start must neither replace the session nor report again: the pointer stays the same
    // and the count stays 1. A rebuilt session would attach its handlers a second time.
    Game::StartSession();
    EXPECT_EQ(Game::get_Session(), session);
    EXPECT_EQ(SessionStartReports(), 1);
}

// Both getters throw and each logs its own entry, hence the count of 2. A getter that threw
// without logging would leave the count at 1.
TEST_F(GameSessionTest, TheProgressAskedForBeforeTheStartIsALoggedError)
{
    EXPECT_ANY_THROW(Game::get_Progress());
    EXPECT_ANY_THROW(Game::get_Friends());
    EXPECT_EQ(ErrorsContaining(Game::kNoGameRunning), 2);
}

TEST_F(GameSessionTest, TheGameServiceSignInHappensOncePerSessionAndNotBeforeIt)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    // Asked for too early, the sign-in must leave no entry, and it must not use up the session's
    // one attempt either: the two calls after the start together have to bring the count from 0 to
    // exactly 1.
    Game::SignInGameCenter();
    EXPECT_EQ(EntriesContaining(GameCenterService::kSignInStarted), 0);
    Game::StartSession();
    Game::SignInGameCenter();
    Game::SignInGameCenter();
    EXPECT_EQ(EntriesContaining(GameCenterService::kSignInStarted), 1);
    EXPECT_FALSE(GameCenterService::get_IsAuthenticated()) << "this host has no game service to sign in to";
    // The assertion ends the test on null, since the next check calls through the callback. The
    // target has to be this session, not just any listener.
    ASSERT_NE(GameCenterService::authCallback, nullptr) << "the session hears the sign-in's answer";
    EXPECT_EQ(GameCenterService::authCallback->get_Target(), Game::get_Session());
}

TEST_F(GameSessionTest, ThePausedGameIsSavedAndUnsubscribingTwiceRemovesTheHandlersOnce)
{
    Game::StartSession();
    GameSession* session = Game::get_Session();
    // The counts are taken after the start, as starting may save too; only the growth from here on
    // belongs to the pause.
    const size_t walletSaves = SavesOf(m_WalletStore).size();
    const size_t localSaves = SavesOf(m_LocalStore).size();
    // Raised directly rather than through the clock component, so that the clock's own saving of
    // every store is left out. That is why the wallet must grow by exactly 1 here, while the test
    // with the component only asks for more.
    SessionClock::GoingAway->Invoke(true);
    EXPECT_EQ(SavesOf(m_WalletStore).size(), walletSaves + 1);
    EXPECT_GT(SavesOf(m_LocalStore).size(), localSaves);

    // The handlers have three owners, and they are taken off one owner at a time: the session,
    // then the progress, then the friends. After each step a callback that turns null shows whose
    // handler was the last on it, so the order of these calls matters to the checks between them.
    session->Unsubscribe();
    session->Unsubscribe();
    EXPECT_FALSE(session->get_Subscribed());
    EXPECT_EQ(SessionClock::Resumed, nullptr);
    // The per-frame tick is the progress's own, until its shutdown.
    EXPECT_NE(SessionClock::Ticked, nullptr);
    session->get_Progress()->Shutdown();
    EXPECT_EQ(SessionClock::Ticked, nullptr);
    EXPECT_NE(SocialLogin::LoginResult, nullptr) << "the friends' sessions keep listening";
    session->get_Friends()->Unsubscribe();
    EXPECT_EQ(SocialLogin::LoginResult, nullptr);
}

// Going away replaces the game's scheduled notifications by those planned from the progress now;
// with notifications switched off only the old ones go.
TEST_F(GameSessionTest, GoingAwayPlansTheRemindersInPlaceOfTheOnesScheduledBefore)
{
    Game::StartSession();
    auto& service = services::NotificationServiceStandIn::Get();
    // Reads the service afresh at each call, so it shows what is scheduled at that moment. A
    // notice without a body is listed as "(none)" rather than dropped.
    const auto bodies = [&service] {
        std::vector<std::string> scheduled;
        for (const services::LocalNotification& notice : service.ScheduledLocalNotifications())
            scheduled.push_back(notice.alertBody.value_or("(none)"));
        return scheduled;
    };
    // With notifications on, the expected counts are 0 old, 1 for three days and 1 for seven days;
    // with them off, all three are 0. The old reminder has to go in both passes.
    for (const bool enabled : {true, false})
    {
        SCOPED_TRACE(enabled);
        // Clears what the pass before scheduled; otherwise the second pass could find the planned
        // reminders of the first and fail its zero counts.
        service.Reset();
        GameNotifications::set_Enabled(enabled);
        GameNotifications::Schedule(SessionText("action"), SessionText("an old reminder"),
                                    System::DateTime::get_Now().AddHours(1));
        SessionClock::GoingAway->Invoke(true);
        const std::vector<std::string> scheduled = bodies();
        EXPECT_EQ(std::count(scheduled.begin(), scheduled.end(), "an old reminder"), 0);
        // The planned notices are looked up by their text keys, which is what their bodies hold in
        // this test, as it installs no texts for them.
        EXPECT_EQ(std::count(scheduled.begin(), scheduled.end(), NotificationPlanner::kThreeDaysKey), enabled ? 1 : 0);
        EXPECT_EQ(std::count(scheduled.begin(), scheduled.end(), NotificationPlanner::kSevenDaysKey), enabled ? 1 : 0);
    }
    EXPECT_EQ(ErrorsContaining(GameSession::kPlanningFailed), 0);
    // The last pass leaves notifications switched off in static state, so it is reset for the
    // tests that follow.
    GameNotifications::ResetForNewRun();
}

// Reading the friends' purchases keeps how many hold the timed purchase (none here); another
// request leaves the count, and the ended session no longer listens.
TEST_F(GameSessionTest, TheFriendsPurchaseReadKeepsTheirCountInThePurchaseState)
{
    Game::StartSession();
    GameSession* session = Game::get_Session();
    PurchaseStateModel* state = session->get_Progress()->get_PurchaseState();
    // A count the read cannot produce here: no friend holds the purchase, so 5 turning into 0
    // proves that the answer was written and not merely left at its starting value.
    state->SetCounter(5);
    ASSERT_NE(FriendDataRequest::Completed, nullptr);
    // A neighbouring request value goes first. If the handler ignored which request had completed,
    // the 5 would already be lost at the next check.
    FriendDataRequest::Completed->Invoke(FriendDataRequest::New(FriendSessions::kPurchaseValue + 1), 0);
    EXPECT_EQ(state->get_Counter(), 5);
    FriendDataRequest::Completed->Invoke(FriendDataRequest::New(FriendSessions::kPurchaseValue), 0);
    EXPECT_EQ(state->get_Counter(), 0);
    // The entry is the fixed text followed directly by the count, so the expected number is
    // appended to the search text.
    EXPECT_EQ(EntriesContaining(std::string(GameSession::kFriendsWithOffer) + "0"), 1);
    session->Unsubscribe();
    EXPECT_EQ(FriendDataRequest::Completed, nullptr);
}

// A paid progress reset opens the screen that says so; the models start the new run only when it
// closes, whichever way, and the ended session no longer answers a reset.
TEST_F(GameSessionTest, APaidResetOpensTheReplacedScreenWhoseCloseStartsTheNewRun)
{
    // The lambda below captures nothing and reaches these two only because they are static. Static
    // locals are initialised once per process, so they are also set by hand to serve a repeated
    // run of the test.
    static ScreenClosedCallback* opened = nullptr;
    static int openings = 0;
    opened = nullptr;
    openings = 0;
    const auto installed = ViewRequests::answers.openProgressReplaced;
    ViewRequests::answers.openProgressReplaced = [](ScreenClosedCallback* onClosed) {
        opened = onClosed;
        ++openings;
    };
    Game::StartSession();
    GameSession* session = Game::get_Session();
    StageProgressModel* stages = session->get_Progress()->get_StageProgress();
    // Stage 7 lies clearly beyond where a new run begins, so the current stage tells which side of
    // the reset the models are on.
    stages->SetStage(StageRef::New(0, 7), 1, false);
    ASSERT_NE(ProgressResetModel::ResetDone, nullptr);
    ProgressResetModel::ResetDone->Invoke();
    ASSERT_EQ(openings, 1);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(stages->GetCurrent()->get_Number(), 7) << "nothing resets before the screen closes";
    // Closing is what starts the new run. The callback was kept instead of being called at once,
    // which gives the check above its moment between opening and closing.
    opened->Invoke(false);
    // The new run's first stage (1, moved on by the player's start-stage bonus).
    EXPECT_LT(stages->GetCurrent()->get_Number(), 7);
    session->Unsubscribe();
    // Other listeners may or may not remain after the session has gone, so null is allowed. Either
    // way the number of openings must stay at 1.
    if (ProgressResetModel::ResetDone != nullptr)
        ProgressResetModel::ResetDone->Invoke();
    EXPECT_EQ(openings, 1);
    ViewRequests::answers.openProgressReplaced = installed;
}

// A restored progress is taken into the main scene it plays in: the world map once its world is
// completed (id flag 4), else the battle; the gameplay resets only once that scene is up, loaded
// or not.
TEST_F(GameSessionTest, ARestoredProgressOpensTheMainSceneOfItsWorldAndResetsTheGameplayOnceItIsUp)
{
    static SceneLoadCompleted* opened = nullptr;
    static int maps = 0;
    static int battles = 0;
    // Two of the answers are replaced below, so the whole set is copied and put back at the end.
    const ViewAnswers installed = ViewRequests::answers;
    ViewRequests::answers.openFirstScene = [](SceneLoadCompleted* callback) {
        opened = callback;
        ++maps;
    };
    ViewRequests::answers.openSecondScene = [](SceneLoadCompleted* callback) {
        opened = callback;
        ++battles;
    };
    Game::StartSession();
    GameSession* session = Game::get_Session();
    GameplayLocks* locks = session->get_Progress()->get_GameplayLocks();
    // The first case has an unfinished world and a successful load and expects 0 maps and 1
    // battle; the second has a completed world and a failed load and expects 1 map and 0 battles.
    // The unfinished world must come first, because the flag added for the second case is not
    // removed again.
    const struct
    {
        bool worldCompleted;
        bool loaded;
        int maps, battles;
    } cases[] = {{false, true, 0, 1}, {true, false, 1, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.worldCompleted);
        opened = nullptr;
        maps = battles = 0;
        if (c.worldCompleted)
            session->get_Progress()->get_IdFlags()->Add(GameSession::kRestoredPopupFlag);
        // The held lock serves as a marker of the old gameplay state: still held while the scene
        // is opening, released once the callback has run.
        locks->AcquireDefault();
        session->ShowRestoredPopup();
        EXPECT_EQ(maps, c.maps);
        EXPECT_EQ(battles, c.battles);
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(locks->IsHeldDefault()) << "nothing resets before the scene is up";
        // Passing c.loaded covers both outcomes: the reset follows after true in the first case
        // and after false in the second.
        opened->Invoke(c.loaded);
        EXPECT_FALSE(locks->IsHeldDefault()) << "the gameplay state is reset";
    }
    ViewRequests::answers = installed;
}

TEST_F(GameSessionTest, TheClockComponentDrivesTheSessionThroughTheLifeCycle)
{
    kestrum::test::InstalledCoinTypes coinTypes{0, 3, 6};
    Game::StartSession();
    GameClock* clock = GameClock::get_Instance();
    ASSERT_NE(clock, nullptr) << "the session made the clock's component";
    EXPECT_EQ(GameClock::get_Instance(), clock);
    // The start time is measured while frames run, so the loop has to advance before it is read.
    m_Loop->RunFrames(2);
    EXPECT_GT(SessionClock::sessionStart.get_Ticks(), 0) << "the first start was measured";
    // Taken after the frames, so that whatever they saved is not credited to the pause.
    const size_t walletSaves = SavesOf(m_WalletStore).size();
    clock->OnApplicationPause(true);
    EXPECT_TRUE(KeysOf(m_OlderStore).count(SessionClock::kBackgroundTimeKey)) << "the background time is kept";
    // The session saves the progress as the game goes away, and the clock every registered store.
    const size_t pausedSaves = SavesOf(m_WalletStore).size();
    EXPECT_GT(pausedSaves, walletSaves) << "every store is saved on pause";
    // The game is resumed first, so the quit comes from a running game, and its saves are counted
    // against those made by the pause.
    clock->OnApplicationPause(false);
    clock->OnApplicationQuit();
    EXPECT_GT(SavesOf(m_WalletStore).size(), pausedSaves) << "and on quit";
    EXPECT_EQ(ErrorsContaining("Exception"), 0);
}

TEST_F(GameSessionTest, ZoneQueriesAnswerFromTheRecordsAndBestTimesFormatInWholeSeconds)
{
    Game::StartSession();
    GameSession* session = Game::get_Session();
    // No record yet gives an empty text, not "0s".
    EXPECT_EQ(Utf8(session->FormatZoneBestTime(2)), "");
    kestrum::test::UseShortTimeLabels();
    const std::string sixtyTwo =
        Utf8(TimeFormat::FormatDuration(System::TimeSpan::FromSeconds(62.0), TimeFormat::kSecondsUnit, 3, false));
    EXPECT_EQ(sixtyTwo, "1m 2s");
    ZoneBestTimes* times = session->get_Progress()->get_ZoneBestTimes();
    // Both values must read as 62 seconds, which only rounding halves to the even number gives:
    // 61.5 goes up to 62 and 62.5 goes down to 62. Rounding halves up would show 63 for the
    // second, and cutting the fraction off would show 61 for the first.
    for (float best : {61.5f, 62.5f})
    {
        SCOPED_TRACE(best);
        ZoneTimeRecord* record = ZoneTimeRecord::New();
        record->bestTime = best;
        record->highest = 17;
        // The record is stored under ZoneId::Hills and asked for as zone 2; zone 3 has no record,
        // so its highest is 0 below.
        times->Set(ZoneId::Hills, record);
        EXPECT_TRUE(session->HasZoneBestTime(2));
        EXPECT_EQ(Utf8(session->FormatZoneBestTime(2)), sixtyTwo);
    }
    EXPECT_EQ(session->GetZoneHighest(2), 17);
    EXPECT_EQ(session->GetZoneHighest(3), 0);
    session->get_Progress()->get_StageProgress()->SetStage(StageRef::New(0, 6), 0, true);
    EXPECT_EQ(session->GetHighestStage(), 6);
    EXPECT_EQ(session->GetHighestStageRef()->number, 6);
}

TEST_F(GameSessionTest, TheTimedPurchaseIsActiveWhileThePurchaseStateHoldsItsProduct)
{
    Game::StartSession();
    GameSession* session = Game::get_Session();
    PurchaseStateModel* purchases = session->get_Progress()->get_PurchaseState();
    EXPECT_FALSE(session->IsTimedPurchaseActive());
    // The neighbouring product id shows that the session looks for one particular product and not
    // for whether anything is active. The later switches on and off show that the same session
    // reads the state at each call.
    purchases->SetProductActive(GameSession::kTimedPurchaseId + 1, true);
    EXPECT_FALSE(session->IsTimedPurchaseActive()) << "another product is not the timed purchase";
    purchases->SetProductActive(GameSession::kTimedPurchaseId, true);
    EXPECT_TRUE(session->IsTimedPurchaseActive());
    purchases->SetProductActive(GameSession::kTimedPurchaseId, false);
    EXPECT_FALSE(session->IsTimedPurchaseActive());
}

TEST_F(GameSessionTest, AnotherAccountsSessionAnswersTheBaseResults)
{
    // A plain base session has no progress to ask, so every query has to fall back to a fixed
    // answer. For the best time that is -1, a value no real time can have, matching the false of
    // HasZoneBestTime.
    SessionBase* other = SessionBase::New(BackendProfile::New(SessionText("friend-7"), SessionText("")), false);
    EXPECT_EQ(Utf8(other->GetDisplayName()), "friend-7") << "an empty name shows the identifier";
    EXPECT_EQ(other->GetHighestStage(), 0);
    EXPECT_FALSE(other->IsTimedPurchaseActive());
    EXPECT_FALSE(other->HasZoneBestTime(1));
    EXPECT_FLOAT_EQ(other->GetZoneBestTime(1), -1.0f);
    EXPECT_EQ(other->GetZoneHighest(1), 0);
    EXPECT_EQ(other->GetPicture(), nullptr);
    EXPECT_EQ(Utf8(other->FormatZoneBestTime(1)), "");
    SessionBase* named = SessionBase::New(BackendProfile::New(SessionText("id-1"), SessionText("Mira")), false);
    EXPECT_EQ(Utf8(named->GetDisplayName()), "Mira");
}

TEST_F(GameSessionTest, DurationsShowTheLargestUnitsUpToTheLimit)
{
    kestrum::test::UseShortTimeLabels();
    // Units that are zero are left out, and the limit cuts from the small end: 3725 seconds are 1h
    // 2m 5s and two units leave "1h 2m", while 90061 seconds are 1d 1h 1m 1s and three units drop
    // the second. A negative span shows as zero, and 59.9 is cut to 59 instead of rounding up to a
    // minute.
    const struct
    {
        double seconds;
        int32_t units;
        const char* text;
    } cases[] = {{0.0, 3, "0s"},       {-5.0, 3, "0s"},          {45.0, 3, "45s"}, {3600.0, 3, "1h"},
                 {3725.0, 2, "1h 2m"}, {90061.0, 3, "1d 1h 1m"}, {59.9, 3, "59s"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Utf8(TimeFormat::FormatDuration(System::TimeSpan::FromSeconds(c.seconds), TimeFormat::kSecondsUnit,
                                                  c.units, false)),
                  c.text);
    }
}

TEST_F(GameSessionTest, TheSessionRunsTheAnalyticsBuildersAndSetsEveryUserPropertyOnceTheClientStarts)
{
    // Nobody may listen before the start; only then does a null after Unsubscribe show that the
    // session took away everything it had attached.
    EXPECT_EQ(StageProgressModel::HighestStageChanged, nullptr);
    Game::StartSession();
    EXPECT_TRUE(AnalyticsEvents::subscribed);
    ASSERT_NE(AnalyticsEvents::handlers, nullptr);
    EXPECT_NE(StageProgressModel::HighestStageChanged, nullptr) << "the stage-record builder listens";
    EXPECT_EQ(AnalyticsDispatcher::listener, AnalyticsEvents::SnapshotHandler()) << "events carry the snapshot";
    const char* const keys[] = {AnalyticsEvents::kSavedVersionKey, AnalyticsEvents::kApplicationKey,
                                AnalyticsEvents::kDeviceKey,       AnalyticsEvents::kHighestStageKey,
                                AnalyticsEvents::kCurrentStageKey, AnalyticsEvents::kSlotLimitKey};
    for (const char* key : keys)
        EXPECT_FALSE(AnalyticsDispatcher::get_UserProperties()->ContainsKey(SessionText(key)))
            << key << ": the client has not started";

    // The client is started before the dispatcher is told of it, because the dispatcher then
    // passes the user properties on to that client.
    services::ProductAnalyticsStandIn::Get().Initialise("session-tests");
    AnalyticsDispatcher::OnClientInitialised();
    for (const char* key : keys)
        EXPECT_TRUE(AnalyticsDispatcher::get_UserProperties()->ContainsKey(SessionText(key))) << key;
    // The dispatcher's own record and the client's are separate, so the client is asked as well.
    EXPECT_EQ(services::ProductAnalyticsStandIn::Get().UserProperties().count(AnalyticsEvents::kHighestStageKey), 1u)
        << "the client has them";
    EXPECT_EQ(ErrorsContaining(AnalyticsEvents::kBuilderFailed), 0);

    Game::get_Session()->Unsubscribe();
    EXPECT_FALSE(AnalyticsEvents::subscribed);
    EXPECT_EQ(StageProgressModel::HighestStageChanged, nullptr) << "only the builders were attached there";
    // The listener goes back to the empty handler, not to null.
    EXPECT_EQ(AnalyticsDispatcher::listener, AnalyticsEvents::EmptyHandler());
}
}
