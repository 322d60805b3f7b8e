#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"

class Currency;
class CurrencyAccount;
class CurrencyAmount;
class CurrencyBalances;
class CurrencyDefinition;
class ICurrency;
class Wallet;

// Takes (whether the money operation happened).
class WalletDone : public System::MulticastDelegate
{
    CORVANE_CLASS(WalletDone, System::MulticastDelegate)
    void Invoke(bool done);
};

// An offer to turn one currency into another at one to one.
class CurrencyExchange : public corvane::Object
{
    CORVANE_CLASS(CurrencyExchange, corvane::Object)

    static CurrencyExchange* New(Wallet* wallet, CurrencyAmount* gain, int32_t payKind);
    // The same amount in another kind; a negative amount is logged and counts as 0.
    static CurrencyAmount* ConvertKind(CurrencyAmount* amount, int32_t toKind);
    void Execute(WalletDone* done);

    CurrencyAmount* get_Gain() { return gain; }
    void set_Gain(CurrencyAmount* value) { gain = value; }
    CurrencyAmount* get_Cost() { return cost; }
    void set_Cost(CurrencyAmount* value) { cost = value; }

    static constexpr char kNegativeAmountMessage[] = "A currency exchange of a negative amount counts as 0";

    Wallet* wallet = nullptr;
    CurrencyAmount* gain = nullptr;
    CurrencyAmount* cost = nullptr;
};

// The player's money: the coins (a big-number currency of kind 5, kept in the wallet's store and
// saved periodically while the game runs) and six accounts of secondary currencies whose balances
// live in the currency balances model. Every holder is registered under its kind; the money
// operations take amounts of a kind and answer false for a kind nothing holds.
class Wallet : public FeatureModel
{
    CORVANE_CLASS(Wallet, FeatureModel)
    using HolderMap = System::Collections::Generic::Dictionary<int32_t, ICurrency*>;
    using AccountMap = System::Collections::Generic::Dictionary<int32_t, CurrencyAccount*>;

    static Wallet* New(KeyValueStore* store, CurrencyBalances* balances, bool passive);

    void Write() override;
    // The stored coins (new ones when none are stored), repaired; overflowed coins are dropped and
    // their key deleted, the flag left for CompensateOverflow.
    void Load() override;
    void Delete() override;
    void Initialise() override;
    void Release() override;
    // Once the progress has loaded (its stage among it), coins dropped for overflowing are made
    // good, so that a player never starts again from nothing.
    void Activate() override { CompensateOverflow(); }
    // The starting coins after a reset.
    void Reset() override;
    // The periodic coin save: 5 seconds after a change at the earliest.
    void Tick(float seconds);

    CurrencyBalances* get_Balances() { return balances; }
    Currency* get_Coins() { return coins; }
    void set_Coins(Currency* value) { coins = value; }
    CurrencyAccount* get_CurrencyKind0() { return kind0; }
    CurrencyAccount* get_CurrencyKind1() { return kind1; }
    CurrencyAccount* get_CurrencyKind2() { return kind2; }
    CurrencyAccount* get_CurrencyKind3() { return kind3; }
    CurrencyAccount* get_CurrencyKind4() { return kind4; }
    CurrencyAccount* get_CurrencyKind6() { return kind6; }

    ICurrency* GetCurrency(int32_t kind);
    bool HasCurrency(CurrencyAmount* a);
    bool CanAfford(CurrencyAmount* a);
    // What is missing, in whole units; kind 0 and amount 0 when nothing holds the kind.
    CurrencyAmount* GetShortfall(CurrencyAmount* a);
    bool Add(CurrencyAmount* a, corvane::Object* reason);
    bool SpendNow(CurrencyAmount* a, corvane::String* context1, corvane::String* context2);
    // Spends when affordable; otherwise offers the shortfall for purchase and spends after it.
    void TrySpend(CurrencyAmount* a, corvane::String* context1, corvane::String* context2, WalletDone* done);
    static void OfferPurchase(CurrencyAmount* shortfall, WalletDone* done);
    void Exchange(CurrencyExchange* exchange, WalletDone* done);
    // Adds through the definition's account, answering 0, or straight into the balances, answering
    // what was added.
    double AddByDefinition(CurrencyDefinition* definition, corvane::Object* reason, double amount);
    // The coins cover the lowest price of a hero's next level or unlock.
    bool CanAffordCheapestHero();
    bool RefreshCoinTier();
    void RaiseCoinsRefresh();
    static bool IsNotNull(corvane::Object* o) { return o != nullptr; }
    void WriteCoins() { Write(); }
    // After coins were dropped for overflowing: 2.5 times the current stage's normal coin reward.
    void CompensateOverflow();
    void Register(ICurrency* holder);

    void OnCoinsSpent(double amount);
    void OnCoinTierRaised(struct TierChange change);

    static constexpr char kCoinsKey[] = "walletCoins";
    static constexpr float kSaveIntervalSeconds = 5.0f;
    static constexpr char kNullHolderMessage[] = "The wallet was given no currency to register";
    static constexpr char kDuplicateKindBefore[] = "The wallet already holds a currency of kind ";
    static constexpr char kDuplicateKindAfter[] = "; the second one is not registered";
    static constexpr char kNoDefinitionMessage[] = "A wallet account has no usable currency definition";
    static constexpr char kNoPurchaseScreenMessage[] = "No coin pack is available to cover the shortfall";
    // Where the purchase flow notes the pack was bought from.
    static constexpr char kShortfallSource[] = "shortfall";

    CurrencyBalances* balances = nullptr;
    HolderMap* byKind = nullptr;
    AccountMap* byCurrencyId = nullptr;
    float saveTimer = 0.0f;
    int32_t flushGuard = 0;
    double lastSavedCoins = -1.0;
    Currency* coins = nullptr;
    CurrencyAccount* kind4 = nullptr;
    CurrencyAccount* kind3 = nullptr;
    CurrencyAccount* kind2 = nullptr;
    CurrencyAccount* kind1 = nullptr;
    CurrencyAccount* kind0 = nullptr;
    CurrencyAccount* kind6 = nullptr;
    System::MulticastDelegate* spentHandler = nullptr;
    System::MulticastDelegate* tierHandler = nullptr;
};
