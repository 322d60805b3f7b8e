/*
 * Keeps the balance of one currency as whole numbers stored in doubles, next to the total spent.
 * Creating, spending and repairing all round their results, and a spend moves its value from the
 * balance to the spent total. Copy takes both totals as they are, without rounding.
 */
#include "Game/Model/Scenes/Progress/BalanceEntry.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Math.h"

namespace
{
// The comparison is false for not-a-number, so that becomes 0 just as a negative does: -3 gives 0
// and 7.6 gives 8.
double RepairedWhole(double value)
{
    return value >= 0.0 ? System::Math::Round(value) : 0.0;
}
}

BalanceEntry* BalanceEntry::New()
{
    return static_cast<BalanceEntry*>(corvane::NewObject(corvane::ClassOf<BalanceEntry>()));
}

BalanceEntry* BalanceEntry::New(int32_t id)
{
    return New(id, 1.0);
}

BalanceEntry* BalanceEntry::New(int32_t id, double amount)
{
    BalanceEntry* entry = New();
    entry->id = id;
    entry->amount = System::Math::Round(amount);
    return entry;
}

BalanceEntry* BalanceEntry::Copy(BalanceEntry* other)
{
    // A null source raises an exception; no empty entry is returned in its place.
    if (other == nullptr)
        corvane::Raise(nullptr);
    BalanceEntry* entry = New();
    entry->amount = other->amount;
    entry->spent = other->spent;
    entry->id = other->id;
    return entry;
}

CurrencyDefinition* BalanceEntry::get_Definition()
{
    // The id is cast without a check; one that has no definition gives null.
    return CurrencyDefinition::GetById(static_cast<CurrencyId>(id));
}

bool BalanceEntry::TrySpend(double value)
{
    // Rounding comes before the comparison: with a balance of 5, spending 2.4 takes 2 and leaves
    // amount 3 and spent 2, so their sum stays 5. A refused spend changes neither.
    const double rounded = System::Math::Round(value);
    // A negative or not-a-number spend would raise or spoil the balance.
    if (!(rounded >= 0.0 && rounded <= amount))
        return false;
    amount = System::Math::Round(amount - rounded);
    spent = System::Math::Round(spent + rounded);
    return true;
}

void BalanceEntry::Repair()
{
    amount = RepairedWhole(amount);
    spent = RepairedWhole(spent);
}

CORVANE_DEFINE_CLASS(BalanceEntry, GameAssembly, "", "BalanceEntry",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(amount, corvane::kFieldPublic),
                     CORVANE_FIELD(spent, corvane::kFieldPublic), CORVANE_FIELD(id, corvane::kFieldPublic),
                     CORVANE_METHOD(get_Id), CORVANE_METHOD(set_Id), CORVANE_METHOD(get_TotalReceived),
                     CORVANE_METHOD(get_Definition), CORVANE_METHOD(Clear), CORVANE_METHOD(TrySpend),
                     CORVANE_METHOD(TrySpendOne))
