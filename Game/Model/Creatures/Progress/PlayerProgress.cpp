/*
 * Builds the aggregate of a player's feature models over four stores. New records the stores and
 * the passive flag, then Build creates each model on its store, keeping it both in a field of its
 * own and in the shared models list. AttachModels walks that list in creation order, links each
 * model to this progress and sorts it into tickModels and pauseModels by the interfaces its class
 * implements. CreatePassive does the same with the passive flag set and then loads. The rest
 * covers the event delegates, a sale state made on demand and the class descriptions.
 */
#include "Game/Model/Creatures/Progress/PlayerProgress.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/DataVersion.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/KeyedTotalsModel.h"
#include "Game/Model/Creatures/Progress/ModelCapabilities.h"
#include "Game/Model/Creatures/Progress/StartGiftRecord.h"
#include "Game/Model/Creatures/Progress/TimedMode.h"
#include "Game/Model/Creatures/Rewards/FreeRewardModel.h"
#include "Game/Model/Creatures/Rewards/PickedContentModel.h"
#include "Game/Model/Creatures/Tasks/TaskBoardModel.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/BoostItemModel.h"
#include "Game/Model/Scenes/Progress/ClaimCounters.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/Scenes/Progress/EnumStateModel.h"
#include "Game/Model/Scenes/Progress/ExtraRecordModel.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/Scenes/Progress/LockingSequenceModel.h"
#include "Game/Model/Scenes/Progress/NamedCounterModel.h"
#include "Game/Model/Scenes/Progress/NamedFlagsModel.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Scenes/Progress/RecordLookupModel.h"
#include "Game/Model/Scenes/Progress/SavedListModel.h"
#include "Game/Model/Scenes/Progress/ScheduledEventsModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/StageValuesModel.h"
#include "Game/Model/Scenes/Progress/TimedEventModel.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Screens/BoostOffer/BoostOfferModel.h"
#include "Game/Model/Screens/CollectionStore.h"
#include "Game/Model/Screens/DateTimersModel.h"
#include "Game/Model/Screens/FirstEventsModel.h"
#include "Game/Model/Screens/HeroEventHooksModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/OfferHistory.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Model/Screens/ProgressionValuesModel.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Screens/StepCountsModel.h"
#include "Game/Model/Screens/TimedEvents/LastServerTimeModel.h"
#include "Game/Model/Shop/SaleState.h"
#include "Game/Model/Stats/DailyAdAllowance.h"
#include "Game/Model/Stats/EventTallyModel.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/LocalClockModel.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/ChallengeModel.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Action.h"

void ProgressLoaded::Invoke(PlayerProgress* progress)
{
    // The progress is an object, so its pointer itself goes into the array; value arguments go in
    // by address, as in FocusChangedHandler.
    void* arguments[] = {progress};
    MulticastDelegate::Invoke(arguments);
}

void FocusChangedHandler::Invoke(bool focus, double seconds)
{
    void* arguments[] = {&focus, &seconds};
    MulticastDelegate::Invoke(arguments);
}

// A progress made this way is not passive: its IdFlagsModel acts on loads, where a passive one's
// Evaluate returns at once.
PlayerProgress* PlayerProgress::New(KeyValueStore* walletStore, KeyValueStore* progressStore, KeyValueStore* extraStore,
                                    KeyValueStore* localStore)
{
    return New(walletStore, progressStore, extraStore, localStore, false);
}

PlayerProgress* PlayerProgress::New(KeyValueStore* walletStore, KeyValueStore* progressStore, KeyValueStore* extraStore,
                                    KeyValueStore* localStore, bool passive)
{
    auto* progress = static_cast<PlayerProgress*>(corvane::NewObject(corvane::ClassOf<PlayerProgress>()));
    progress->walletStore = walletStore;
    progress->progressStore = progressStore;
    progress->extraStore = extraStore;
    progress->localStore = localStore;
    progress->passive = passive;
    progress->startGiftGranted = false;
    // Build reads the stores and the passive flag to create the models, so it has to come after
    // the assignments above.
    progress->Build();
    return progress;
}

PlayerProgress* PlayerProgress::CreatePassive(KeyValueStore* walletStore, KeyValueStore* progressStore,
                                              KeyValueStore* extraStore, KeyValueStore* localStore)
{
    PlayerProgress* progress = New(walletStore, progressStore, extraStore, localStore, true);
    // New builds the models but makes no load call itself, so the stored state is read here; a
    // caller of New has to load separately.
    progress->LoadAll();
    return progress;
}

// Returns the model with its own type, so one statement in Build fills both the field and the
// list. A model assigned to a field without Add would be left out of AttachModels, with no link to
// its progress and no place in tickModels or pauseModels.
template<class T>
T* PlayerProgress::Add(T* model)
{
    models->Add(model);
    return model;
}

