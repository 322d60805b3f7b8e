/*
 * Keeps one amount per currency in a dictionary backed by the progress store and carries each
 * change through to saving and events. Add and TrySpend alter the entry in memory first, then ask
 * for a save, then raise the static Added or Spent, so their handlers find the new balance in
 * place. Write, Load and Delete pass the work to the dictionary and need a store. New hooks
 * OnEntryLoaded to the dictionary's Changed, which gives entries their id and repairs them.
 */
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/EnumKeyComparers.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/BalanceEntry.h"
#include "Game/Model/Scenes/Progress/BalanceListenerRegistry.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "Platform/Corvane/System/Math.h"

#include <cmath>

void CurrencyBalanceAdded::Invoke(CurrencyDefinition* definition, bool isNew, double amount)
{
    // The definition is passed as the pointer itself, the two plain values by address; the
    // addresses of the parameters hold until the call returns.
    void* arguments[] = {definition, &isNew, &amount};
    MulticastDelegate::Invoke(arguments);
}

CurrencyBalances* CurrencyBalances::New(KeyValueStore* store, bool passive)
{
    auto* model = FeatureModel::Create<CurrencyBalances>(store, passive);
    // Create must run first, since the dictionary is built over the model's own store.
    model->entries =
        Entries::New(model->get_Store(), corvane::String::New(kStorageKey), EnumKeyComparers::get_CurrencyId());
    model->listeners = BalanceListenerRegistry::New();
    model->saveCount = 0;
    model->entryLoadedHandler =
        System::MulticastDelegate::New(corvane::ClassOf<Entries::ChangedAction>(), model,
                                       *corvane::ClassOf<CurrencyBalances>().FindMethod("OnEntryLoaded", 2));
    // Combine appends to the handlers already in Changed; a plain assignment would drop them.
    model->entries->Changed = static_cast<Entries::ChangedAction*>(
        System::MulticastDelegate::Combine(model->entries->Changed, model->entryLoadedHandler));
    return model;
}

void CurrencyBalances::Write()
{
    RequireStore();
    entries->Save();
}

void CurrencyBalances::Load()
{
    RequireStore();
    // What the store holds replaces the balances: a currency it lacks has none.
    entries->Entries::Base::Clear();
    entries->Load();
}

void CurrencyBalances::Delete()
{
    RequireStore();
    entries->Delete();
}

double CurrencyBalances::Add(CurrencyDefinition* definition, double amount)
{
    // Rounding comes before the test, so 0.5 becomes 0 and adds nothing while 1.5 adds 2. The
    // negated comparison also turns away a value that is not a number.
    const double added = System::Math::Round(amount);
    if (definition == nullptr || !(added > 0.0) || definition->IsItem)
        return 0.0;
    const CurrencyId id = definition->currencyId;
    bool isNew = false;
    BalanceEntry* entry = nullptr;
    // Only a currency without an entry counts as new; one whose balance fell to 0 still has its
    // entry. The sum is rounded again so that the balance stays whole.
    if (entries->Entries::Base::TryGetValue(id, &entry))
        entry->amount = System::Math::Round(entry->amount + added);
    else
    {
        entries->Entries::Base::Add(id, BalanceEntry::New(static_cast<int32_t>(id), added));
        isNew = true;
    }
    // The entry is saved or marked before anyone is told. The answer is the amount added even when
    // a consume-on-receive currency has spent it again by then.
    SaveThrottled();
    NotifyAdded(definition, isNew, added);
    return added;
}

// Only adds come through here: TrySpend saves directly and leaves saveCount alone. Counts 0 and 1
// save at once, and from the third add on the model is only marked dirty with no delay.
void CurrencyBalances::SaveThrottled()
{
    // One write of the store per tap would be too many: after the first two, saves coalesce
    // into one at the end of the frame.
    if (saveCount < 2)
        Save();
    else
        MarkDirty(0.0f);
    ++saveCount;
}

// For a consume-on-receive currency the listeners hear of a spend through Spent, not of an add.
void CurrencyBalances::NotifyAdded(CurrencyDefinition* definition, bool isNew, double amount)
{
    if (definition->ConsumeOnReceive)
    {
        ConsumeAll(definition);
        return;
    }
    if (Added != nullptr)
        Added->Invoke(definition, isNew, amount);
}

