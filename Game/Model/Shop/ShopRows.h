#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

class CurrencyAmount;
class PlayerProgress;
class PurchaseFlowDone;
class TimeWarpDef;
class WalletDone;
namespace KestrumEngine
{
class Sprite;
}

// A real-money pack of one currency kind. Kind-0 packs grow by the coin-pack boost while it runs.
class CoinPackDef : public corvane::Object
{
    CORVANE_CLASS(CoinPackDef, corvane::Object)

    class CoinPackOffer* ToOffer();
    // Starter packs are sold only until the player's first real-money purchase.
    bool IsAvailable();
    bool IsAvailableTo(PlayerProgress* progress);
    bool IsBonusActive();
    double GetMultiplier();
    // The amount times the multiplier, rounded half to even.
    int32_t GetTotalAmount();

    KestrumEngine::Sprite* get_Icon() { return Icon; }
    int32_t get_SortOrder() { return SortOrder; }
    corvane::String* get_BadgeKey() { return BadgeKey; }
    int32_t get_Amount() { return Amount; }

    // The boost product whose value enlarges kind-0 packs.
    static constexpr int32_t kPackBoostId = 1;

    corvane::String* ProductId = nullptr;
    int32_t Kind = 0;
    int32_t Amount = 0;
    KestrumEngine::Sprite* Icon = nullptr;
    corvane::String* TitleKey = nullptr;
    corvane::String* BadgeKey = nullptr;
    int32_t SortOrder = 0;
    bool StarterOnly = false;
    // The description the product offer rows show; none shows an empty one.
    corvane::String* DescriptionKey = nullptr;
};

// A real-money boost: a store subscription whose effect lasts until its expiry.
class BoostProductDef : public corvane::Object
{
    CORVANE_CLASS(BoostProductDef, corvane::Object)

    // The store's price text, or the fallback text for a product the store does not know.
    corvane::String* GetPriceText();
    // The price of one day of a 30-day period, to the cent, with the currency's symbol; empty for a
    // currency outside the known ones.
    corvane::String* GetDailyPriceText();
    corvane::String* GetTitle();
    bool IsPurchasable();
    bool IsActive();
    // Purchasable and not running already.
    bool CanBuy() { return IsPurchasable() && !IsActive(); }
    bool IsEffectUsable();
    // The state of the boost follows from the store's receipts, not from this purchase.
    void Buy(corvane::String* source, PurchaseFlowDone* callback);

    corvane::String* ProductId = nullptr;
    int32_t Id = 0;
    corvane::String* TitleKey = nullptr;
    bool Enabled = false;
    double Value = 0.0;
};

// An amount of a currency sold for the shop currency.
class CurrencyOfferDef : public corvane::Object
{
    CORVANE_CLASS(CurrencyOfferDef, corvane::Object)

    class CurrencyOffer* ToOffer();
    // Only kind-6 offers go on sale, while a sale of kind 0 runs.
    bool IsDiscounted();
    double GetMultiplier();
    // The sale price truncated, but never 0 for an offer that has a price.
    int32_t GetPrice();
    CurrencyAmount* GetRewardAmount();
    corvane::String* GetTitle();

    KestrumEngine::Sprite* get_Icon() { return Icon; }
    int32_t get_Amount() { return Amount; }

    static constexpr int32_t kSaleKind = 6;

    int32_t Kind = 0;
    int32_t Amount = 0;
    KestrumEngine::Sprite* Icon = nullptr;
    corvane::String* TitleKey = nullptr;
    int32_t Price = 0;
};

// Coins worth some days of the heroes' production, sold for the shop currency at most five times.
class TimeWarpDef : public corvane::Object
{
    CORVANE_CLASS(TimeWarpDef, corvane::Object)

    // The title with the days.
    corvane::String* GetTitle();
    // The coins the heroes' production earns over the days.
    double GetCoinValue();
    // 0 while free.
    int32_t GetPrice() { return IsFree ? 0 : Price; }
    corvane::String* GetPriceText();
    CurrencyAmount* GetPriceAmount();
    bool CanAfford();
    // Bought fewer than five times.
    bool IsAvailable();
    // Pays (unless free), then credits the days' coins, at least the minimum; false at once when
    // there is nothing to credit or the warp was bought five times.
    void Buy(WalletDone* callback, double minimumCoins);

    static constexpr int32_t kBoughtCounter = 5;
    // Raised after a time warp was paid and credited.
    static inline class TimeWarpPurchased* Purchased = nullptr;

    KestrumEngine::Sprite* get_Icon() { return Icon; }
    int32_t get_SortOrder() { return SortOrder; }
    bool get_IsFree() { return IsFree; }
    void set_IsFree(bool value) { IsFree = value; }

    int32_t Id = 0;
    int32_t Price = 0;
    KestrumEngine::Sprite* Icon = nullptr;
    int32_t Days = 0;
    corvane::String* TitleKey = nullptr;
    int32_t SortOrder = 0;
    // Set at run time by the catalog's sorted view; never stored.
    bool IsFree = false;
};

// Takes (the time warp bought).
class TimeWarpPurchased : public System::MulticastDelegate
{
    CORVANE_CLASS(TimeWarpPurchased, System::MulticastDelegate)
    void Invoke(TimeWarpDef* warp);
};

// A levelled upgrade sold for the shop currency: one price per level.
class UpgradeOfferDef : public corvane::Object
{
    CORVANE_CLASS(UpgradeOfferDef, corvane::Object)

    KestrumEngine::Sprite* get_Icon() { return Icon; }
    int32_t get_SortOrder() { return SortOrder; }

    // The upgrade item's name and description; none (after the table's warning) when the id names
    // no item definition.
    corvane::String* GetTitle();
    corvane::String* GetDescription();
    // The price of the next level: the first price before the upgrade is held, 0 once it is at
    // its maximum; an offer without prices is logged and costs 0.
    int32_t GetPrice();
    corvane::String* GetPriceText();
    CurrencyAmount* GetPriceAmount();
    bool CanAfford();
    // Not at the maximum level, and priced at all.
    bool IsAvailable();
    // Pays the price (nothing when it is 0), then raises the upgrade one level.
    void Buy(WalletDone* callback);

    static constexpr char kNoPricesBefore[] = "The shop upgrade ";
    static constexpr char kNoPricesAfter[] = " has no prices; it cannot be bought";
    static constexpr char kNoItemBefore[] = "The shop upgrade ";
    static constexpr char kNoItemAfter[] = " has no item of the player to raise";

    corvane::Array<int32_t>* Prices = nullptr;
    KestrumEngine::Sprite* Icon = nullptr;
    // The upgrade's item definition index and the key of its level.
    int32_t Id = 0;
    int32_t SortOrder = 0;
};
