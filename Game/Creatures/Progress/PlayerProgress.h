#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"

class ChallengeModel;
class ClaimCounters;
class CollectionModel;
class CurrencyBalances;
class DataVersion;
class DateTimersModel;
class EnumStateModel;
class EventTallyModel;
class ExtraRecordModel;
class FeatureModel;
class FirstRunState;
class FreeRewardModel;
class GameplayLocks;
class HeroEventHooksModel;
class HeroRoster;
class IdFlagsModel;
class ItemCollection;
class KeyValueStore;
class KeyedCountsModel;
class KeyedValuesModel;
class LevelledEntriesModel;
class LocalClockModel;
class LockingSequenceModel;
class NamedFlagsModel;
class OfflineEarnings;
class PickedContentModel;
class PlayerStats;
class ProgressionValuesModel;
class PurchaseStateModel;
class RecordLookupModel;
class SavedListModel;
class ScheduledEventsModel;
class StageProgressModel;
class StageValuesModel;
class StepCountsModel;
class TapModel;
class TaskBoardModel;
class TimedStateModel;
class Wallet;
class ZoneBestTimes;
namespace System
{
class Action;
}

class PlayerProgress;

// Takes (the aggregate that was loaded).
class ProgressLoaded : public System::MulticastDelegate
{
    CORVANE_CLASS(ProgressLoaded, System::MulticastDelegate)
    void Invoke(PlayerProgress* progress);
};

// Takes (paused, seconds).
class ProgressPauseChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(ProgressPauseChanged, System::MulticastDelegate)
    void Invoke(bool paused, double seconds);
};

// Every feature model of the player's progress in its fixed order: getter, class, field. The order
// is the order of construction, of the fields and of every group operation.
#define PLAYER_PROGRESS_MODELS(X)                                                                                      \
    X(StageProgress, StageProgressModel, stageProgress)                                                                \
    X(Heroes, HeroRoster, heroes)                                                                                      \
    X(KeyedCounts, KeyedCountsModel, keyedCounts)                                                                      \
    X(NamedFlags, NamedFlagsModel, namedFlags)                                                                         \
    X(IdFlags, IdFlagsModel, idFlags)                                                                                  \
    X(LevelledEntries, LevelledEntriesModel, levelledEntries)                                                          \
    X(CurrencyBalances, CurrencyBalances, currencyBalances)                                                            \
    X(TimedState, TimedStateModel, timedState)                                                                         \
    X(OwnedItems, ItemCollection, ownedItems)                                                                          \
    X(Stats, PlayerStats, stats)                                                                                       \
    X(RecordLookup, RecordLookupModel, recordLookup)                                                                   \
    X(HeroEventHooks, HeroEventHooksModel, heroEventHooks)                                                             \
    X(FreeReward, FreeRewardModel, freeReward)                                                                         \
    X(TapModel, TapModel, tapModel)                                                                                    \
    X(ProgressionValues, ProgressionValuesModel, progressionValues)                                                    \
    X(StageValues, StageValuesModel, stageValues)                                                                      \
    X(StepCounts, StepCountsModel, stepCounts)                                                                         \
    X(LockingSequence, LockingSequenceModel, lockingSequence)                                                          \
    X(EnumState, EnumStateModel, enumState)                                                                            \
    X(TaskBoard, TaskBoardModel, taskBoard)                                                                            \
    X(EventTally, EventTallyModel, eventTally)                                                                         \
    X(Challenge, ChallengeModel, challenge)                                                                            \
    X(DateTimers, DateTimersModel, dateTimers)                                                                         \
    X(ScheduledEvents, ScheduledEventsModel, scheduledEvents)                                                          \
    X(SavedList, SavedListModel, savedList)                                                                            \
    X(Collection, CollectionModel, collection)                                                                         \
    X(PurchaseState, PurchaseStateModel, purchaseState)                                                                \
    X(ClaimCounters, ClaimCounters, claimCounters)                                                                     \
    X(Wallet, Wallet, wallet)                                                                                          \
    X(KeyedValues, KeyedValuesModel, keyedValues)                                                                      \
    X(ExtraRecord, ExtraRecordModel, extraRecord)                                                                      \
    X(ZoneBestTimes, ZoneBestTimes, zoneBestTimes)                                                                     \
    X(PickedContent, PickedContentModel, pickedContent)                                                                \
    X(OfflineState, OfflineEarnings, offlineState)                                                                     \
    X(LocalClock, LocalClockModel, localClock)