void PlayerProgress::Build()
{
    models = ModelList::New();
    KeyValueStore* progress = progressStore;
    stageProgress = Add(StageProgressModel::New(progress, passive));
    heroes = Add(HeroRoster::New(progress, passive));
    keyedCounts = Add(KeyedCountsModel::New(progress, passive));
    namedFlags = Add(FeatureModel::Create<NamedFlagsModel>(progress, passive));
    // IdFlagsModel reads and writes its keys in the store passed here, so handing it another store
    // would leave ids saved earlier unseen.
    idFlags = Add(FeatureModel::Create<IdFlagsModel>(progress, passive));
    levelledEntries = Add(FeatureModel::Create<LevelledEntriesModel>(progress, passive));
    currencyBalances = Add(CurrencyBalances::New(progress, passive));
    timedState = Add(FeatureModel::Create<PlayerStatistics>(progress, passive));
    ownedItems = Add(FeatureModel::Create<ItemCollection>(progress, passive));
    stats = Add(FeatureModel::Create<PlayerStats>(progress, passive));
    recordLookup = Add(FeatureModel::Create<RecordLookupModel>(progress, passive));
    heroEventHooks = Add(FeatureModel::Create<HeroEventHooksModel>(progress, passive));
    freeReward = Add(FeatureModel::Create<FreeRewardModel>(progress, passive));
    tapModel = Add(FeatureModel::Create<TapModel>(progress, passive));
    progressionValues = Add(FeatureModel::Create<ProgressionValuesModel>(progress, passive));
    stageValues = Add(FeatureModel::Create<StageValuesModel>(progress, passive));
    stepCounts = Add(StepCountsModel::New(progress, passive));
    lockingSequence = Add(FeatureModel::Create<LockingSequenceModel>(progress, passive));
    enumState = Add(FeatureModel::Create<EnumStateModel>(progress, passive));
    taskBoard = Add(FeatureModel::Create<TaskBoardModel>(progress, passive));
    eventTally = Add(FeatureModel::Create<EventTallyModel>(progress, passive));
    challenge = Add(FeatureModel::Create<ChallengeModel>(progress, passive));
    dateTimers = Add(FeatureModel::Create<DateTimersModel>(progress, passive));
    scheduledEvents = Add(FeatureModel::Create<ScheduledEventsModel>(progress, passive));
    savedList = Add(FeatureModel::Create<SavedListModel>(progress, passive));
    collection = Add(CollectionStore::New(progress, passive));
    purchaseState = Add(FeatureModel::Create<PurchaseStateModel>(progress, passive));
    claimCounters = Add(ClaimCounters::New(progress, passive));
    // The wallet is handed currencyBalances, so it has to be created after them although it sits
    // on a different store; moved above that line, it would receive a pointer that is not set yet.
    wallet = Add(Wallet::New(walletStore, currencyBalances, passive));
    keyedValues = Add(KeyedValuesModel::New(walletStore, passive));
    extraRecord = Add(FeatureModel::Create<ExtraRecordModel>(extraStore, passive));
    zoneBestTimes = Add(ZoneBestTimes::New(extraStore, passive));
    pickedContent = Add(FeatureModel::Create<PickedContentModel>(localStore, passive));
    offlineState = Add(FeatureModel::Create<OfflineEarnings>(localStore, passive));
    localClock = Add(FeatureModel::Create<LocalClockModel>(localStore, passive));
    firstEvents = Add(FirstEventsModel::New(progress, passive));
    dailyAdAllowance = Add(FeatureModel::Create<DailyAdAllowance>(progress, passive));
    lastServerTime = Add(FeatureModel::Create<LastServerTimeModel>(progress, passive));
    boostOffer = Add(BoostOfferModel::New(progress, passive));
    boostItems = Add(BoostItemModel::New(progress, passive));
    progressReset = Add(ProgressResetModel::New(progress, passive));
    offerHistory = Add(OfferHistory::New(progress, passive));
    timedMode = Add(FeatureModel::Create<TimedMode>(progress, passive));
    timedEvents = Add(TimedEventModel::New(progress, passive));
    namedCounters = Add(NamedCounterModel::New(progress, passive));
    contentLookup = Add(ContentLookupModel::New(progress, passive));
    keyedTotals = Add(KeyedTotalsModel::New(progress, passive));
    // All model fields are set by now, so a model can reach the others through its progress while
    // it is being attached. A model added to the list after this call would be neither attached
    // nor sorted.
    AttachModels();
    // The locks are not in the models list, so they are neither attached nor sorted. They are
    // created after that walk and are not there yet while models are being attached.
    gameplayLocks = GameplayLocks::New();
}

void PlayerProgress::AttachModels()
{
    // New lists keep a repeated call from leaving a model twice in either.
    tickModels = ModelList::New();
    pauseModels = ModelList::New();
    for (FeatureModel* model : *models)
    {
        // A missing model stops the build here with a null-reference exception; the models ahead
        // of it in the list have been attached by then.
        if (model == nullptr)
            corvane::Raise(nullptr);
        // Attachment goes one model at a time: when heroes is attached, stageProgress already has
        // its progress but keyedCounts does not.
        model->Attach(this);
        // This test and the next are independent: a model may land in both lists, in one or in
        // neither. Each list keeps the order of creation.
        if (ModelCapabilities::Implements(model, corvane::ClassOf<TickModel>()))
            tickModels->Add(model);
        if (ModelCapabilities::Implements(model, corvane::ClassOf<PauseModel>()))
            pauseModels->Add(model);
    }
}

