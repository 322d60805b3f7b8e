#pragma once

#include "Game/Model/Scenes/Rewards/FeatureUnlocks.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

class CurrencyDefinition;
class RewardBundle;

// Takes the bundle that was granted.
class RewardBundleGranted : public System::MulticastDelegate
{
    CORVANE_CLASS(RewardBundleGranted, System::MulticastDelegate)
    void Invoke(RewardBundle* bundle);
};

// What one reward gives: coins, how many coin pieces show them, amounts of other currencies and
// features to unlock. Granting it unlocks the features and announces it; the listeners of Granted
// credit the coins and the currencies.
class RewardBundle : public corvane::Object
{
    CORVANE_CLASS(RewardBundle, corvane::Object)

    using ItemMap = System::Collections::Generic::Dictionary<CurrencyDefinition*, int32_t>;
    using CurrencyList = System::Collections::Generic::List<CurrencyDefinition*>;
    using FeatureList = System::Collections::Generic::List<FeatureId>;

    // No coins, a multiplier of 1, no items, no features.
    static RewardBundle* New();

    ItemMap* get_Items() { return items; }
    FeatureList* get_Features() { return features; }
    // Nothing for a null currency or an amount of 0 or less; amounts for one currency add up.
    void AddItem(CurrencyDefinition* currency, int32_t amount);
    void AddItems(CurrencyList* currencies);
    bool HasItem(CurrencyDefinition* currency);
    // A feature is listed once.
    void AddFeature(FeatureId id);
    void AddFeatures(FeatureList* ids);
    bool HasFeature(FeatureId id);

    // A multiplier of 0 or less becomes 1; every feature is offered to its unlock handler in list
    // order, then Granted is raised; when no one listens, the bundle's coins and currencies are
    // credited to the running game's wallet all the same. A null bundle does nothing.
    static void Grant(RewardBundle* bundle);
    // The currency amounts into the running game's wallet; nothing without a running game.
    static void CreditItems(RewardBundle* bundle);

    static constexpr char kCreditReason[] = "bundle";
    static FeatureUnlocks* get_Unlocks();

    double coins = 0.0;
    int32_t multiplier = 1;
    ItemMap* items = nullptr;
    FeatureList* features = nullptr;

    static inline RewardBundleGranted* Granted = nullptr;
    static inline FeatureUnlocks* unlocks = nullptr;
};
