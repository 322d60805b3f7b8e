/*
 * Builds the player's running session and ties it to the clock, the logins and the friends'
 * requests. New fixes the order: save data is migrated, stores are opened, progress is built on
 * them, services start, and the events are connected last. From then on events drive it: coming
 * back applies the time away to progress, going away plans notifications and saves, and a
 * completed friend purchase request updates a counter. The handlers use progress and friends
 * without creating them, so both must exist before Subscribe. Unsubscribe cuts the connections
 * again, and Finalize calls it.
 */
#include "Game/Model/Scenes/Session/GameSession.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/DataVersion.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Backend/CurrentDataVersion.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/ChargeMeter.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Reminders/NotificationPlanner.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/PlatformServices/GameCenterService.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/PlatformServices/LoginFlow.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Presentation/SoundService.h"
#include "Game/Model/SceneFlow/CloudStoreSync.h"
#include "Game/Model/SceneFlow/CloudStoreSyncDownload.h"
#include "Game/Model/SceneFlow/SingleInstance.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Scenes/Session/FriendDataRequest.h"
#include "Game/Model/Scenes/Session/FriendSessions.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Stats/Achievements.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Services/Random.h"

#include <algorithm>
#include <exception>
#include <string>

namespace
{
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}
}

GameSession* GameSession::New()
{
    auto* session = static_cast<GameSession*>(corvane::NewObject(corvane::ClassOf<GameSession>()));
    session->Construct(BackendSessionState::get_Profile(), true);
    // Migration comes before OpenStores so that the stores are opened on upgraded data. OpenStores
    // in turn must come before PlayerProgress, which takes the four stores it fills.
    session->MigrateSaveData();
    session->OpenStores();
    session->progress =
        PlayerProgress::New(session->currencyStore, session->progressStore, session->zoneStore, session->localStore);
    // Friends are read from stores of the same names as the player's own: the progress store is
    // their primary one, the zone store their secondary one.
    session->friends = FriendSessions::New(Text(kProgressStoreName), Text(kZoneStoreName));
    session->InitialiseServices();
    SessionClock::EnsureRunning();
    if (SingleInstance::EnsureInitialized())
        Localization::InstallKitHooks();
    session->Subscribe();
    session->SubscribeServices();
    // Set last; until then Unsubscribe returns without touching a handler.
    session->subscribed = true;
    return session;
}

// The array of upgrade steps is empty, so the registry is given just the version key and the
// current version to work with.
void GameSession::MigrateSaveData()
{
    // A start-up that registered no stores yet gets the registry's default ones.
    if (StoreRegistry::Find(StoreRegistry::GameStoreName()) == nullptr)
        StoreRegistry::CreateDefaultStores();
    // The older store is brought up to this build's version before any store is opened.
    StoreRegistry::UpgradeDataIfNeeded(corvane::Array<DataUpgradeStep*>::New(0), Text(kSaveDataVersionKey),
                                       CurrentDataVersion::get_Version());
}

void GameSession::OpenStores()
{
    storeSync = static_cast<CloudStoreSync*>(corvane::NewObject(corvane::ClassOf<CloudStoreSync>()));
    currencyStore = CloudStoreSync::CreateStore(Text(kCurrencyStoreName), nullptr);
    // Of the three synchronised stores, only this one is created with a second name.
    progressStore = CloudStoreSync::CreateStore(Text(kProgressStoreName), Text(kProgressFallbackName));
    zoneStore = CloudStoreSync::CreateStore(Text(kZoneStoreName), nullptr);
    // The stores' copies come from the backend, unless a downloader was put in place already.
    CloudStoreSyncDownload::InstallIfAbsent();
    // Looked up rather than created through CloudStoreSync. The lookup can find nothing, which is
    // why SaveAll tests this store for null.
    localStore = StoreRegistry::Find(StoreRegistry::SettingsStoreName());
}

