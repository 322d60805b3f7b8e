#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

class CurrencyDefinition;

// What one secondary currency holds: its balance and all it ever spent, both whole numbers. The
// id is not trusted from storage; the balances model sets it from the entry's key.
class BalanceEntry : public corvane::Object
{
    CORVANE_CLASS(BalanceEntry, corvane::Object)

    // All zero.
    static BalanceEntry* New();
    // A balance of one.
    static BalanceEntry* New(int32_t id);
    // The amount rounded half to even.
    static BalanceEntry* New(int32_t id, double amount);
    static BalanceEntry* Copy(BalanceEntry* other);

    int32_t get_Id() { return id; }
    void set_Id(int32_t value) { id = value; }
    double get_TotalReceived() { return amount + spent; }
    CurrencyDefinition* get_Definition();
    void Clear() { amount = 0.0; }
    // Spends the amount rounded half to even when the balance covers it; a negative or
    // not-a-number amount is refused.
    bool TrySpend(double value);
    bool TrySpendOne() { return TrySpend(1.0); }
    // A negative or not-a-number amount or total becomes 0, a fractional one is rounded half to
    // even: what a damaged or hand-edited save may hold.
    void Repair();

    static auto PersistedFields()
    {
        return std::tuple{Persist("amount", &BalanceEntry::amount), Persist("spent", &BalanceEntry::spent),
                          Persist("id", &BalanceEntry::id)};
    }

    double amount = 0.0;
    double spent = 0.0;
    int32_t id = 0;
};
