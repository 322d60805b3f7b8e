#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class CoinPackDef;
class CurrencyAmount;
class CurrencyOfferDef;
class PurchaseFlowDone;
class WalletDone;
namespace corvane
{
class String;
}
namespace KestrumEngine
{
class Sprite;
}

// A coin pack as the shop shows it, with the bonus worked out when it was built.
class CoinPackOffer : public corvane::Object
{
    CORVANE_CLASS(CoinPackOffer, corvane::Object)

    KestrumEngine::Sprite* get_Icon();
    int32_t get_SortOrder();
    corvane::String* get_BadgeKey();
    bool IsAvailable();

    corvane::String* GetPriceText();
    corvane::String* GetTitle();
    bool IsPurchasable();
    // The store purchase; a success credits the total whether or not anyone still listens.
    void Buy(corvane::String* source, PurchaseFlowDone* callback);
    // Credits the total to the pack's kind and counts it as purchased.
    void Grant();

    static constexpr char kGrantReason[] = "coin pack";
    static constexpr char kEmptyPackBefore[] = "The coin pack ";
    static constexpr char kEmptyPackAfter[] = " has no positive total; nothing is credited";

    CoinPackDef* Def = nullptr;
    int32_t BaseAmount = 0;
    bool BonusActive = false;
    double Multiplier = 1.0;
    // What the purchase credits.
    int32_t TotalAmount = 0;
};

// A currency offer as the shop shows it, with the sale price worked out when it was built.
class CurrencyOffer : public corvane::Object
{
    CORVANE_CLASS(CurrencyOffer, corvane::Object)

    corvane::String* GetTitle();
    // The sale's change in percent ("-25%"), 0 when not on sale.
    corvane::String* GetDiscountText();
    corvane::String* GetPriceText();
    CurrencyAmount* GetPriceAmount();
    bool CanAfford();
    bool IsAvailable() { return true; }
    // Pays the price in the shop currency (nothing for a free offer), then credits the amount.
    void Buy(WalletDone* callback);

    CurrencyOfferDef* Def = nullptr;
    bool Discounted = false;
    int32_t Price = 0;
    double Multiplier = 1.0;
    int32_t BasePrice = 0;
};