// Applied by PLAYER_PROGRESS_MODELS to each model's row. The item ends with its own comma, so the
// entry after the whole list needs none before it: a row with the field heroes gives
// CORVANE_FIELD(heroes, corvane::kFieldPrivate) and a comma.
#define PLAYER_PROGRESS_FIELD_ITEM(Getter, Model, field) CORVANE_FIELD(field, corvane::kFieldPrivate),
// Pastes the getter name behind get_ and set_: Heroes gives entries for get_Heroes and set_Heroes.
// Both item macros run over the same rows, so a new row brings its field and both methods along.
#define PLAYER_PROGRESS_METHOD_ITEMS(Getter, Model, field) CORVANE_METHOD(get_##Getter), CORVANE_METHOD(set_##Getter),

// Made on the first request and kept, so later calls return the same object. It is not in the
// models list, and AttachModels passes it by.
SaleState* PlayerProgress::get_SaleState()
{
    if (saleState == nullptr)
        saleState = SaleState::New();
    return saleState;
}

// Both delegate classes describe Invoke with the argument types that their C++ Invoke packs, so
// the two have to change together. For PlayerProgress, the fields and accessors of the models come
// from the row macros; its other members are listed by hand, so a new one needs its own entry.
CORVANE_DEFINE_CLASS(ProgressLoaded, GameAssembly, "", "ProgressLoaded", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(PlayerProgress*)>("Invoke"))
CORVANE_DEFINE_CLASS(FocusChangedHandler, GameAssembly, "", "FocusChangedHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(bool, double)>("Invoke"))
CORVANE_DEFINE_CLASS(
    PlayerProgress, GameAssembly, "", "PlayerProgress", corvane::kClassPublic,
    CORVANE_FIELD(walletStore, corvane::kFieldPrivate), CORVANE_FIELD(progressStore, corvane::kFieldPrivate),
    CORVANE_FIELD(extraStore, corvane::kFieldPrivate), CORVANE_FIELD(localStore, corvane::kFieldPrivate),
    CORVANE_FIELD(models, corvane::kFieldPrivate), CORVANE_FIELD(tickModels, corvane::kFieldPrivate),
    CORVANE_FIELD(pauseModels, corvane::kFieldPrivate), CORVANE_FIELD(startGiftRecord, corvane::kFieldPrivate),
    CORVANE_FIELD(passive, corvane::kFieldPrivate),
    PLAYER_PROGRESS_MODELS(PLAYER_PROGRESS_FIELD_ITEM) CORVANE_FIELD(gameplayLocks, corvane::kFieldPrivate),
    CORVANE_FIELD(startGiftGranted, corvane::kFieldPrivate), CORVANE_FIELD(creationVersion, corvane::kFieldPrivate),
    CORVANE_FIELD(tickHandler, corvane::kFieldPrivate), CORVANE_FIELD(saleState, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(Loaded, corvane::kFieldPublic), CORVANE_STATIC_FIELD(ModelsActivated, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(FocusChanged, corvane::kFieldPublic), CORVANE_STATIC_FIELD(ResetDone, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Restarted, corvane::kFieldPublic),
    corvane::LiteralField("StartGiftAmount", StartGiftAmount, corvane::kFieldPublic),
    PLAYER_PROGRESS_MODELS(PLAYER_PROGRESS_METHOD_ITEMS) CORVANE_METHOD(get_Passive), CORVANE_METHOD(set_Passive),
    CORVANE_METHOD(get_GameplayLocks), CORVANE_METHOD(set_GameplayLocks), CORVANE_METHOD(get_StartGiftGranted),
    CORVANE_METHOD(set_StartGiftGranted), CORVANE_METHOD(get_CreationVersion), CORVANE_METHOD(set_CreationVersion),
    CORVANE_METHOD(CreatePassive), CORVANE_METHOD(LoadAll), CORVANE_METHOD(LoadByStore), CORVANE_METHOD(ActivateModels),
    CORVANE_METHOD(ActivateModelsOfStore), CORVANE_METHOD(WriteAll), CORVANE_METHOD(WriteModelsOfStore),
    CORVANE_METHOD(DeleteAll), CORVANE_METHOD(SaveStores), CORVANE_METHOD(Save), CORVANE_METHOD(Reset),
    CORVANE_METHOD(ResetAll), CORVANE_METHOD(Restart), CORVANE_METHOD(Initialize), CORVANE_METHOD(Shutdown),
    CORVANE_METHOD(Tick), CORVANE_METHOD(NotifyFocus), CORVANE_METHOD(ApplyTimeAway),
    CORVANE_METHOD(RestoreDataVersion), CORVANE_METHOD(GrantStartGift), CORVANE_METHOD(RestoreAndGrant),
    CORVANE_METHOD(PrepareMigration), CORVANE_METHOD(CompareTo), CORVANE_METHOD(HasZeroKeyedCount),
    CORVANE_METHOD(LogState), CORVANE_METHOD(RefreshAndReport), CORVANE_METHOD(get_ProgressCounts))
