#pragma once

#include "Game/Base/SaveData/SaveData.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"

class BoostItemModel;
class BoostOfferModel;
class ChallengeModel;
class ClaimCounters;
class CollectionStore;
class CurrencyBalances;
class DailyAdAllowance;
class DataVersion;
class DateTimersModel;
class EnumStateModel;
class EventTallyModel;
class ExtraRecordModel;
class FeatureModel;
class FirstEventsModel;
class FreeRewardModel;
class GameClockTick;
class GameplayLocks;
class HeroEventHooksModel;
class HeroRoster;
class IdFlagsModel;
class ItemCollection;
class KeyValueStore;
class KeyedCountsModel;
class KeyedTotalsModel;
class KeyedValuesModel;
class LastServerTimeModel;
class LevelledEntriesModel;
class LocalClockModel;
class LockingSequenceModel;
class NamedFlagsModel;
class OfferHistory;
class OfflineEarnings;
class PickedContentModel;
class PlayerStats;
class ProgressResetModel;
class ProgressionValuesModel;
class PurchaseStateModel;
class RecordLookupModel;
class SavedListModel;
class StartGiftRecord;
class ScheduledEventsModel;
class StageProgressModel;
class StageValuesModel;
class StepCountsModel;
class TapModel;
class TaskBoardModel;
class TimedMode;
class PlayerStatistics;
class Wallet;
class ZoneBestTimes;
class TimedEventModel;
class NamedCounterModel;
class ContentLookupModel;
class SaleState;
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

// Takes (whether the game has the focus now, the seconds it was away or has been in play).
class FocusChangedHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(FocusChangedHandler, System::MulticastDelegate)
    void Invoke(bool focus, double seconds);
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
    X(TimedState, PlayerStatistics, timedState)                                                                        \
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
    X(Collection, CollectionStore, collection)                                                                         \
    X(PurchaseState, PurchaseStateModel, purchaseState)                                                                \
    X(ClaimCounters, ClaimCounters, claimCounters)                                                                     \
    X(Wallet, Wallet, wallet)                                                                                          \
    X(KeyedValues, KeyedValuesModel, keyedValues)                                                                      \
    X(ExtraRecord, ExtraRecordModel, extraRecord)                                                                      \
    X(ZoneBestTimes, ZoneBestTimes, zoneBestTimes)                                                                     \
    X(PickedContent, PickedContentModel, pickedContent)                                                                \
    X(OfflineState, OfflineEarnings, offlineState)                                                                     \
    X(LocalClock, LocalClockModel, localClock)                                                                         \
    X(FirstEvents, FirstEventsModel, firstEvents)                                                                      \
    X(DailyAdAllowance, DailyAdAllowance, dailyAdAllowance)                                                            \
    X(LastServerTime, LastServerTimeModel, lastServerTime)                                                             \
    X(BoostOffer, BoostOfferModel, boostOffer)                                                                         \
    X(BoostItems, BoostItemModel, boostItems)                                                                          \
    X(ProgressReset, ProgressResetModel, progressReset)                                                                \
    X(OfferHistory, OfferHistory, offerHistory)                                                                        \
    X(TimedMode, TimedMode, timedMode)                                                                                 \
    X(TimedEvents, TimedEventModel, timedEvents)                                                                       \
    X(NamedCounters, NamedCounterModel, namedCounters)                                                                 \
    X(ContentLookup, ContentLookupModel, contentLookup)                                                                \
    X(KeyedTotals, KeyedTotalsModel, keyedTotals)

