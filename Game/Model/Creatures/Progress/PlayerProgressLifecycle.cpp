// What the running game does with the progress aggregate as a whole: initialise and shut it down,
// save it, reset and restart it, grant the start gift and compare it with another aggregate.

#include "Game/Base/SaveData/DataVersion.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/StartGiftRecord.h"
#include "Game/Model/Creatures/Wallet/ICurrency.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Stats/Achievements.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace
{
// Hands a non-null pointer back unchanged and raises on null, so a check can sit inside an
// expression, as in Present(model)->Reset().
template<class T>
T* Present(T* value)
{
    if (value == nullptr)
        corvane::Raise(nullptr);
    return value;
}

corvane::String* LifecycleText(const char* text)
{
    return corvane::String::New(text);
}

// Takes the store's position in the array of SaveStores: 0 for wallet, 1 for progress, 2 for
// extra. The log line ends with that number, so the order there and the literal passed by
// GrantStartGift must agree.
void LogSaveFailure(size_t store)
{
    std::string line = PlayerProgress::kSaveFailedMessage;
    line += std::to_string(store);
    GameLog::Error(LifecycleText(line.c_str()));
}

// -1, 0 or 1 as the first is smaller, equal or greater, after one log line of both values.
template<class T>
int32_t CompareLogged(const char* what, T mine, T theirs)
{
    std::string line = PlayerProgress::kCompareLabel;
    line += what;
    line += PlayerProgress::kCompareSeparator;
    line += std::to_string(mine);
    line += PlayerProgress::kCompareOther;
    line += std::to_string(theirs);
    GameLog::Info(LifecycleText(line.c_str()));
    // Uses only operator<, so 3 against 5 gives -1, 5 against 3 gives 1 and equal values give 0.
    // CompareTo relies on 0 being false to go on to its next criterion.
    return mine < theirs ? -1 : (theirs < mine ? 1 : 0);
}
}

void PlayerProgress::Initialize()
{
    // The gift comes last so that it is added to balances already loaded and activated.
    RestoreDataVersion();
    LoadAll();
    ActivateModels();
    GrantStartGift();
    // A second call loads and activates again but does not subscribe again; otherwise Tick would
    // run twice a frame.
    if (tickHandler == nullptr)
    {
        // Tick is found by its name and its one parameter, so renaming it or changing its
        // parameters breaks this lookup, not the build. The delegate is kept because Shutdown
        // needs it to unsubscribe.
        tickHandler = static_cast<GameClockTick*>(System::MulticastDelegate::New(
            corvane::ClassOf<GameClockTick>(), this, *corvane::ClassOf<PlayerProgress>().FindMethod("Tick", 1)));
        SessionClock::Ticked =
            static_cast<GameClockTick*>(System::MulticastDelegate::Combine(SessionClock::Ticked, tickHandler));
    }
}

void PlayerProgress::Shutdown()
{
    // The models go first: a delayed save that one of them asks for here is already pending when
    // the stores are checked below.
    for (FeatureModel* model : *Present(models))
        Present(model)->Shutdown();
    if (tickHandler != nullptr)
    {
        SessionClock::Ticked =
            static_cast<GameClockTick*>(System::MulticastDelegate::Remove(SessionClock::Ticked, tickHandler));
        // Cleared so that a later Initialize subscribes again.
        tickHandler = nullptr;
    }
    // A delayed save runs on a coroutine that may not outlive the session: whatever is still
    // waiting is saved now.
    KeyValueStore* stores[] = {walletStore, progressStore, extraStore, localStore};
    for (size_t i = 0; i < std::size(stores); ++i)
    {
        // Looks for the same store among the earlier entries, so one store serving several roles
        // is handled once. At i = 0 the searched range is empty and nothing counts as seen; if the
        // local store is also the wallet store, i = 3 finds it at position 0 and skips it.
        const bool seen = std::find(stores, stores + i, stores[i]) != stores + i;
        if (!seen && stores[i] != nullptr && stores[i]->get_SavePending())
            stores[i]->Save();
    }
}

bool PlayerProgress::SaveStores()
{
    KeyValueStore* stores[] = {walletStore, progressStore, extraStore};
    bool saved = true;
    for (size_t i = 0; i < std::size(stores); ++i)
    {
        // Each store is tried even after an earlier one failed; one failure is enough to turn the
        // answer to false.
        if (Present(stores[i])->Save())
            continue;
        saved = false;
        LogSaveFailure(i);
    }
    return saved;
}

bool PlayerProgress::Save()
{
    // The models must put their state into the stores first, or SaveStores would save what was
    // written the time before.
    WriteAll();
    return SaveStores();
}

void PlayerProgress::ResetAll()
{
    // Removes the stamp from the progress store's content only; the next WriteAll puts it back.
    Present(progressStore)->DeleteKey<corvane::String*>(LifecycleText(DataVersionKey));
    for (FeatureModel* model : *Present(models))
        Present(model)->Reset();
}

