#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

class WalletDone;
namespace KestrumEngine
{
class Sprite;
}

// An item the shop offers for a price in one secondary currency, with an optional bonus (a factor
// above 1 on what the item gives).
class ShopOffer : public corvane::Object
{
    CORVANE_CLASS(ShopOffer, corvane::Object)

public:
    static ShopOffer* New(corvane::String* name, KestrumEngine::Sprite* icon, int32_t price, int32_t currencyKind,
                          double bonusFactor);

    bool get_HasBonus() { return bonusFactor > 1.0; }
    corvane::String* get_Name() { return name; }
    KestrumEngine::Sprite* get_Icon() { return icon; }
    int32_t get_Price() { return price; }
    // The price's decimal digits.
    corvane::String* GetPriceText();
    // The bonus in whole percent ((factor - 1) x 100, halves to even) in the bonus format; 0 without
    // a bonus.
    corvane::String* GetBonusText();
    // A price above 0 is spent from the wallet's account of the offer's currency (with its
    // shortfall offer), and the callback hears whether it was; a free offer answers true at once.
    // Without a running game nothing is paid and the answer is false.
    void Buy(WalletDone* callback);

    static constexpr char kBonusFormat[] = "+{0}%";
    static constexpr char kSpendContext[] = "shop_offer";
    static constexpr char kNoWalletMessage[] = "A shop offer was bought while no game runs; nothing was paid";

    corvane::String* name = nullptr;
    KestrumEngine::Sprite* icon = nullptr;
    int32_t price = 0;
    int32_t currencyKind = 0;
    double bonusFactor = 1.0;
};
