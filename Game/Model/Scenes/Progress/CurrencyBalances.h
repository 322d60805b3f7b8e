#pragma once

#include "Game/Base/SaveData/StoredDictionary.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/Scenes/Currencies/CurrencyTables.h"
#include "Game/Model/Scenes/Progress/BalanceEntry.h"
#include "Platform/Corvane/System/Delegate.h"

class BalanceListenerRegistry;
class CurrencyDefinition;

// Takes (the definition, whether its currency had no balance before, the amount added).
class CurrencyBalanceAdded : public System::MulticastDelegate
{
    CORVANE_CLASS(CurrencyBalanceAdded, System::MulticastDelegate)
    void Invoke(CurrencyDefinition* definition, bool isNew, double amount);
};

// The balances of the secondary currencies: per currency id its amount and all it ever spent,
// kept in the progress store. Every amount is rounded half to even to a whole number.
class CurrencyBalances : public FeatureModel
{
    CORVANE_CLASS(CurrencyBalances, FeatureModel)

    using Entries = StoredDictionary<CurrencyId, BalanceEntry*>;
    // Takes (currency id, amount spent).
    using SpentAction = System::Action2<int32_t, double>;

    static CurrencyBalances* New(KeyValueStore* store, bool passive);

    void Write() override;
    void Load() override;
    void Delete() override;
    void Reset() override { ResetUnkept(); }

    // Adds the amount rounded half to even and answers it: nothing (0) for a null or item
    // definition or an amount that rounds to 0 or less. The first two adds save at once, later
    // ones at the end of the frame. A consume-on-receive currency spends what it holds at once
    // instead of raising Added.
    double Add(CurrencyDefinition* definition, double amount);
    double AddOne(CurrencyDefinition* definition) { return Add(definition, 1.0); }
    // 0 for a currency that never received anything (no entry is made for it).
    double GetBalance(int32_t id);
    double GetBalance(CurrencyDefinition* definition);
    // The amount rounded half to even; false for a null definition.
    bool TrySpend(CurrencyDefinition* definition, double amount);
    // False without an entry, for a negative or not-a-number amount and above the balance;
    // otherwise spends, tells the currency's listener, saves at once and raises Spent.
    bool TrySpend(int32_t id, double amount);
    // False for a null or item definition; otherwise what the currency's listener says.
    bool IsSpendAllowed(CurrencyDefinition* definition);
    Entries* get_Entries() { return entries; }
    BalanceListenerRegistry* get_Listeners() { return listeners; }
    static bool HasDefinition(CurrencyDefinition* definition) { return definition != nullptr; }
    static bool IsValidAmount(CurrencyDefinition* definition, double amount)
    {
        return definition != nullptr && amount >= 0.0;
    }

    // The progress reset: every currency that its definition does not keep (or that has none)
    // goes to 0, what was spent stays; the entries are written, the store's save is the reset's.
    void ResetUnkept();
    // Each loaded entry takes its id from its key and has damaged amounts repaired.
    void OnEntryLoaded(CurrencyId key, BalanceEntry* entry);

    static constexpr char kStorageKey[] = "currencyBalances";
    static inline CurrencyBalanceAdded* Added = nullptr;
    static inline SpentAction* Spent = nullptr;

    Entries* entries = nullptr;
    BalanceListenerRegistry* listeners = nullptr;
    // Saves asked for since construction.
    int32_t saveCount = 0;
    System::MulticastDelegate* entryLoadedHandler = nullptr;

private:
    void SaveThrottled();
    void NotifyAdded(CurrencyDefinition* definition, bool isNew, double amount);
    void ConsumeAll(CurrencyDefinition* definition);
};