void CurrencyBalances::ConsumeAll(CurrencyDefinition* definition)
{
    if (!definition->ConsumeOnReceive)
        return;
    // The whole balance goes, not just the amount that arrived: with 3 held and 2 added, 5 are
    // spent. An empty balance is skipped so that no spend of 0 is announced.
    const double balance = GetBalance(static_cast<int32_t>(definition->currencyId));
    if (balance > 0.0)
        TrySpend(definition, balance);
}

double CurrencyBalances::GetBalance(int32_t id)
{
    BalanceEntry* entry = nullptr;
    return entries->Entries::Base::TryGetValue(static_cast<CurrencyId>(id), &entry) ? entry->amount : 0.0;
}

double CurrencyBalances::GetBalance(CurrencyDefinition* definition)
{
    return definition != nullptr ? GetBalance(static_cast<int32_t>(definition->currencyId)) : 0.0;
}

// Rounds here because the overload by id takes its amount as it comes.
bool CurrencyBalances::TrySpend(CurrencyDefinition* definition, double amount)
{
    const double rounded = System::Math::Round(amount);
    if (definition == nullptr)
        return false;
    return TrySpend(static_cast<int32_t>(definition->currencyId), rounded);
}

bool CurrencyBalances::TrySpend(int32_t id, double amount)
{
    BalanceEntry* entry = nullptr;
    // A currency without an entry refuses even a spend of 0. Writing the test as a negated
    // comparison refuses a value that is not a number too.
    if (!entries->Entries::Base::TryGetValue(static_cast<CurrencyId>(id), &entry) || !(amount >= 0.0))
        return false;
    if (!entry->TrySpend(amount))
        return false;
    // The entry has already been reduced here. The registry hears of it before the save, the Spent
    // handlers after it.
    listeners->NotifySpent(id, amount);
    Save();
    if (Spent != nullptr)
        Spent->Invoke(id, amount);
    return true;
}

// Only answers the question; neither TrySpend overload asks it.
bool CurrencyBalances::IsSpendAllowed(CurrencyDefinition* definition)
{
    if (definition == nullptr || definition->IsItem)
        return false;
    return listeners->IsAllowed(static_cast<int32_t>(definition->currencyId));
}

// Amounts are zeroed but the entries stay, so a later Add finds the entry and reports isNew as
// false.
void CurrencyBalances::ResetUnkept()
{
    for (BalanceEntry* entry : entries->get_Values())
    {
        // Goes by the entry's own id, which Add sets on creation and OnEntryLoaded takes from the
        // key.
        CurrencyDefinition* definition = CurrencyDefinition::GetById(static_cast<CurrencyId>(entry->id));
        if (definition == nullptr || !definition->KeptOnReset)
            entry->amount = 0.0;
    }
    Write();
}

void CurrencyBalances::OnEntryLoaded(CurrencyId key, BalanceEntry* entry)
{
    if (entry == nullptr)
        return;
    entry->id = static_cast<int32_t>(key);
    entry->Repair();
}

// OnEntryLoaded has to stay registered under this name with two parameters, because New looks it
// up by both.
CORVANE_DEFINE_CLASS(CurrencyBalanceAdded, GameAssembly, "", "CurrencyBalanceAdded",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(CurrencyDefinition*, bool, double)>("Invoke"))
CORVANE_DEFINE_CLASS(CurrencyBalances, GameAssembly, "", "CurrencyBalances", corvane::kClassPublic,
                     CORVANE_FIELD(entries, corvane::kFieldPrivate), CORVANE_FIELD(listeners, corvane::kFieldPrivate),
                     CORVANE_FIELD(saveCount, corvane::kFieldPrivate),
                     CORVANE_FIELD(entryLoadedHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Added, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Spent, corvane::kFieldPublic), CORVANE_METHOD(AddOne),
                     CORVANE_METHOD(IsSpendAllowed), CORVANE_METHOD(get_Entries), CORVANE_METHOD(ResetUnkept),
                     CORVANE_METHOD(OnEntryLoaded))