void GameSession::InitialiseServices()
{
    progress->Initialize();
    // The low 32 bits of the local time's ticks, as the runtime's seed wraps them.
    const int64_t ticks = System::DateTime::get_Now().get_Ticks();
    // Going through uint32_t keeps the bit pattern: ticks of 4294967301 give the seed 5, and low
    // bits of 0xFFFFFFFF give -1.
    KestrumEngine::Random::set_seed(static_cast<int32_t>(static_cast<uint32_t>(ticks & 0xFFFFFFFF)));
    // The returned instances are not used; these two calls are made for their effect alone.
    GameConfig::get_Instance();
    GameData::get_Instance();
    CurrencyDefinition::Build();
    AnalyticsDispatcher::Initialize();
    ChargeMeter::Initialize();
    SoundService::EnsureRunning();
}

// For methods with exactly one parameter. Handlers with two or none build their delegate
// themselves, because FindMethod is given the parameter count.
System::MulticastDelegate* GameSession::Handler(const corvane::Class& delegateClass, const char* method)
{
    return System::MulticastDelegate::New(delegateClass, this, *corvane::ClassOf<GameSession>().FindMethod(method, 1));
}

void GameSession::Subscribe()
{
    // Each delegate is kept in a field so that Unsubscribe can disconnect the very object
    // connected here. A new event needs its line in both methods.
    activatedHandler = Handler(corvane::ClassOf<GameClockResumed>(), "OnActivated");
    EventSubscription::Connect(SessionClock::Resumed, activatedHandler);
    pausingHandler = Handler(corvane::ClassOf<GoingAwayHandler>(), "OnPausing");
    EventSubscription::Connect(SessionClock::GoingAway, pausingHandler);
    friendDataHandler =
        System::MulticastDelegate::New(corvane::ClassOf<FriendDataRequestHandler>(), this,
                                       *corvane::ClassOf<GameSession>().FindMethod("OnFriendDataRequestCompleted", 2));
    EventSubscription::Connect(FriendDataRequest::Completed, friendDataHandler);
    progressResetHandler =
        System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                       *corvane::ClassOf<GameSession>().FindMethod("ConfirmProgressReset", 0));
    EventSubscription::Connect(ProgressResetModel::ResetDone, progressResetHandler);
}

void GameSession::SubscribeServices()
{
    AnalyticsEvents::Enable();
    syncAfterLogin = false;
    socialLoginHandler = Handler(corvane::ClassOf<SocialLoginResult>(), "OnSocialLoginFinished");
    // FriendSessions listens to this same event through a handler of its own, so neither object
    // passes the login result on to the other.
    EventSubscription::Connect(SocialLogin::LoginResult, socialLoginHandler);
    // A completed backend login starts a synchronisation.
    loginCompletedHandler =
        System::MulticastDelegate::New(corvane::ClassOf<LoginCompletedHandler>(), this,
                                       *corvane::ClassOf<GameSession>().FindMethod("OnLoginCompleted", 0));
    EventSubscription::Connect(LoginFlow::LoginCompleted, loginCompletedHandler);
}

void GameSession::UnsubscribeServices()
{
    AnalyticsEvents::Disable();
    // The counterpart of ChargeMeter::Initialize in InitialiseServices, not of a line in
    // SubscribeServices.
    ChargeMeter::Unsubscribe();
    EventSubscription::Disconnect(SocialLogin::LoginResult, socialLoginHandler);
    EventSubscription::Disconnect(LoginFlow::LoginCompleted, loginCompletedHandler);
}

void GameSession::Unsubscribe()
{
    if (!subscribed)
        return;
    // Cleared before the disconnects, so a second call does nothing, such as the one from Finalize
    // after an explicit Unsubscribe.
    subscribed = false;
    EventSubscription::Disconnect(SessionClock::Resumed, activatedHandler);
    EventSubscription::Disconnect(SessionClock::GoingAway, pausingHandler);
    EventSubscription::Disconnect(FriendDataRequest::Completed, friendDataHandler);
    EventSubscription::Disconnect(ProgressResetModel::ResetDone, progressResetHandler);
    UnsubscribeServices();
}

