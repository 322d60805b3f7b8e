#pragma once

#include "Game/Model/Scenes/Session/SessionBase.h"
#include "Platform/Corvane/IteratorBlock.h"

class CloudDownloadsReady;
class CloudStoreSync;
class CloudSyncEntry;
class FriendDataRequest;
class FriendSessions;
class KeyValueStore;
class PlayerProgress;
namespace KestrumEngine
{
class Coroutine;
}
namespace System
{
class Action;
}

// The local player's session: the four stores of the player's data (three of them synchronised
// with the backend), the progress built over them and the friends' sessions. It starts the
// game-wide services the progress needs and follows the game's life cycle and the logins from
// the end of its construction until Unsubscribe.
class GameSession : public SessionBase
{
    CORVANE_CLASS(GameSession, SessionBase)

public:
    // Migrates the save data, opens the stores, builds and loads the progress, starts the services
    // and subscribes, in that order.
    static GameSession* New();

    PlayerProgress* get_Progress() { return progress; }
    FriendSessions* get_Friends() { return friends; }
    KeyValueStore* get_CurrencyStore() { return currencyStore; }
    KeyValueStore* get_ProgressStore() { return progressStore; }
    KeyValueStore* get_ZoneStore() { return zoneStore; }
    KeyValueStore* get_LocalStore() { return localStore; }
    bool get_Subscribed() { return subscribed; }

    // Once: every subscription of the constructor and of SubscribeServices is removed.
    void Unsubscribe();
    // The logins and the analytics events' builders, which run while the session does.
    void SubscribeServices();
    void UnsubscribeServices();
    // The first call of the session only.
    void SignInGameCenter();

    void OnActivated(bool fromBackground);
    // The progress is told, the reminders are planned and everything is saved.
    void OnPausing(bool paused);
    // The game's scheduled notifications give way to those planned from the progress now, when
    // notifications are on. A plan that fails is logged and schedules no more, so the save that
    // follows still runs.
    void ScheduleNotifications();
    void OnSocialLoginFinished(bool succeeded);
    // The friends' purchases were read: how many of them hold the timed purchase is kept in the
    // player's purchase state. Requests of other values change nothing.
    void OnFriendDataRequestCompleted(FriendDataRequest* request, int32_t value);
    // A signed-in player's achievements are reported with their progress.
    void OnGameCenterSignedIn(bool succeeded);
    // Every store written and saved.
    void SaveAll();
    // SaveAll with the uploads paused while it runs.
    void SaveWithUploadPaused();

    // The synchronisation of the three synchronised stores with the backend. Only the stores'
    // synchronisation refuses a second start; SyncStarted is raised all the same.
    void StartSync(bool flag);
    void StartSyncAfterLogin();
    void RestartSync();
    void OnSyncFinished(bool success);
    // Which copy wins, the local one or the downloaded one; the winner is saved to both.
    void ResolveConflict(CloudSyncEntry* first, CloudSyncEntry* second, CloudSyncEntry* third);
    // Every model loaded from the downloaded copies, then the restored popup a while later. False
    // when a model could not take its copy: the error is logged and every model is loaded back
    // from the device's own data, which nothing has overwritten.
    bool ApplyDownloaded();
    // The models of the entry's store loaded again from its downloaded copy when it is attached.
    void ReloadFromStore(CloudSyncEntry* entry);
    void DownloadAll(CloudDownloadsReady* callback);
    void ScheduleSyncErrorNotice(corvane::String* text);
    void ScheduleSyncFailureNotice();
    // The main scene the restored progress plays in, opened anew; once it is up the gameplay state
    // is reset, whether it loaded or not.
    void ShowRestoredPopup();
    // A paid progress reset: the screen that says so, whose close resets every model for the new run.
    void ConfirmProgressReset();
    void OnProgressReplacedClosed(bool result);
    void ResetGameplayState();
    void OnRestoredSceneOpened(bool loaded);
    void OnLoginCompleted();

