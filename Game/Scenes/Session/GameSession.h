#pragma once

#include "Game/Scenes/Session/SessionBase.h"

class CloudStoreSync;
class FriendSessions;
class KeyValueStore;
class PlayerProgress;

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
    void OnPausing(bool paused);
    void OnSocialLoginFinished(bool succeeded);
    // Every store written and saved.
    void SaveAll();

    int32_t GetHighestStage() override;
    bool HasZoneBestTime(int32_t zone) override;
    float GetZoneBestTime(int32_t zone) override;
    int32_t GetZoneHighest(int32_t zone) override;
    // Whether the player's timed purchase is active on the progress's purchase state.
    bool IsTimedPurchaseActive() override;

    // Subscriptions go first; what they raised passes on after the base's finalization.
    void Finalize() override;

    static constexpr int32_t kTimedPurchaseId = 1;
    static constexpr char kCurrencyStoreName[] = "wallet";
    static constexpr char kProgressStoreName[] = "progress";
    static constexpr char kZoneStoreName[] = "zones";
    // The older store the progress store replaces.
    static constexpr char kProgressFallbackName[] = "game";
    static constexpr char kSaveDataVersionKey[] = "saveDataVersion";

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
    System::MulticastDelegate* socialLoginHandler = nullptr;
};
