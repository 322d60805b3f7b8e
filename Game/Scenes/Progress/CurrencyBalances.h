#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/GenericDictionary.h"

class CurrencyDefinition;
namespace System
{
class Action;
}

// The balances of the secondary currencies, one amount per currency id.
class CurrencyBalances : public FeatureModel
{
    CORVANE_CLASS(CurrencyBalances, FeatureModel)

    using Amounts = System::Collections::Generic::Dictionary<int32_t, double>;

    // The id and amount lists under their keys; a missing list reads as no balances.
    void Write() override;
    void Load() override;
    void Delete() override;
    void Reset() override;

    // 0 for a currency without a balance.
    double Get(int32_t id);
    // Writes at once, saves within kSaveDelaySeconds and raises Changed.
    void Set(int32_t id, double amount);
    // Adds the amount rounded half to even to the definition's balance and answers what was added:
    // nothing for a non-positive amount or an item definition.
    double Add(CurrencyDefinition* definition, double amount);

    static constexpr char kIdsKey[] = "currencyBalanceIds";
    static constexpr char kAmountsKey[] = "currencyBalanceAmounts";
    static constexpr float kSaveDelaySeconds = 1.0f;
    static inline System::Action* Changed = nullptr;

    Amounts* amounts = Amounts::New();
};