void GameSession::Finalize()
{
    // Holds what Unsubscribe threw until the base class has finalised too, then throws it on. If
    // the base Finalize throws itself, that exception leaves instead and the held one is dropped.
    std::exception_ptr raised;
    try
    {
        Unsubscribe();
    }
    catch (...)
    {
        raised = std::current_exception();
    }
    SessionBase::Finalize();
    if (raised)
        std::rethrow_exception(raised);
}

void GameSession::SignInGameCenter()
{
    if (gameCenterRequested)
        return;
    // Set before the answer is known, so calls made while the sign-in is pending do not start a
    // second one. A failed sign-in does not reset it in OnGameCenterSignedIn.
    gameCenterRequested = true;
    GameCenterService::Authenticate(
        static_cast<GameCenterSignInDone*>(Handler(corvane::ClassOf<GameCenterSignInDone>(), "OnGameCenterSignedIn")));
}

void GameSession::OnGameCenterSignedIn(bool succeeded)
{
    // Reports from the whole progress, so achievements reached before the sign-in can be included.
    if (succeeded)
        Achievements::ReportAll(progress);
}

void GameSession::OnActivated(bool fromBackground)
{
    if (fromBackground)
    {
        // The player is back: what was delivered or waiting is stale.
        GameNotifications::ClearAll();
        GameNotifications::CancelGameNotifications();
        // A finished synchronisation may run again once the game was away.
        CloudStoreSync::ResetState();
    }
    // From here on the steps run at each activation, from the background or not. Progress hears of
    // the focus first and then gets the same number of seconds applied as time away.
    const double awaySeconds = SessionClock::awayTime.get_TotalSeconds();
    progress->NotifyFocus(true, awaySeconds);
    progress->ApplyTimeAway(awaySeconds);
}

void GameSession::OnPausing(bool)
{
    // The order matters: progress reacts to the lost focus first, so the plan and the save both
    // include what that changed. Saving comes last and is still reached when planning throws a
    // script exception, because ScheduleNotifications catches it.
    progress->NotifyFocus(false, SessionClock::GetSecondsSinceActivated());
    ScheduleNotifications();
    SaveAll();
}

void GameSession::ScheduleNotifications()
{
    // Done before the enabled test, so switching notifications off also removes those planned
    // earlier, and repeated pauses do not pile up duplicates.
    GameNotifications::CancelGameNotifications();
    if (!GameNotifications::get_Enabled())
        return;
    try
    {
        NotificationPlanner::ScheduleAll(progress);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::LogException(corvane::String::New(kPlanningFailed), thrown.GetException());
    }
}

void GameSession::OnFriendDataRequestCompleted(FriendDataRequest* request, int32_t)
{
    // Completions of other purchase ids are ignored. The request's own value decides; the second
    // argument is not looked at.
    if (request == nullptr || request->get_Value() != FriendSessions::kPurchaseValue)
        return;
    // Counted afresh from all friend sessions rather than added up, so a repeated completion does
    // not inflate the counter. If two friends have the timed purchase active, SetCounter gets 2
    // each time.
    const int32_t count = std::max(corvane::Required(friends).CountWithActiveOffer(kTimedPurchaseId), 0);
    corvane::Required(corvane::Required(progress).get_PurchaseState()).SetCounter(count);
    GameLog::Info(corvane::String::New((std::string(kFriendsWithOffer) + std::to_string(count)).c_str()));
}

void GameSession::OnSocialLoginFinished(bool succeeded)
{
    if (succeeded)
        Refresh();
}

void GameSession::SaveAll()
{
    progress->Save();
    // The settings store is saved separately and may be absent; progress is saved in either case.
    if (localStore != nullptr)
        localStore->Save();
}

int32_t GameSession::GetHighestStage()
{
    return progress->get_StageProgress()->get_HighestStage();
}