// Everything the player has achieved: four key-value stores, the feature models built over them and
// the gameplay lock set. The running game makes one and drives it (start, tick, pause, reset,
// stop); a passive one, built over other stores such as a copy of the save data, only loads, writes
// and deletes, and never connects a model to game events.
class PlayerProgress : public corvane::Object
{
    CORVANE_CLASS(PlayerProgress, corvane::Object)

    using ModelList = System::Collections::Generic::List<FeatureModel*>;

    static PlayerProgress* New(KeyValueStore* walletStore, KeyValueStore* progressStore, KeyValueStore* extraStore,
                               KeyValueStore* localStore);
    static PlayerProgress* New(KeyValueStore* walletStore, KeyValueStore* progressStore, KeyValueStore* extraStore,
                               KeyValueStore* localStore, bool passive);
    // A passive aggregate, loaded from its stores (Loaded is raised).
    static PlayerProgress* CreatePassive(KeyValueStore* walletStore, KeyValueStore* progressStore,
                                         KeyValueStore* extraStore, KeyValueStore* localStore);

    bool get_Passive() { return passive; }
    void set_Passive(bool value) { passive = value; }
    GameplayLocks* get_GameplayLocks() { return gameplayLocks; }
    void set_GameplayLocks(GameplayLocks* value) { gameplayLocks = value; }
    bool get_StartGrantGiven() { return startGrantGiven; }
    void set_StartGrantGiven(bool value) { startGrantGiven = value; }
    DataVersion* get_SavedVersion() { return savedVersion; }

#define PLAYER_PROGRESS_ACCESSORS(Getter, Model, field)                                                                \
    Model* get_##Getter()                                                                                              \
    {                                                                                                                  \
        return field;                                                                                                  \
    }                                                                                                                  \
    void set_##Getter(Model* value)                                                                                    \
    {                                                                                                                  \
        field = value;                                                                                                 \
    }
    PLAYER_PROGRESS_MODELS(PLAYER_PROGRESS_ACCESSORS)
#undef PLAYER_PROGRESS_ACCESSORS

    // Attaches every model of `models` and sorts them into the capability lists, in order.
    void AttachModels();

    // The group operations, every one over the models in their fixed order.
    void LoadAll();
    void LoadByStore(KeyValueStore* store);
    // The current version text under recordKey in the progress store, then every model's Write.
    void WriteAll();
    void WriteByStore(KeyValueStore* store);
    void DeleteAll();
    // The wallet, progress and extra stores; the local store saves on its own.
    void SaveStores();
    void SaveAll();
    // Unlocks gameplay, resets every model, writes and saves, then raises ResetDone.
    void Reset();
    // The saved version, every model loaded, then the first-run grant.
    void Start();
    // Every model's Shutdown, then every delayed save still waiting is made at once: nothing asked
    // for during play or shutdown is dropped with the session.
    void Stop();
    void Tick(float seconds);
    void OnPauseChanged(bool paused, double seconds);
    void OnResume(double seconds);

    static constexpr int32_t startGrantAmount = 2000;
    // The wallet kind of the secondary currency the first-run grant pays in.
    static constexpr int32_t kStartGrantCurrency = 3;
    static constexpr char kNoGrantCurrencyMessage[] =
        "The first-run grant has no currency to be paid in; it stays due for the next start";
    static constexpr char recordKey[] = "playerProgress";
    static constexpr char versionKey[] = "playerProgressVersion";
    // The version of the save data this build writes.
    static constexpr char kCurrentVersion[] = "1.0";
    static inline ProgressLoaded* Loaded = nullptr;
    static inline ProgressPauseChanged* PauseChanged = nullptr;
    static inline System::Action* ResetDone = nullptr;

    KeyValueStore* walletStore = nullptr;
    KeyValueStore* progressStore = nullptr;
    KeyValueStore* extraStore = nullptr;
    KeyValueStore* localStore = nullptr;
    ModelList* models = nullptr;
    ModelList* tickModels = nullptr;
    ModelList* pauseModels = nullptr;
    FirstRunState* firstRunState = nullptr;
    bool passive = false;
#define PLAYER_PROGRESS_FIELD(Getter, Model, field) Model* field = nullptr;
    PLAYER_PROGRESS_MODELS(PLAYER_PROGRESS_FIELD)
#undef PLAYER_PROGRESS_FIELD
    GameplayLocks* gameplayLocks = nullptr;
    bool startGrantGiven = false;
    DataVersion* savedVersion = nullptr;

private:
    void Build();
    // Appends the model to `models` and hands it back for its field.
    template<class T>
    T* Add(T* model);
    void GrantFirstRun();
};
