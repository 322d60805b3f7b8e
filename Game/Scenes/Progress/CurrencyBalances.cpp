/*
 * Keeps currency amounts in a dictionary and saves them as two parallel lists, where equal
 * positions belong together. Add changes a balance through Set, which marks the model for saving
 * and tells the listeners. Load, Delete and Reset replace the whole dictionary without raising
 * Changed.
 */
#include "Game/Scenes/Progress/CurrencyBalances.h"

#include "Game/GameAssembly.h"
#include "Game/SaveData/KeyValueStore.h"
#include "Game/Scenes/Currencies/CurrencyDefinition.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Math.h"

#include <algorithm>

namespace
{
using IdList = System::Collections::Generic::List<int32_t>;
using AmountList = System::Collections::Generic::List<double>;
}

void CurrencyBalances::Write()
{
    KeyValueStore* target = RequireStore();
    auto* ids = IdList::New();
    auto* values = AmountList::New();
    for (auto entry : *amounts)
    {
        // Both lists grow in the same pass, since Load pairs them by index alone.
        ids->Add(entry.get_Key());
        values->Add(entry.get_Value());
    }
    target->SetArray(corvane::String::New(kIdsKey), ids);
    target->SetArray(corvane::String::New(kAmountsKey), values);
}

void CurrencyBalances::Load()
{
    KeyValueStore* source = RequireStore();
    IdList* ids = source->GetArray<int32_t>(corvane::String::New(kIdsKey));
    AmountList* values = source->GetArray<double>(corvane::String::New(kAmountsKey));
    // Replaced before the null check, so a store without saved lists gives empty balances instead
    // of leaving the old ones in place.
    amounts = Amounts::New();
    if (ids == nullptr || values == nullptr)
        return;
    // Lists of unequal length (a write cut short) keep the pairs both still hold.
    const int32_t count = std::min(ids->get_Count(), values->get_Count());
    // With 3 ids and 2 amounts, 2 pairs are read; for a repeated id the later amount wins.
    for (int32_t i = 0; i < count; ++i)
    {
        // A negative or not-a-number stored amount (a damaged save) counts as none.
        const double amount = values->get_Item(i);
        amounts->set_Item(ids->get_Item(i), amount >= 0.0 ? amount : 0.0);
    }
}

void CurrencyBalances::Delete()
{
    KeyValueStore* target = RequireStore();
    target->DeleteArray(corvane::String::New(kIdsKey));
    target->DeleteArray(corvane::String::New(kAmountsKey));
    amounts = Amounts::New();
}

void CurrencyBalances::Reset()
{
    amounts = Amounts::New();
}

double CurrencyBalances::Get(int32_t id)
{
    double amount = 0.0;
    return amounts->TryGetValue(id, &amount) ? amount : 0.0;
}

void CurrencyBalances::Set(int32_t id, double amount)
{
    // The new amount is in place before Changed is raised, so listeners that call Get see it.
    amounts->set_Item(id, amount);
    MarkDirty(kSaveDelaySeconds);
    if (Changed != nullptr)
        Changed->Invoke();
}

double CurrencyBalances::Add(CurrencyDefinition* definition, double amount)
{
    // Rounded before the test, so 0.5 becomes 0 and adds nothing, while 1.5 adds 2.
    const double rounded = System::Math::Round(amount);
    if (definition == nullptr || definition->IsItem || !(rounded > 0.0))
        return 0.0;
    const auto id = static_cast<int32_t>(definition->currencyId);
    Set(id, Get(id) + rounded);
    return rounded;
}

CORVANE_DEFINE_CLASS(CurrencyBalances, GameAssembly, "", "CurrencyBalances", corvane::kClassPublic,
                     CORVANE_FIELD(amounts, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Changed, corvane::kFieldPublic), CORVANE_METHOD(Get), CORVANE_METHOD(Set))