bool GameSession::HasZoneBestTime(int32_t zone)
{
    // The number is cast to ZoneId as it stands, here and in the two methods below, so the caller
    // has to pass a valid zone.
    return progress->get_ZoneBestTimes()->HasBestTime(static_cast<ZoneId>(zone));
}

float GameSession::GetZoneBestTime(int32_t zone)
{
    return progress->get_ZoneBestTimes()->GetBestTime(static_cast<ZoneId>(zone));
}

int32_t GameSession::GetZoneHighest(int32_t zone)
{
    return progress->get_ZoneBestTimes()->GetHighest(static_cast<ZoneId>(zone));
}

bool GameSession::IsTimedPurchaseActive()
{
    // Asks the player's own purchase state; the friends' states are counted in
    // OnFriendDataRequestCompleted.
    return progress->get_PurchaseState()->IsProductActive(kTimedPurchaseId);
}

// WithFinalizer belongs to the Finalize override above. The handlers that Subscribe,
// SubscribeServices and SignInGameCenter look up by name are listed here under those same names,
// so a rename has to be made in both places.
CORVANE_DEFINE_CLASS(
    GameSession, GameAssembly, "", "GameSession", corvane::kClassPublic, corvane::WithFinalizer(),
    CORVANE_FIELD(storeSync, corvane::kFieldPrivate), CORVANE_FIELD(currencyStore, corvane::kFieldPrivate),
    CORVANE_FIELD(progressStore, corvane::kFieldPrivate), CORVANE_FIELD(zoneStore, corvane::kFieldPrivate),
    CORVANE_FIELD(localStore, corvane::kFieldPrivate), CORVANE_FIELD(subscribed, corvane::kFieldPrivate),
    CORVANE_FIELD(syncAfterLogin, corvane::kFieldPrivate), CORVANE_FIELD(gameCenterRequested, corvane::kFieldPrivate),
    CORVANE_FIELD(progress, corvane::kFieldPrivate), CORVANE_FIELD(friends, corvane::kFieldPrivate),
    CORVANE_FIELD(activatedHandler, corvane::kFieldPrivate), CORVANE_FIELD(pausingHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(friendDataHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnFriendDataRequestCompleted),
    CORVANE_FIELD(socialLoginHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(loginCompletedHandler, corvane::kFieldPrivate), CORVANE_METHOD(Unsubscribe),
    CORVANE_METHOD(SignInGameCenter), CORVANE_METHOD(OnActivated), CORVANE_METHOD(OnPausing),
    CORVANE_METHOD(ScheduleNotifications), CORVANE_METHOD(OnSocialLoginFinished), CORVANE_METHOD(OnGameCenterSignedIn),
    CORVANE_METHOD(SaveAll), CORVANE_METHOD(GetHighestStage), CORVANE_METHOD(HasZoneBestTime),
    CORVANE_METHOD(GetZoneBestTime), CORVANE_METHOD(GetZoneHighest), CORVANE_METHOD(SaveWithUploadPaused),
    CORVANE_METHOD(StartSync), CORVANE_METHOD(StartSyncAfterLogin), CORVANE_METHOD(RestartSync),
    CORVANE_METHOD(OnSyncFinished), CORVANE_METHOD(ResolveConflict), CORVANE_METHOD(ApplyDownloaded),
    CORVANE_METHOD(ReloadFromStore), CORVANE_METHOD(DownloadAll), CORVANE_METHOD(ScheduleSyncErrorNotice),
    CORVANE_METHOD(ScheduleSyncFailureNotice), CORVANE_METHOD(ShowRestoredPopup), CORVANE_METHOD(OnRestoredSceneOpened),
    CORVANE_METHOD(ConfirmProgressReset), CORVANE_METHOD(OnProgressReplacedClosed), CORVANE_METHOD(ResetGameplayState),
    CORVANE_METHOD(OnLoginCompleted), CORVANE_METHOD(InvokeAfterDelay))
