/*
 * Answers a pack offer's icon, sort order, badge and availability from the design row behind it.
 * These are read from the row on each call, while amounts and multiplier are fields of the offer
 * itself. Def must therefore be set before any of these methods is used.
 */
#include "Game/Model/Shop/ShopOffers.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Shop/ShopRows.h"
#include "ScriptAPI/Rendering/Sprite.h"

KestrumEngine::Sprite* CoinPackOffer::get_Icon()
{
    return Def->get_Icon();
}

int32_t CoinPackOffer::get_SortOrder()
{
    // GetPackOffers sorts its finished offers by this.
    return Def->get_SortOrder();
}

corvane::String* CoinPackOffer::get_BadgeKey()
{
    return Def->get_BadgeKey();
}

bool CoinPackOffer::IsAvailable()
{
    // PickPackOffer asks this after making the offer, to pass over packs that cannot be bought.
    return Def->IsAvailable();
}

CORVANE_DEFINE_CLASS(CoinPackOffer, GameAssembly, "", "CoinPackOffer", corvane::kClassPublic,
                     CORVANE_FIELD(Def, corvane::kFieldPrivate), CORVANE_FIELD(BaseAmount, corvane::kFieldPrivate),
                     CORVANE_FIELD(BonusActive, corvane::kFieldPrivate),
                     CORVANE_FIELD(Multiplier, corvane::kFieldPrivate),
                     CORVANE_FIELD(TotalAmount, corvane::kFieldPrivate), CORVANE_METHOD(IsAvailable))
CORVANE_DEFINE_CLASS(CurrencyOffer, GameAssembly, "", "CurrencyOffer", corvane::kClassPublic,
                     CORVANE_FIELD(Def, corvane::kFieldPrivate), CORVANE_FIELD(Discounted, corvane::kFieldPrivate),
                     CORVANE_FIELD(Price, corvane::kFieldPrivate), CORVANE_FIELD(Multiplier, corvane::kFieldPrivate),
                     CORVANE_FIELD(BasePrice, corvane::kFieldPrivate))
