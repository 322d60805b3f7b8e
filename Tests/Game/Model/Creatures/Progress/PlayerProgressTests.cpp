/*
 * Tests PlayerProgress, the aggregate that builds the game's feature models over four stores
 * (wallet, progress, extra and local) and drives them as a group. A test usually makes an
 * aggregate, adds noting models to its list and then starts, ticks, saves, resets or shuts it
 * down. Three shared records show the outcome: Calls() for the models' hooks, the Listener's lists
 * for the class-level events, and the backends' list of saves. They are static, so they are
 * cleared before each test, and some tests clear them again just before the step they measure.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/DataVersion.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/Creatures/Progress/KeyedTotalsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/StartGiftRecord.h"
#include "Game/Model/Creatures/Progress/TimedMode.h"
#include "Game/Model/Scenes/Progress/BoostItemModel.h"
#include "Game/Model/Scenes/Progress/ClaimCounters.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Screens/FirstEventsModel.h"
#include "Game/Model/Screens/OfferHistory.h"
#include "Game/Model/Stats/DailyAdAllowance.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Game/Model/Creatures/Progress/ProgressTestModels.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScopedCommandLine.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

// The forms of every model the aggregate builds, named for the checks of this file.
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Rewards/FreeRewardModel.h"
#include "Game/Model/Creatures/Rewards/PickedContentModel.h"
#include "Game/Model/Creatures/Tasks/TaskBoardModel.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/EnumStateModel.h"
#include "Game/Model/Scenes/Progress/ExtraRecordModel.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/Scenes/Progress/LockingSequenceModel.h"
#include "Game/Model/Scenes/Progress/NamedCounterModel.h"
#include "Game/Model/Scenes/Progress/NamedFlagsModel.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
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
#include "Game/Model/Screens/HeroEventHooksModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Model/Screens/ProgressionValuesModel.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Screens/StepCountsModel.h"
#include "Game/Model/Screens/TimedEvents/LastServerTimeModel.h"
#include "Game/Model/Stats/EventTallyModel.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/LocalClockModel.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/ChallengeModel.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/TapModel.h"

namespace ProgressEventsProbe
{
// Notes the aggregate's class-level events as they are raised.
class Listener : public corvane::Object
{
    CORVANE_CLASS(Listener, corvane::Object)
    static void OnLoaded(PlayerProgress* progress) { s_Notes.push_back(progress); }
    // std::to_string prints six decimals, so three seconds with focus are noted as "focus
    // 3.000000".
    static void OnPauseChanged(bool focus, double seconds)
    {
        s_Pauses.push_back(std::string(focus ? "focus " : "away ") + std::to_string(seconds));
    }
    static void OnResetDone() { ++s_Resets; }
    static void OnActivated(PlayerProgress* progress) { s_Activated.push_back(progress); }
    static void OnRestarted() { ++s_Restarts; }
    // These are static because the handlers are bound without a target; SetUp resets them, as they
    // keep their contents from one test to the next.
    static inline std::vector<PlayerProgress*> s_Activated;
    static inline int s_Restarts = 0;
    static inline std::vector<PlayerProgress*> s_Notes;
    static inline std::vector<std::string> s_Pauses;
    static inline int s_Resets = 0;
};
}

// HandlerFor looks the handlers up by these names and their argument counts, so a new handler must
// be listed here as well.
CORVANE_DEFINE_CLASS(ProgressEventsProbe::Listener, GameAssembly, "Tests", "ProgressListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnLoaded), CORVANE_METHOD(OnPauseChanged), CORVANE_METHOD(OnResetDone),
                     CORVANE_METHOD(OnActivated), CORVANE_METHOD(OnRestarted))

namespace ProgressTestModels
{
// Notes, as it writes, whether the progress store holds the data version already.
class VersionWatchingModel : public NotingModel
{
    CORVANE_CLASS(VersionWatchingModel, NotingModel)
    void Write() override
    {
        // The null default makes a missing version distinguishable from a stored one. The key is
        // looked up in the model's own store, so the model has to live in the progress store,
        // where the version is stamped.
        const bool stamped = get_Store()->Get<corvane::String*>(corvane::String::New(PlayerProgress::DataVersionKey),
                                                                nullptr) != nullptr;
        Note(stamped ? "Write after the version" : "Write before the version");
    }
};
}

CORVANE_DEFINE_CLASS(ProgressTestModels::VersionWatchingModel, GameAssembly, "Tests", "VersionWatchingModel",
                     corvane::kClassPublic)

namespace
{
using namespace ProgressTestModels;
using ProgressEventsProbe::Listener;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

corvane::String* ProgressText(const char* text)
{
    return corvane::String::New(text);
}

// Makes a fresh delegate without a target, which SetUp assigns to the event instead of combining,
// so it replaces earlier handlers. The method must exist with that argument count, because the
// lookup's result is dereferenced unchecked.
template<class Delegate>
Delegate* HandlerFor(const char* method, int arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), nullptr, *corvane::ClassOf<Listener>().FindMethod(method, arguments)));
}

// The currency of the wallet's kind 3, in which the first-run grant is paid.
constexpr int32_t kGrantCurrencyId = 103;

class PlayerProgressTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Calls().clear();
        Listener::s_Notes.clear();
        Listener::s_Pauses.clear();
        Listener::s_Resets = 0;
        Listener::s_Activated.clear();
        Listener::s_Restarts = 0;
        PlayerProgress::ModelsActivated = HandlerFor<ProgressLoaded>("OnActivated", 1);
        PlayerProgress::Restarted = HandlerFor<System::Action>("OnRestarted", 0);
        PlayerProgress::Loaded = HandlerFor<ProgressLoaded>("OnLoaded", 1);
        PlayerProgress::FocusChanged = HandlerFor<FocusChangedHandler>("OnPauseChanged", 2);
        PlayerProgress::ResetDone = HandlerFor<System::Action>("OnResetDone", 0);
        // The game data must exist before the currencies, which are installed into it.
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        // The currencies of the wallet's kinds 3 (the first-run grant's) and 6.
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_GameData->data, std::initializer_list<kestrum::test::CurrencyRowValues>{{103}, {106}});
    }
    // Handlers in static events would otherwise outlive the test. The clock's event is cleared
    // too, because an initialised aggregate subscribes to it and several tests end without a
    // shutdown. The currencies go before the game data they were installed into.
    void TearDown() override
    {
        PlayerProgress::Loaded = nullptr;
        PlayerProgress::FocusChanged = nullptr;
        PlayerProgress::ResetDone = nullptr;
        PlayerProgress::ModelsActivated = nullptr;
        PlayerProgress::Restarted = nullptr;
        SessionClock::Ticked = nullptr;
        m_Currencies.reset();
        m_GameData.reset();
        GameFixture::TearDown();
    }
    // The newest progress is the running game's: a reset reads its stats for the starting coins.
    PlayerProgress* MakeProgress(bool passive = false)
    {
        PlayerProgress* progress =
            PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, passive);
        kestrum::test::InstalledGameData::Run(progress);
        return progress;
    }
    // The test model joins the aggregate's models as the aggregate's own would.
    template<class T = NotingModel>
    T* AddTestModel(PlayerProgress* progress, const char* name)
    {
        T* model = NotingModel::Make<T>(name, m_ProgressStore, progress->get_Passive());
        progress->models->Add(model);
        progress->AttachModels();
        return model;
    }
    // Gives the class names in list order, so a list can be compared by content and sequence at
    // once.
    static std::vector<std::string> ClassNames(PlayerProgress::ModelList* list)
    {
        std::vector<std::string> names;
        for (FeatureModel* model : *list)
            names.push_back(model->GetClass().GetName());
        return names;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    // The wallet's tick reads the coin tiers.
    kestrum::test::InstalledCoinTypes m_CoinTypes{0, 3, 6};
};

// The position in the list is part of the contract, since group operations walk the models in this
// order. The table gives the class and the store for each position.
TEST_F(PlayerProgressTest, BuildsTheModelsInTheirFixedOrderOverTheirStores)
{
    PlayerProgress* progress = MakeProgress();
    struct Expected
    {
        const char* model;
        KeyValueStore* store;
    };
    const Expected expected[] = {
        {"StageProgressModel", m_ProgressStore},
        {"HeroRoster", m_ProgressStore},
        {"KeyedCountsModel", m_ProgressStore},
        {"NamedFlagsModel", m_ProgressStore},
        {"IdFlagsModel", m_ProgressStore},
        {"LevelledEntriesModel", m_ProgressStore},
        {"CurrencyBalances", m_ProgressStore},
        {"PlayerStatistics", m_ProgressStore},
        {"ItemCollection", m_ProgressStore},
        {"PlayerStats", m_ProgressStore},
        {"RecordLookupModel", m_ProgressStore},
        {"HeroEventHooksModel", m_ProgressStore},
        {"FreeRewardModel", m_ProgressStore},
        {"TapModel", m_ProgressStore},
        {"ProgressionValuesModel", m_ProgressStore},
        {"StageValuesModel", m_ProgressStore},
        {"StepCountsModel", m_ProgressStore},
        {"LockingSequenceModel", m_ProgressStore},
        {"EnumStateModel", m_ProgressStore},
        {"TaskBoardModel", m_ProgressStore},
        {"EventTallyModel", m_ProgressStore},
        {"ChallengeModel", m_ProgressStore},
        {"DateTimersModel", m_ProgressStore},
        {"ScheduledEventsModel", m_ProgressStore},
        {"SavedListModel", m_ProgressStore},
        {"CollectionStore", m_ProgressStore},
        {"PurchaseStateModel", m_ProgressStore},
        {"ClaimCounters", m_ProgressStore},
        {"Wallet", m_WalletStore},
        {"KeyedValuesModel", m_WalletStore},
        {"ExtraRecordModel", m_ExtraStore},
        {"ZoneBestTimes", m_ExtraStore},
        {"PickedContentModel", m_LocalStore},
        {"OfflineEarnings", m_LocalStore},
        {"LocalClockModel", m_LocalStore},
        {"FirstEventsModel", m_ProgressStore},
        {"DailyAdAllowance", m_ProgressStore},
        {"LastServerTimeModel", m_ProgressStore},
        {"BoostOfferModel", m_ProgressStore},
        {"BoostItemModel", m_ProgressStore},
        {"ProgressResetModel", m_ProgressStore},
        {"OfferHistory", m_ProgressStore},
        {"TimedMode", m_ProgressStore},
        {"TimedEventModel", m_ProgressStore},
        {"NamedCounterModel", m_ProgressStore},
        {"ContentLookupModel", m_ProgressStore},
        {"KeyedTotalsModel", m_ProgressStore},
    };
    // Has to stop the test on a mismatch, because the loop below uses the list's indexes on the
    // table.
    ASSERT_EQ(progress->models->get_Count(), static_cast<int32_t>(std::size(expected)));
    std::vector<FeatureModel*> byGetter;
// The model list macro is expanded into one getter call per entry, in its own order. Comparing by
// index then shows that the macro's order and the order of construction agree.
#define GETTER_RESULT(Getter, Model, field) byGetter.push_back(progress->get_##Getter());
    PLAYER_PROGRESS_MODELS(GETTER_RESULT)
#undef GETTER_RESULT
    for (int32_t i = 0; i < progress->models->get_Count(); ++i)
    {
        FeatureModel* model = progress->models->get_Item(i);
        SCOPED_TRACE(expected[i].model);
        EXPECT_STREQ(model->GetClass().GetName(), expected[i].model);
        EXPECT_EQ(model->get_Store(), expected[i].store);
        EXPECT_EQ(model->get_Progress(), progress);
        EXPECT_TRUE(model->get_Initialised());
        EXPECT_EQ(byGetter[static_cast<size_t>(i)], model) << "the getter answers the model of that place";
        // The gameplay locks hang on the aggregate but are not one of its models, so the group
        // operations don't reach them and they need separate handling.
        EXPECT_NE(static_cast<corvane::Object*>(model), static_cast<corvane::Object*>(progress->get_GameplayLocks()));
    }
    EXPECT_EQ(progress->get_Wallet()->get_Balances(), progress->get_CurrencyBalances());
    EXPECT_FALSE(progress->get_GameplayLocks()->get_IsLocked());
    EXPECT_FALSE(progress->get_StartGiftGranted());
    // The tick list keeps the order of the full list; it is a selection from it, not an order of
    // its own.
    EXPECT_THAT(ClassNames(progress->tickModels), ElementsAre("HeroRoster", "TapModel", "TaskBoardModel",
                                                              "PurchaseStateModel", "Wallet", "BoostOfferModel"));
    EXPECT_THAT(ClassNames(progress->pauseModels), ElementsAre("StageProgressModel", "TaskBoardModel"));
}

// A model enters a list by what its class implements: the capable one joins both lists, the
// ticking one joins the tick list, and the plain one joins neither.
TEST_F(PlayerProgressTest, CapabilityListsHoldExactlyTheModelsThatImplementThem)
{
    PlayerProgress* progress = MakeProgress();
    AddTestModel<CapableModel>(progress, "both");
    AddTestModel(progress, "neither");
    AddTestModel<TickingModel>(progress, "ticks");
    EXPECT_THAT(ClassNames(progress->tickModels),
                ElementsAre("HeroRoster", "TapModel", "TaskBoardModel", "PurchaseStateModel", "Wallet",
                            "BoostOfferModel", "CapableModel", "TickingModel"));
    EXPECT_THAT(ClassNames(progress->pauseModels), ElementsAre("StageProgressModel", "TaskBoardModel", "CapableModel"));

    Calls().clear();
    // The three calls reach different hooks: Tick goes to the tick list, a focus change to
    // OnPauseChanged, and time away to OnResume on the pause list. The focus change alone also
    // raises the class-level event.
    progress->Tick(0.5f);
    progress->NotifyFocus(true, 3.0);
    progress->ApplyTimeAway(4.0);
    EXPECT_THAT(Calls(), ElementsAre("both Tick 0.500000", "ticks Tick 0.500000", "both OnPauseChanged true 3.000000",
                                     "both OnResume 4.000000"));
    EXPECT_THAT(Listener::s_Pauses, ElementsAre("focus 3.000000"));
}

// Creating a passive aggregate already loads it, which the Loaded event shows, but its models stay
// uninitialised even when asked directly, and no start gift is given.
TEST_F(PlayerProgressTest, APassiveAggregateLoadsButInitialisesNothing)
{
    PlayerProgress* progress =
        PlayerProgress::CreatePassive(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore);
    EXPECT_TRUE(progress->get_Passive());
    for (FeatureModel* model : *progress->models)
    {
        SCOPED_TRACE(model->GetClass().GetName());
        EXPECT_TRUE(model->get_Passive());
        EXPECT_FALSE(model->get_Initialised());
        model->InitialiseOnce();
        EXPECT_FALSE(model->get_Initialised());
    }
    EXPECT_THAT(Listener::s_Notes, ElementsAre(progress));
    EXPECT_FALSE(progress->get_StartGiftGranted());
}

TEST_F(PlayerProgressTest, GroupOperationsWalkTheModelsInOrderAndByStore)
{
    PlayerProgress* progress = MakeProgress();
    NotingModel* first = AddTestModel(progress, "first");
    // Added by hand because AddTestModel places its models in the progress store, and this one has
    // to belong to the local store.
    NotingModel* local = NotingModel::Make("local", m_LocalStore, false);
    progress->models->Add(local);
    progress->AttachModels();
    first->counter = 5;
    local->counter = 6;
    Calls().clear();

    // Writing by store selects the models by the store they hold, so the model of the progress
    // store leaves no key and makes no call.
    progress->WriteModelsOfStore(m_LocalStore);
    EXPECT_THAT(Calls(), ElementsAre("local Write"));
    EXPECT_THAT(KeysOf(m_LocalStore), AllOf(Contains("local"), Not(Contains("first"))))
        << "the models of the local store write, the others do not";
    Calls().clear();
    progress->WriteAll();
    EXPECT_THAT(Calls(), ElementsAre("first Write", "local Write"));
    // Writing the whole aggregate also stamps the data version into the progress store, beside the
    // models' own values.
    EXPECT_EQ(m_ProgressStore->Get<corvane::String*>(ProgressText(PlayerProgress::DataVersionKey))->ToUtf8(),
              PlayerProgress::kCurrentVersion);
    EXPECT_TRUE(KeysOf(m_ProgressStore).count("first"));

    Calls().clear();
    progress->LoadByStore(m_ProgressStore);
    EXPECT_THAT(Calls(), ElementsAre("first Load"));
    Calls().clear();
    // The saves noted so far are not cleared first, so the exact list below also shows that
    // writing and loading saved nothing by themselves. Backends 0, 1 and 2 belong to the wallet,
    // progress and extra stores.
    progress->SaveStores();
    std::vector<int32_t> savedBackends;
    for (const auto& note : kestrum::test::NotingDictionaryBackend::s_Saves)
        savedBackends.push_back(note.backend);
    EXPECT_THAT(savedBackends, ElementsAre(0, 1, 2)) << "wallet, progress, extra";
    EXPECT_THAT(SavesOf(m_LocalStore), IsEmpty()) << "the local store saves on its own";

    Calls().clear();
    // The progress store ends up without keys, so the deletion covers the data version as well as
    // the models' values.
    progress->DeleteAll();
    EXPECT_THAT(Calls(), ElementsAre("first Delete", "local Delete"));
    EXPECT_THAT(KeysOf(m_ProgressStore), IsEmpty());
    EXPECT_THAT(KeysOf(m_LocalStore), IsEmpty());
}

// These walks don't skip an empty slot: the null sits at the end of the list, and each of the five
// operations raises when it gets there.
TEST_F(PlayerProgressTest, ANullModelIsANullReferenceError)
{
    PlayerProgress* progress = MakeProgress();
    progress->models->Add(nullptr);
    for (auto call : {&PlayerProgress::LoadAll, &PlayerProgress::WriteAll, &PlayerProgress::DeleteAll,
                      &PlayerProgress::Shutdown, &PlayerProgress::AttachModels})
        EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { (progress->*call)(); }), "NullReferenceException");
}

TEST_F(PlayerProgressTest, SavedProgressComesBackInANewAggregateOverTheSameStores)
{
    using kestrum::test::InstalledCurrencies;
    PlayerProgress* progress = MakeProgress();
    // Balances are whole numbers: 12.5 is added as 12 (half to even).
    EXPECT_EQ(progress->get_CurrencyBalances()->Add(InstalledCurrencies::Currency(103), 12.5), 12.0);
    progress->get_CurrencyBalances()->Add(InstalledCurrencies::Currency(106), 1e30);
    progress->Save();

    PlayerProgress* reloaded = MakeProgress();
    // Making an aggregate doesn't load it, so the balance is zero until LoadAll, even though the
    // stores already hold 12.
    EXPECT_EQ(reloaded->get_CurrencyBalances()->GetBalance(103), 0.0);
    reloaded->LoadAll();
    EXPECT_EQ(reloaded->get_CurrencyBalances()->GetBalance(103), 12.0);
    EXPECT_EQ(reloaded->get_CurrencyBalances()->GetBalance(106), 1e30);
    // A passive aggregate loads as it is created, so no LoadAll is needed before reading it.
    PlayerProgress* copy = PlayerProgress::CreatePassive(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore);
    EXPECT_EQ(copy->get_CurrencyBalances()->GetBalance(106), 1e30);

    reloaded->Reset();
    EXPECT_EQ(reloaded->get_CurrencyBalances()->GetBalance(103), 0.0);
    EXPECT_EQ(Listener::s_Resets, 1);
    // A third aggregate is used because the one that was reset would show zero even if nothing had
    // reached the stores.
    PlayerProgress* afterReset = MakeProgress();
    afterReset->LoadAll();
    EXPECT_EQ(afterReset->get_CurrencyBalances()->GetBalance(106), 0.0) << "the reset was written and saved";
}

TEST_F(PlayerProgressTest, ResetUnlocksGameplayAndResetsEveryModel)
{
    PlayerProgress* progress = MakeProgress();
    AddTestModel(progress, "reset");
    // The lock flag, the named keys and the halted flag are separate pieces of state, so each is
    // set here and checked after the reset.
    progress->get_GameplayLocks()->locked = true;
    progress->get_GameplayLocks()->keys->Add(ProgressText("screen"));
    progress->get_GameplayLocks()->halted = true;
    Calls().clear();
    progress->Reset();
    EXPECT_FALSE(progress->get_GameplayLocks()->get_IsLocked());
    EXPECT_EQ(progress->get_GameplayLocks()->keys->get_Count(), 0);
    EXPECT_FALSE(progress->get_GameplayLocks()->halted);
    // The reset value must be written after the reset; in the other order the store would keep the
    // old progress.
    EXPECT_THAT(Calls(), ElementsAre("reset Reset", "reset Write"));
    EXPECT_TRUE(KeysOf(m_ProgressStore).count(PlayerProgress::DataVersionKey));
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), 3u)
        << "the reset's own save, then the claim counters' clearing and the boost items' removal";
}

TEST_F(PlayerProgressTest, StartGivesTheFirstRunGrantOnce)
{
    // A record marked as not granted is what makes the gift due; without a record nothing is paid.
    m_ProgressStore->Set<StartGiftRecord*>(ProgressText(StartGiftMigration::kKey), StartGiftRecord::New(false));
    PlayerProgress* progress = MakeProgress();
    progress->Initialize();
    EXPECT_TRUE(progress->get_StartGiftGranted());
    EXPECT_EQ(progress->get_CurrencyBalances()->GetBalance(kGrantCurrencyId), PlayerProgress::StartGiftAmount);
    // The record is marked and saved together with the payment, so that a later start finds the
    // gift already given.
    EXPECT_TRUE(m_ProgressStore->Get<StartGiftRecord*>(ProgressText(StartGiftMigration::kKey), nullptr)->granted);
    EXPECT_FALSE(SavesOf(m_ProgressStore).empty());
    EXPECT_THAT(Listener::s_Notes, ElementsAre(progress));

    // The second aggregate loads the balance and sees the record as granted. Its own flag stays
    // false, because the flag tells whether this run gave the gift, not whether it was ever given.
    PlayerProgress* again = MakeProgress();
    again->Initialize();
    EXPECT_FALSE(again->get_StartGiftGranted());
    EXPECT_EQ(again->get_CurrencyBalances()->GetBalance(kGrantCurrencyId), PlayerProgress::StartGiftAmount)
        << "loaded, not granted twice";
}

TEST_F(PlayerProgressTest, AGrantWithoutItsCurrencyIsNotTakenForGivenAndStaysDue)
{
    // Installed again with currency 106 alone, so the grant's currency 103 can't be found.
    m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
        m_GameData->data, std::initializer_list<kestrum::test::CurrencyRowValues>{{106}});
    m_ProgressStore->Set<StartGiftRecord*>(ProgressText(StartGiftMigration::kKey), StartGiftRecord::New(false));
    PlayerProgress* progress = MakeProgress();
    progress->Initialize();
    EXPECT_FALSE(progress->get_StartGiftGranted());
    EXPECT_EQ(ErrorsContaining(PlayerProgress::kNoGrantCurrencyMessage), 1);
    // The record stays open when the payment fails, which leaves the gift due for a later start.
    EXPECT_FALSE(m_ProgressStore->Get<StartGiftRecord*>(ProgressText(StartGiftMigration::kKey), nullptr)->granted);
}

// Without a record the start treats the gift as not due. It also puts nothing into the progress
// store, so merely starting leaves that store empty.
TEST_F(PlayerProgressTest, StartWithoutAFirstRunRecordGrantsAndWritesNothing)
{
    PlayerProgress* progress = MakeProgress();
    progress->Initialize();
    EXPECT_FALSE(progress->get_StartGiftGranted());
    EXPECT_EQ(progress->get_CurrencyBalances()->GetBalance(kGrantCurrencyId), 0.0);
    EXPECT_THAT(KeysOf(m_ProgressStore), IsEmpty());
}

TEST_F(PlayerProgressTest, StartKeepsTheSavedVersionAndStampsTheCurrentOneWhenThereIsNone)
{
    struct Case
    {
        const char* stored;
        const char* expected;
    };
    // The case without a stored version has to come first: the start writes the current one into
    // the wallet store, which the second case then overwrites with its own.
    for (const Case& test : {Case{nullptr, PlayerProgress::kCurrentVersion}, Case{"0.9.2", "0.9.2"}})
    {
        SCOPED_TRACE(test.expected);
        if (test.stored != nullptr)
            m_WalletStore->Set<corvane::String*>(ProgressText(PlayerProgress::CreationVersionKey),
                                                 ProgressText(test.stored));
        PlayerProgress* progress = MakeProgress();
        progress->Initialize();
        EXPECT_EQ(progress->get_CreationVersion()->ToString()->ToUtf8(), test.expected);
        EXPECT_EQ(m_WalletStore->Get<corvane::String*>(ProgressText(PlayerProgress::CreationVersionKey))->ToUtf8(),
                  test.expected);
    }
}

// The flush has to follow the models' shutdown, because a model may ask for a save while it
// closes. The local store has nothing waiting before the shutdown and still gets saved.
TEST_F(PlayerProgressTest, StopShutsEveryModelDownAndFlushesTheSavesStillWaiting)
{
    PlayerProgress* progress = MakeProgress();
    // One save asked for during play, one by a model as it shuts down.
    m_ProgressStore->SaveWithin(1.0f);
    NotingModel* closing = NotingModel::Make("closing", m_LocalStore, false);
    // Makes the model ask for a save within two seconds from its Shutdown hook, which also writes
    // its counter of 9.
    closing->saveOnShutdown = 2.0f;
    closing->counter = 9;
    progress->models->Add(closing);
    progress->AttachModels();
    // One frame passes before the shutdown, less than the second allowed, so the progress store's
    // save is still waiting. It also explains the "f1" in the expected saves.
    m_Loop->RunFrame();
    Calls().clear();
    ASSERT_TRUE(m_ProgressStore->get_SavePending());
    ASSERT_FALSE(m_LocalStore->get_SavePending());
    progress->Shutdown();
    EXPECT_THAT(Calls(), ElementsAre("closing Shutdown", "closing Write"));
    EXPECT_THAT(SavesOf(m_ProgressStore), ElementsAre("f1 endofframe")) << "saved at once, not a second later";
    EXPECT_THAT(SavesOf(m_LocalStore), ElementsAre("f1 endofframe")) << "saved at once, not two seconds later";
    EXPECT_EQ(m_LocalStore->Get<int32_t>(ProgressText("closing"), 0), 9);
    EXPECT_THAT(SavesOf(m_WalletStore), IsEmpty()) << "a store with nothing waiting is not saved";
    EXPECT_THAT(SavesOf(m_ExtraStore), IsEmpty());
}

// Initialising loads the models, activates them and then lets the game clock drive their ticks.
// Activation comes after loading so that a model starts from its saved values.
TEST_F(PlayerProgressTest, InitializeActivatesTheLoadedModelsAndTicksWithTheGameClockUntilShutdown)
{
    PlayerProgress* progress = MakeProgress();
    AddTestModel<CapableModel>(progress, "both");
    Calls().clear();
    progress->Initialize();
    EXPECT_THAT(Calls(), ElementsAre("both Load", "both Activate"));
    EXPECT_THAT(Listener::s_Notes, ElementsAre(progress));
    EXPECT_THAT(Listener::s_Activated, ElementsAre(progress));
    Calls().clear();
    SessionClock::RaiseTicked(0.25f);
    EXPECT_THAT(Calls(), ElementsAre("both Tick 0.250000"));
    progress->Shutdown();
    Calls().clear();
    SessionClock::RaiseTicked(0.25f);
    EXPECT_THAT(Calls(), IsEmpty()) << "no tick after shutdown";
    // The aggregate was the clock's sole subscriber, and removing the last handler from a delegate
    // leaves null.
    EXPECT_EQ(SessionClock::Ticked, nullptr);
}

TEST_F(PlayerProgressTest, ActivatingTheModelsOfAStoreActivatesOnlyThose)
{
    PlayerProgress* progress = MakeProgress();
    AddTestModel(progress, "first");
    // The first model shares the aggregate but uses another store, so it shows that the selection
    // goes by store.
    progress->models->Add(NotingModel::Make("local", m_LocalStore, false));
    progress->AttachModels();
    Calls().clear();
    progress->ActivateModelsOfStore(m_LocalStore);
    EXPECT_THAT(Calls(), ElementsAre("local Activate"));
    EXPECT_THAT(Listener::s_Activated, IsEmpty()) << "only the whole activation is announced";
}

TEST_F(PlayerProgressTest, SaveStampsTheVersionBeforeTheModelsWriteAndSavesTheThreeSyncedStoresInOrder)
{
    PlayerProgress* progress = MakeProgress();
    AddTestModel<VersionWatchingModel>(progress, "watching");
    Calls().clear();
    // Cleared so that the order below comes from this save alone.
    kestrum::test::NotingDictionaryBackend::s_Saves.clear();
    EXPECT_TRUE(progress->Save());
    // The model saw the version in the store while it was writing, so the stamp comes before the
    // models' values and not after them.
    EXPECT_THAT(Calls(), ElementsAre("watching Write after the version"));
    std::vector<int32_t> order;
    for (const auto& note : kestrum::test::NotingDictionaryBackend::s_Saves)
        order.push_back(note.backend);
    EXPECT_THAT(order, ElementsAre(0, 1, 2)) << "the local store saves on its own";
    EXPECT_EQ(m_ProgressStore->Get<corvane::String*>(ProgressText(PlayerProgress::DataVersionKey))->ToUtf8(),
              PlayerProgress::kCurrentVersion);
}

TEST_F(PlayerProgressTest, AStoreThatCannotBeSavedIsReportedAndTheOthersAreStillSaved)
{
    PlayerProgress* progress = MakeProgress();
    // The progress store is the middle one of the three, so a loop that stopped at the first
    // failure would leave the extra store unsaved.
    BackendOf(m_ProgressStore)->m_FailSaves = true;
    kestrum::test::NotingDictionaryBackend::s_Saves.clear();
    // The result covers the three stores together: one failure makes it false although the others
    // were saved.
    EXPECT_FALSE(progress->Save());
    EXPECT_EQ(ErrorsContaining(PlayerProgress::kSaveFailedMessage), 1);
    EXPECT_EQ(SavesOf(m_ExtraStore).size(), 1u) << "the store after the failed one";
    BackendOf(m_ProgressStore)->m_FailSaves = false;
    EXPECT_TRUE(progress->SaveStores());
}

// Unlike Reset, this neither writes the models nor saves the stores, so the caller decides when
// the wiped state becomes permanent.
TEST_F(PlayerProgressTest, ResetAllDropsTheVersionAndResetsTheModelsWithoutSaving)
{
    PlayerProgress* progress = MakeProgress();
    AddTestModel(progress, "wiped");
    ASSERT_TRUE(progress->Save());
    kestrum::test::NotingDictionaryBackend::s_Saves.clear();
    Calls().clear();
    progress->ResetAll();
    EXPECT_THAT(Calls(), ElementsAre("wiped Reset"));
    EXPECT_THAT(kestrum::test::NotingDictionaryBackend::s_Saves, IsEmpty());
    // SaveStores saves what the stores hold and stamps nothing, so the dropped version doesn't
    // come back, as it would with Save.
    EXPECT_TRUE(progress->SaveStores());
    EXPECT_FALSE(KeysOf(m_ProgressStore).count(PlayerProgress::DataVersionKey));
}

// A restart clears the locks as a reset does, but it calls the models' Restart hook instead of
// Reset, then writes them and saves the wallet, progress and extra stores once each.
TEST_F(PlayerProgressTest, RestartUnlocksGameplayRestartsTheModelsSavesAndAnnouncesIt)
{
    PlayerProgress* progress = MakeProgress();
    AddTestModel(progress, "again");
    progress->get_GameplayLocks()->locked = true;
    progress->get_GameplayLocks()->keys->Add(ProgressText("screen"));
    Calls().clear();
    kestrum::test::NotingDictionaryBackend::s_Saves.clear();
    progress->Restart();
    EXPECT_FALSE(progress->get_GameplayLocks()->get_IsLocked());
    EXPECT_THAT(Calls(), ElementsAre("again Restart", "again Write"));
    EXPECT_EQ(kestrum::test::NotingDictionaryBackend::s_Saves.size(), 3u);
    EXPECT_EQ(Listener::s_Restarts, 1);
}

TEST_F(PlayerProgressTest, TheStartGiftIsDueAfterTheMigrationOfNewDataAndGrantedOnce)
{
    // PrepareMigration is static and is handed no store, so the progress store is registered under
    // the game store's name for it to find.
    StoreRegistry::Register(StoreRegistry::GameStoreName(), m_ProgressStore);
    EXPECT_TRUE(PlayerProgress::PrepareMigration());
    StartGiftRecord* due = m_ProgressStore->Get<StartGiftRecord*>(ProgressText(StartGiftMigration::kKey), nullptr);
    ASSERT_NE(due, nullptr);
    // The migration leaves a record with the gift still open. It pays nothing itself; the payment
    // follows in Initialize.
    EXPECT_FALSE(due->granted);
    PlayerProgress* progress = MakeProgress();
    progress->Initialize();
    EXPECT_TRUE(progress->get_StartGiftGranted());
    EXPECT_EQ(progress->get_CurrencyBalances()->GetBalance(kGrantCurrencyId), PlayerProgress::StartGiftAmount);
    // Calling the grant again finds the record closed, so the balance doesn't double.
    progress->GrantStartGift();
    EXPECT_EQ(progress->get_CurrencyBalances()->GetBalance(kGrantCurrencyId), PlayerProgress::StartGiftAmount)
        << "granted at most once per record";
    EXPECT_TRUE(progress->get_StartGiftGranted()) << "stays as this run left it";
    EXPECT_FALSE(PlayerProgress::PrepareMigration()) << "data at the current version needs nothing";
}

// The criteria are tried in turn and the first difference decides. One keyed count outweighs 90
// stages, 90 hero levels and 9e9 coins; with equal counts and stages, hero levels 5 against 4 win
// whatever the coins say.
TEST_F(PlayerProgressTest, CompareToOrdersByKeyedCountStageHeroLevelsThenCoins)
{
    struct Side
    {
        int32_t count;
        int32_t stage;
        int32_t levels;
        double coins;
    };
    const struct
    {
        Side mine;
        Side theirs;
        int32_t order;
    } cases[] = {
        {{1, 1, 0, 0.0}, {0, 90, 90, 9e9}, 1}, {{0, 9, 0, 0.0}, {0, 10, 0, 0.0}, -1},
        {{0, 9, 5, 0.0}, {0, 9, 4, 9e9}, 1},   {{0, 9, 5, 10.0}, {0, 9, 5, 20.0}, -1},
        {{2, 9, 5, 20.0}, {2, 9, 5, 20.0}, 0},
    };
    // Sets one side of a case: key 0 is counted up once per unit, a single hero without a
    // definition supplies the hero levels, and the coins go in through the wallet.
    auto fill = [](PlayerProgress* progress, const Side& side) {
        for (int32_t i = 0; i < side.count; ++i)
            progress->get_KeyedCounts()->CountUp(0);
        progress->get_StageProgress()->currentStage = side.stage;
        progress->get_Heroes()->get_Heroes()->Add(HeroState::New(side.levels));
        progress->get_Wallet()->get_Coins()->Add(side.coins);
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(::testing::Message() << "expected " << test.order);
        std::array<KeyValueStore*, 4> others{};
        // The other side gets new stores for each case, so nothing carries over; backend numbers
        // from 10 keep its saves apart from the fixture's.
        for (int32_t i = 0; i < 4; ++i)
            others[static_cast<size_t>(i)] = KeyValueStore::New(kestrum::test::NotingDictionaryBackend::New(10 + i));
        PlayerProgress* mine = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, true);
        PlayerProgress* theirs = PlayerProgress::CreatePassive(others[0], others[1], others[2], others[3]);
        fill(mine, test.mine);
        fill(theirs, test.theirs);
        EXPECT_EQ(mine->CompareTo(theirs), test.order);
        // Swapping the sides must flip the sign, otherwise the outcome would depend on which
        // progress does the asking.
        EXPECT_EQ(theirs->CompareTo(mine), -test.order);
    }
    PlayerProgress* progress = MakeProgress();
    EXPECT_EQ(progress->CompareTo(progress), 0);
    // Null and objects of another type rank below a real progress, so the answer is 1 and nothing
    // is raised.
    EXPECT_EQ(progress->CompareTo(nullptr), 1);
    EXPECT_EQ(progress->CompareTo(ProgressText("not progress")), 1);
    EXPECT_GT(EntriesContaining(PlayerProgress::kCompareLabel), 0);
}

TEST_F(PlayerProgressTest, ANewPlayerHasNoKeyedCountZeroUntilItIsCounted)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    PlayerProgress* progress = MakeProgress();
    // The answer is true while key 0 has no count and turns false once it has been counted up, the
    // reverse of what the name suggests.
    EXPECT_TRUE(progress->HasZeroKeyedCount());
    progress->get_KeyedCounts()->CountUp(0);
    EXPECT_FALSE(progress->HasZeroKeyedCount());
    progress->LogState();
    // The state line ends with the answer just checked, so "False" follows from the CountUp above.
    EXPECT_EQ(EntriesContaining(std::string(PlayerProgress::kStateMessage) + "False"), 1);
}
}
