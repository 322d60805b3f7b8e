// The group operations of the progress aggregate: every one walks the models in their fixed order.

#include "Game/Creatures/Progress/FeatureModel.h"
#include "Game/Creatures/Progress/FirstRunState.h"
#include "Game/Creatures/Progress/ModelCapabilities.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Creatures/Wallet/ICurrency.h"
#include "Game/Creatures/Wallet/Wallet.h"
#include "Game/SaveData/DataVersion.h"
#include "Game/SaveData/KeyValueStore.h"
#include "Game/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Scenes/Progress/CurrencyBalances.h"
#include "Game/Services/GameLog.h"
#include "Game/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

#include <algorithm>
#include <iterator>

namespace
{
// Passes the value through, or raises the null-reference exception, so that a call can be chained
// directly on the result.
template<class T>
T* NonNull(T* value)
{
    if (value == nullptr)
        corvane::Raise(nullptr);
    return value;
}

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}
}

void PlayerProgress::LoadAll()
{
    // A null entry raises in the middle of the walk: the models before it are loaded by then, the
    // ones after it are not.
    for (FeatureModel* model : *NonNull(models))
        NonNull(model)->Load();
    // Raised after the whole walk, so a handler can read any model in its loaded state.
    if (Loaded != nullptr)
        Loaded->Invoke(this);
}

void PlayerProgress::LoadByStore(KeyValueStore* store)
{
    for (FeatureModel* model : *NonNull(models))
    {
        // Models bound to other stores keep their state. Unlike LoadAll, this raises no Loaded
        // event.
        if (NonNull(model)->IsBoundTo(store))
            model->Load();
    }
}

void PlayerProgress::WriteAll()
{
    NonNull(progressStore)->Set<corvane::String*>(Text(recordKey), Text(kCurrentVersion));
    for (FeatureModel* model : *NonNull(models))
        NonNull(model)->Write();
}

void PlayerProgress::WriteByStore(KeyValueStore* store)
{
    for (FeatureModel* model : *NonNull(models))
    {
        if (NonNull(model)->IsBoundTo(store))
            model->Write();
    }
}

void PlayerProgress::DeleteAll()
{
    // Removes the version text that WriteAll sets under the same key.
    NonNull(progressStore)->DeleteKey<corvane::String*>(Text(recordKey));
    for (FeatureModel* model : *NonNull(models))
        NonNull(model)->Delete();
}

void PlayerProgress::SaveStores()
{
    NonNull(walletStore)->Save();
    NonNull(progressStore)->Save();
    NonNull(extraStore)->Save();
}

void PlayerProgress::SaveAll()
{
    // The models must write into the stores first; saving before that would leave their latest
    // values out.
    WriteAll();
    SaveStores();
}

void PlayerProgress::Reset()
{
    // Locks are cleared before the models, so each model resets with gameplay already unlocked.
    NonNull(gameplayLocks)->Reset();
    for (FeatureModel* model : *NonNull(models))
        NonNull(model)->Reset();
    WriteAll();
    SaveStores();
    // Raised last, so handlers find the reset state written and saved.
    if (ResetDone != nullptr)
        ResetDone->Invoke();
}

void PlayerProgress::Start()
{
    // The current version is the default, so a wallet store without a version text counts as 1.0.
    auto* stored = NonNull(walletStore)->Get<corvane::String*>(Text(versionKey), Text(kCurrentVersion));
    savedVersion = DataVersion::New(stored);
    walletStore->Set<corvane::String*>(Text(versionKey), savedVersion->ToString());
    LoadAll();
    // Comes after loading, so that the grant is added to the loaded balances.
    GrantFirstRun();
}

void PlayerProgress::GrantFirstRun()
{
    firstRunState = NonNull(progressStore)->Get<FirstRunState*>(Text(FirstRunState::kKey), nullptr);
    // Without a stored record the first run has not begun: there is nothing to grant or write back.
    if (firstRunState == nullptr)
        return;
    if (!firstRunState->granted)
    {
        // Paid in the currency of the wallet's account of that kind; without one nothing is paid, and
        // the grant stays due for the next start.
        ICurrency* account = NonNull(wallet)->GetCurrency(kStartGrantCurrency);
        // A missing account and a definition of another class both give null, which is still
        // passed to Add below.
        auto* definition = account != nullptr ? dynamic_cast<CurrencyDefinition*>(account->get_Definition()) : nullptr;
        // The result of Add decides: above 0 the grant is marked as given, otherwise granted stays
        // false and the error is logged.
        if (NonNull(currencyBalances)->Add(definition, startGrantAmount) > 0.0)
        {
            firstRunState->granted = true;
            startGrantGiven = true;
        }
        else
            GameLog::Error(Text(kNoGrantCurrencyMessage));
    }
    // Written back in both cases. After a payment the stored true keeps the next start from paying
    // the 2000 again.
    progressStore->Set<FirstRunState*>(Text(FirstRunState::kKey), firstRunState);
    progressStore->Save();
}

void PlayerProgress::Stop()
{
    // Shutdown comes before the stores are checked, so a delayed save that a model asks for here
    // is caught by the loop below.
    for (FeatureModel* model : *NonNull(models))
        NonNull(model)->Shutdown();
    // A delayed save runs on a coroutine that may not outlive the session: whatever is still
    // waiting is saved now.
    KeyValueStore* stores[] = {walletStore, progressStore, extraStore, localStore};
    for (size_t i = 0; i < std::size(stores); ++i)
    {
        // Two fields may hold the same store, which is then handled once. The search covers only
        // the entries before i: with stores A, B, A, C it finds A at index 0 when i is 2, so seen
        // is true; for a new store it returns stores + i and seen is false.
        const bool seen = std::find(stores, stores + i, stores[i]) != stores + i;
        if (!seen && stores[i] != nullptr && stores[i]->get_SavePending())
            stores[i]->Save();
    }
}

void PlayerProgress::Tick(float seconds)
{
    // Walks only the models that AttachModels sorted into the tick list, so that must have run
    // before the first tick.
    for (FeatureModel* model : *NonNull(tickModels))
        ModelCapabilities::CallTick(model, seconds);
}

void PlayerProgress::OnPauseChanged(bool paused, double seconds)
{
    // The models take the change first, so PauseChanged handlers meet models that have already
    // dealt with it.
    for (FeatureModel* model : *NonNull(pauseModels))
        ModelCapabilities::CallOnPauseChanged(model, paused, seconds);
    if (PauseChanged != nullptr)
        PauseChanged->Invoke(paused, seconds);
}

void PlayerProgress::OnResume(double seconds)
{
    // Resuming uses the same list as pausing, but raises no event of its own.
    for (FeatureModel* model : *NonNull(pauseModels))
        ModelCapabilities::CallOnResume(model, seconds);
}
