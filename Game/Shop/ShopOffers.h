#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class CoinPackDef;
class CurrencyOfferDef;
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

    CurrencyOfferDef* Def = nullptr;
    bool Discounted = false;
    int32_t Price = 0;
    double Multiplier = 1.0;
    int32_t BasePrice = 0;
};