void PlayerProgress::Restart()
{
    Present(gameplayLocks)->Reset();
    for (FeatureModel* model : *Present(models))
        Present(model)->Restart();
    // The result is not looked at: Restarted is raised even when a store failed, which SaveStores
    // has logged by then.
    Save();
    if (Restarted != nullptr)
        Restarted->Invoke();
}

void PlayerProgress::RestoreDataVersion()
{
    corvane::String* key = LifecycleText(CreationVersionKey);
    // The current version is the fallback, so a new save is stamped with it, while an older save
    // gets its own version back and keeps it through later updates. This only sets the value;
    // saving the wallet store is left to others.
    auto* stored = Present(walletStore)->Get<corvane::String*>(key, LifecycleText(kCurrentVersion));
    creationVersion = DataVersion::New(stored);
    walletStore->Set<corvane::String*>(key, creationVersion->ToString());
}

void PlayerProgress::GrantStartGift()
{
    corvane::String* key = LifecycleText(StartGiftMigration::kKey);
    // The null default tells a missing record apart from one whose gift is still due.
    startGiftRecord = Present(progressStore)->Get<StartGiftRecord*>(key, nullptr);
    // Without a record the gift was never made due: there is nothing to grant or write back.
    if (startGiftRecord == nullptr)
        return;
    if (!startGiftRecord->granted)
    {
        // Paid in the currency of the wallet's account of that kind. Without one nothing is paid,
        // and the gift stays due for the next start instead of being lost.
        ICurrency* account = Present(wallet)->GetCurrency(kStartGiftCurrency);
        // A missing account or a definition of another type both end as null, which is passed on
        // to Add.
        auto* definition = account != nullptr ? dynamic_cast<CurrencyDefinition*>(account->get_Definition()) : nullptr;
        // Only a result above zero counts as paid. The flags are set after that, so a gift that
        // was not paid is tried again at the next start.
        if (Present(currencyBalances)->Add(definition, StartGiftAmount) > 0.0)
        {
            startGiftRecord->granted = true;
            // The record remembers the grant across runs; this flag tells only about the current
            // one.
            startGiftGranted = true;
        }
        else
            GameLog::Error(LifecycleText(kNoGrantCurrencyMessage));
    }
    progressStore->Set<StartGiftRecord*>(key, startGiftRecord);
    // 1 is the progress store's position in SaveStores, so both report it under the same number.
    if (!progressStore->Save())
        LogSaveFailure(1);
}

void PlayerProgress::RestoreAndGrant()
{
    // The first and last steps of Initialize without loading or activating, so the wallet and
    // balances must already be in place if a gift is due.
    RestoreDataVersion();
    GrantStartGift();
}

bool PlayerProgress::PrepareMigration()
{
    // The steps are passed as an array, here with one entry. DataVersionKey is the key under which
    // WriteAll stamps the current version.
    auto* steps = corvane::Array<DataUpgradeStep*>::New(1);
    (*steps)[0] = StartGiftMigration::New();
    return StoreRegistry::UpgradeData(steps, LifecycleText(DataVersionKey),
                                      DataVersion::New(LifecycleText(kCurrentVersion)), true);
}

int32_t PlayerProgress::CompareTo(corvane::Object* other)
{
    if (other == this)
        return 0;
    const corvane::Class& aggregate = corvane::ClassOf<PlayerProgress>();
    // The class itself or a subclass passes. This has to come before the static_cast below, which
    // checks nothing at run time.
    if (other == nullptr || (&other->GetClass() != &aggregate && !other->GetClass().IsSubclassOf(aggregate, false)))
        return 1;
    auto* theirs = static_cast<PlayerProgress*>(other);
    // The first criterion that differs decides, and the later ones are neither read nor logged.
    // With counts 2 and 2 and stages 14 and 11, the answer is 1 and hero levels and coins are left
    // out.
    if (int32_t order = CompareLogged("keyed count 0", Present(keyedCounts)->GetOrDefault(0),
                                      Present(theirs->keyedCounts)->GetOrDefault(0)))
        return order;
    if (int32_t order = CompareLogged("stage", Present(stageProgress)->GetCurrent()->number,
                                      Present(theirs->stageProgress)->GetCurrent()->number))
        return order;
    if (int32_t order =
            CompareLogged("hero levels", HeroRoster::SumLevels(heroes), HeroRoster::SumLevels(theirs->heroes)))
        return order;
    // The last criterion is returned directly: a 0 here means level on all four.
    return CompareLogged("coins", Present(Present(wallet)->get_Coins())->get_Amount(),
                         Present(Present(theirs->wallet)->get_Coins())->get_Amount());
}

bool PlayerProgress::HasZeroKeyedCount()
{
    // A negative count answers true as well.
    return Present(keyedCounts)->GetOrDefault(0) <= 0;
}

void PlayerProgress::LogState()
{
    std::string line = kStateMessage;
    line += passive ? "True" : "False";
    GameLog::Verbose(LifecycleText(line.c_str()));
}

void PlayerProgress::RefreshAndReport()
{
    // Recomputed first, so that ReportAll is handed an aggregate whose stats are up to date.
    Present(stats)->Recompute();
    Achievements::ReportAll(this);
    Present(stageProgress)->ReportHighestStage();
}
