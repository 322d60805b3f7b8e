#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CoinPackOffer;
class CurrencyOffer;
class UpgradeOfferDef;
class Selectable;
class Text;
namespace KestrumEngine
{
class GameObject;
class Sprite;
namespace UI
{
class Image;
}
}

// What every row of the shop's lists shows: an icon, a title, a price and a buy button that can be
// pressed only while the offer can be bought and no purchase of the row is running.
class ShopOfferRow : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ShopOfferRow, KestrumEngine::CorvaneBehaviour)

    // The buy button's press.
    virtual void OnBuy() {}
    void OnBought(bool success);
    void OnStoreBought(bool success, corvane::String*) { OnBought(success); }

    KestrumEngine::UI::Image* icon = nullptr;
    ::Text* titleLabel = nullptr;
    ::Text* priceLabel = nullptr;
    Selectable* buyButton = nullptr;
    KestrumEngine::GameObject* badge = nullptr;
    bool buying = false;

protected:
    void Show(KestrumEngine::Sprite* sprite, corvane::String* title, corvane::String* price, bool buyable);
    virtual bool CanBuy() { return false; }
};

// A real-money coin pack row.
class CoinPackRow : public ShopOfferRow
{
    CORVANE_CLASS(CoinPackRow, ShopOfferRow)

    void Bind(CoinPackOffer* offer, corvane::String* source);
    void OnBuy() override;

    CoinPackOffer* offer = nullptr;
    corvane::String* source = nullptr;

protected:
    bool CanBuy() override;
};

// A currency offer row, paid in the shop currency.
class CurrencyOfferRow : public ShopOfferRow
{
    CORVANE_CLASS(CurrencyOfferRow, ShopOfferRow)

    void Bind(CurrencyOffer* offer);
    void OnBuy() override;

    CurrencyOffer* offer = nullptr;

protected:
    bool CanBuy() override;
};

// A levelled upgrade row, paid in the shop currency, with the upgrade item's description under its
// name.
class UpgradeOfferRow : public ShopOfferRow
{
    CORVANE_CLASS(UpgradeOfferRow, ShopOfferRow)

    void Bind(UpgradeOfferDef* offer);
    void OnBuy() override;

    ::Text* descriptionLabel = nullptr;
    UpgradeOfferDef* offer = nullptr;

protected:
    bool CanBuy() override;
};