    // The action a frame-driven while later (at once unless a game-service sign-in is running);
    // null when there is no coroutine runner.
    static KestrumEngine::Coroutine* InvokeAfterDelay(System::Action* action, float seconds);
    static corvane::Enumerator DelayedCall(System::Action* action, float seconds);

    int32_t GetHighestStage() override;
    bool HasZoneBestTime(int32_t zone) override;
    float GetZoneBestTime(int32_t zone) override;
    int32_t GetZoneHighest(int32_t zone) override;
    // Whether the player's timed purchase is active on the progress's purchase state.
    bool IsTimedPurchaseActive() override;

    // Subscriptions go first; what they raised passes on after the base's finalization.
    void Finalize() override;

    static constexpr int32_t kTimedPurchaseId = 1;
    static constexpr char kPlanningFailed[] = "Planning the notifications";
    static constexpr char kFriendsWithOffer[] = "Friends holding the timed purchase: ";
    static constexpr char kCurrencyStoreName[] = "wallet";
    static constexpr char kProgressStoreName[] = "progress";
    static constexpr char kZoneStoreName[] = "zones";
    // The older store the progress store replaces.
    static constexpr char kProgressFallbackName[] = "game";
    static constexpr char kSaveDataVersionKey[] = "saveDataVersion";
    // Written into a server copy to make it win the next comparison.
    static constexpr char kConflictMarkerKey[] = "syncConflictMarker";
    static constexpr char kMarkerDefault[] = "none";
    static constexpr char kMarkerRestore[] = "restore";
    static constexpr float kNoticeDelaySeconds = 3.0f;
    // The keyed count of conflicts resolved.
    static constexpr int32_t kResolvedSyncCount = 14;
    // The id flag of players shown the first restored popup.
    static constexpr int32_t kRestoredPopupFlag = 4;
    static constexpr char kMissingDownloads[] =
        "The synchronisation ended without a downloaded copy of every store; the local data is kept";
    static constexpr char kSyncAborted[] = "The synchronisation ended in the state ";
    static constexpr char kCompareFailed[] = "GameSession: the downloaded progress could not be compared";
    static constexpr char kKeepingLocal[] = "The local progress is kept and uploads stay paused";
    static constexpr char kApplyFailed[] = "GameSession: the downloaded progress could not be loaded";
    static constexpr char kRestoreLocalFailed[] = "GameSession: the local progress could not be loaded back";
    static constexpr char kConflictOrder[] = "Sync conflict resolved with order ";
    static constexpr char kConflictAccount[] = "Sync conflict of the account ";
    static constexpr char kDelayedCallFailed[] = "GameSession: a delayed call";

    CloudStoreSync* storeSync = nullptr;
    KeyValueStore* currencyStore = nullptr;
    KeyValueStore* progressStore = nullptr;
    KeyValueStore* zoneStore = nullptr;
    KeyValueStore* localStore = nullptr;
    bool subscribed = false;
    bool syncAfterLogin = false;
    bool gameCenterRequested = false;
    PlayerProgress* progress = nullptr;
    FriendSessions* friends = nullptr;

private:
    void MigrateSaveData();
    void OpenStores();
    void InitialiseServices();
    void Subscribe();
    System::MulticastDelegate* Handler(const corvane::Class& delegateClass, const char* method);

    System::MulticastDelegate* activatedHandler = nullptr;
    System::MulticastDelegate* pausingHandler = nullptr;
    System::MulticastDelegate* friendDataHandler = nullptr;
    System::MulticastDelegate* progressResetHandler = nullptr;
    System::MulticastDelegate* socialLoginHandler = nullptr;
    System::MulticastDelegate* loginCompletedHandler = nullptr;
    System::Action* Action(const char* method);
    // Loads every model from the device's own data after a failed take-over; false when that failed too.
    bool ReloadLocal();
};