// Everything the player has achieved: four key-value stores, the feature models built over them and
// the gameplay lock set. The running game makes one and drives it (initialise, tick, focus, save,
// reset, restart, shut down); a passive one, built over other stores such as a copy of the save
// data, only loads, writes and deletes, compares, and never connects a model to game events.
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
    // Whether the start gift was granted during this run of the game.
    bool get_StartGiftGranted() { return startGiftGranted; }
    void set_StartGiftGranted(bool value) { startGiftGranted = value; }
    // The version the save data was first created with.
    DataVersion* get_CreationVersion() { return creationVersion; }
    void set_CreationVersion(DataVersion* value) { creationVersion = value; }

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

    // The keyed counts, read by the screens as the counts of progress steps.
    KeyedCountsModel* get_ProgressCounts()
    {
        return keyedCounts;
    }
    // The task board, which the quest screens read as their quest log.
    TaskBoardModel* get_QuestLog()
    {
        return taskBoard;
    }

    // Attaches every model of `models` and sorts them into the capability lists, in order.
    void AttachModels();

    // The group operations, every one over the models in their fixed order.
    void LoadAll();
    void LoadByStore(KeyValueStore* store);
    // Activate on every model, then ModelsActivated.
    void ActivateModels();
    // Activate on the models bound to the store (after the store's content changed).
    void ActivateModelsOfStore(KeyValueStore* store);
    // The current version text under DataVersionKey in the progress store, then every model's Write.
    void WriteAll();
    void WriteModelsOfStore(KeyValueStore* store);
    void DeleteAll();
    // Saves the wallet, progress and extra stores, each as one whole write; the local store saves
    // on its own. A store that could not be saved is logged, the others are still saved, and the
    // answer is false.
    bool SaveStores();
    // WriteAll, then SaveStores.
    bool Save();
    // Unlocks gameplay, resets every model, writes and saves, then raises ResetDone.
    void Reset();
    // Drops the version stamp and resets every model; nothing is saved.
    void ResetAll();
    // Unlocks gameplay, restarts every model, saves, then raises Restarted.
    void Restart();
    // The creation version, every model loaded and activated, the start gift; then Tick hears the
    // game clock's frames.
    void Initialize();
    // Every model's Shutdown and Tick off the game clock's frames; then every delayed save still
    // waiting is made at once: nothing asked for during play or shutdown is dropped with the session.
    void Shutdown();
    void Tick(float seconds);
    // The models' time away: first the focus change with the seconds, then FocusChanged.
    void NotifyFocus(bool focus, double seconds);
    void ApplyTimeAway(double seconds);
    // The creation version kept in the wallet store, stamped with the current one when none is.
    void RestoreDataVersion();
    // Grants the start gift when its record is due; the record is written back and its store saved.
    void GrantStartGift();
    void RestoreAndGrant();
    // Makes the start gift due for save data older than this version, before the aggregate is built.
    static bool PrepareMigration();
    // -1, 0 or 1 as this aggregate is behind, level with or ahead of the other: by keyed count 0,
    // then the stage, the heroes' levels and the coins. 1 for anything but an aggregate.
    int32_t CompareTo(corvane::Object* other);
    bool HasZeroKeyedCount();
    void LogState();
    // After a game-service sign-in: every stat recomputed, then the highest stage reported to the
    // leaderboard.
    void RefreshAndReport();

    static constexpr int32_t StartGiftAmount = 2000;
    // The wallet kind of the secondary currency the start gift pays in.
    static constexpr int32_t kStartGiftCurrency = 3;
    static constexpr char kNoGrantCurrencyMessage[] =
        "The start gift has no currency to be paid in; it stays due for the next start";
    static constexpr char kSaveFailedMessage[] = "The player's progress could not be saved to its store ";
    static constexpr char kCompareLabel[] = "Comparing progress by ";
    static constexpr char kCompareSeparator[] = ": this ";
    static constexpr char kCompareOther[] = ", other ";
    static constexpr char kStateMessage[] = "Player progress, passive: ";
    static constexpr char DataVersionKey[] = "playerProgress";
    static constexpr char CreationVersionKey[] = "playerProgressVersion";
    // The version of the save data this build writes.
    static constexpr const char* kCurrentVersion = SaveData::kCurrentVersion;
    static inline ProgressLoaded* Loaded = nullptr;
    static inline ProgressLoaded* ModelsActivated = nullptr;
    static inline FocusChangedHandler* FocusChanged = nullptr;
    static inline System::Action* ResetDone = nullptr;
    static inline System::Action* Restarted = nullptr;

    KeyValueStore* walletStore = nullptr;
    KeyValueStore* progressStore = nullptr;
    KeyValueStore* extraStore = nullptr;
    KeyValueStore* localStore = nullptr;
    ModelList* models = nullptr;
    ModelList* tickModels = nullptr;
    ModelList* pauseModels = nullptr;
    StartGiftRecord* startGiftRecord = nullptr;
    bool passive = false;
#define PLAYER_PROGRESS_FIELD(Getter, Model, field) Model* field = nullptr;
    PLAYER_PROGRESS_MODELS(PLAYER_PROGRESS_FIELD)
#undef PLAYER_PROGRESS_FIELD
    GameplayLocks* gameplayLocks = nullptr;
    bool startGiftGranted = false;
    DataVersion* creationVersion = nullptr;
    GameClockTick* tickHandler = nullptr;

    // The sale running now, made on first use.
    SaleState* get_SaleState();
    SaleState* saleState = nullptr;

private:
    void Build();
    // Appends the model to `models` and hands it back for its field.
    template<class T>
    T* Add(T* model);
};
