#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Model/Creatures/Wallet/ICurrency.h"
#include "Platform/Corvane/System/Action.h"

// A rise of the coin tier, from oldTier to newTier.
struct TierChange
{
    CORVANE_VALUE_TYPE(TierChange)
    int32_t oldTier;
    int32_t newTier;
};

// Takes (the amount added or spent).
class CurrencyAmountHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(CurrencyAmountHandler, System::MulticastDelegate)
    void Invoke(double amount);
};

// Takes (the tier change).
class TierChangeHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(TierChangeHandler, System::MulticastDelegate)
    void Invoke(TierChange change);
};

// The coins: a double amount of base coins, the coin tier reached (a coin type counts as reached
// when ten thousand of its coins are held), the value of one coin of the unit tier for rounding
// prices, and the overflow flag of an amount that ran out of the double range. Gains, spends,
// tier rises and refreshes are announced on class-level events.
class Currency : public ICurrency
{
    CORVANE_CLASS(Currency, ICurrency)

    static Currency* New();
    void Reinitialise();
    // Amount and tiers back to 0; highestTier and overflow stay.
    void ResetAmount();
    void ClearOverflow();
    void RefreshUnit();
    void NotifyRefresh();

    double get_Amount() { return amount; }
    bool CanAfford(double x) { return amount >= x; }
    // A negative amount is ignored.
    void Add(double x);
    bool TrySpend(double x);
    // x in whole coins of the unit tier, halves to even; 0 below one such coin.
    double RoundToCoins(double x);
    int32_t GetAmountTier() { return TierOf(amount); }
    static int32_t TierOf(double x);
    int32_t DisplayTierOf(double x);
    void UpdateHighestTier();
    // Raises the tier to the amount's (or the observed) tier; it never falls here.
    bool UpdateTier();
    // Repairs a loaded amount: negative becomes 0, an overflowing one is cleared with the flag set.
    void Validate();

    bool get_Overflow() { return overflow; }
    void set_Overflow(bool value) { overflow = value; }
    int32_t get_UnitTier() { return unitTier; }
    void set_UnitTier(int32_t value) { unitTier = value; }
    double get_Unit() { return unit; }
    void set_Unit(double value) { unit = value; }
    int32_t get_HighestTier() { return highestTier; }
    bool HasReachedTier() { return highestTier > 0; }

    double get_Balance() override { return amount; }
    void Add(corvane::Object* reason, double x) override;
    bool TrySpend(corvane::String* context1, corvane::String* context2, double x) override;
    KestrumEngine::Object* get_Icon() override;
    int32_t get_Kind() override { return kKind; }
    corvane::Object* get_Definition() override { return nullptr; }

    // Every field is kept in the wallet's store.
    static auto PersistedFields()
    {
        return std::tuple{Persist("amount", &Currency::amount),
                          Persist("tier", &Currency::tier),
                          Persist("highestTier", &Currency::highestTier),
                          Persist("observedTier", &Currency::observedTier),
                          Persist("overflow", &Currency::overflow),
                          Persist("unitTier", &Currency::unitTier),
                          Persist("unit", &Currency::unit)};
    }

    static constexpr int32_t kKind = 5;
    // Ten thousand coins of a type reach its tier.
    static constexpr double kTierThreshold = 10000.0;

    static inline CurrencyAmountHandler* AmountAdded = nullptr;
    static inline CurrencyAmountHandler* AmountSpent = nullptr;
    static inline System::Action* Refreshed = nullptr;
    static inline TierChangeHandler* TierRaised = nullptr;

    double amount = 0.0;
    int32_t tier = 0;
    int32_t highestTier = 0;
    int32_t observedTier = 0;
    bool overflow = false;
    int32_t unitTier = 0;
    double unit = 1.0;
};
