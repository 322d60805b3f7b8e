/*
 * Turns the shop's configured rows into offers and works out the amounts and prices that depend on
 * the player's state. A pack's total follows from the running boost and the catalog, a currency
 * offer's price from the running sale; both are read anew from the global progress at each call.
 * ToOffer copies the results into a new offer object, which keeps them even if the boost or sale
 * ends later. The progress must therefore exist before bonuses or sales are asked for.
 */
#include "Game/Model/Shop/ShopRows.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Shop/SaleState.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/Shop/ShopOffers.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Rendering/Sprite.h"

namespace
{
// The keyed value the purchase flow sets after every real-money purchase.
constexpr auto kRealMoneyPurchaseMade = static_cast<KeyedValueKey>(0);

bool IsBoostActive(int32_t id)
{
    return Game::get_Progress()->get_PurchaseState()->IsActive(id);
}

// The running sale of kind 0 when its factor is usable.
CurrencyAmount* ActiveSale()
{
    return Game::get_Progress()->get_SaleState()->GetActiveSale(0);
}

corvane::String* TitleWith(corvane::String* key, int32_t number)
{
    // The localization takes its arguments as an array of objects, so the plain integer has to be
    // boxed first.
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = corvane::Box(corvane::ClassOf<int32_t>(), &number);
    return Localization::GetWithArgs(key, arguments);
}
}

// Fixes the pack's numbers at this moment. The purchase later credits the offer's TotalAmount, so
// the player receives what was worked out here even if the boost runs out while the store is still
// busy.
CoinPackOffer* CoinPackDef::ToOffer()
{
    auto* offer = static_cast<CoinPackOffer*>(corvane::NewObject(corvane::ClassOf<CoinPackOffer>()));
    offer->Def = this;
    offer->BaseAmount = Amount;
    offer->TotalAmount = GetTotalAmount();
    offer->BonusActive = IsBonusActive();
    offer->Multiplier = GetMultiplier();
    return offer;
}

bool CoinPackDef::IsAvailable()
{
    return IsAvailableTo(Game::get_Progress());
}

bool CoinPackDef::IsAvailableTo(PlayerProgress* progress)
{
    // A pack that is not a starter pack is available without a look at the progress. For a starter
    // pack, a key that was never set reads as 0 and counts as no purchase made.
    return !StarterOnly || progress->get_KeyedValues()->GetOrDefault(kRealMoneyPurchaseMade) == 0;
}

bool CoinPackDef::IsBonusActive()
{
    // The kind is tested first, so packs of other kinds never ask for the boost.
    return Kind == 0 && IsBoostActive(kPackBoostId);
}

// The boost's value is the share added on top: 0.5 gives the factor 1.5. The factor stays 1 when
// the boost is not running, when there is no catalog, or when the catalog does not offer the
// boost, so a running boost alone does not guarantee a larger pack.
double CoinPackDef::GetMultiplier()
{
    if (!IsBonusActive())
        return 1.0;
    ShopCatalog* catalog = ShopCatalog::get_Instance();
    BoostProductDef* boost = catalog != nullptr ? catalog->FindOfferedBoost(kPackBoostId) : nullptr;
    return boost != nullptr ? boost->Value + 1.0 : 1.0;
}

int32_t CoinPackDef::GetTotalAmount()
{
    // Halves go to the even number: with the factor 1.5, an amount of 5 gives 7.5 and credits 8,
    // while 3 gives 4.5 and credits 4.
    return corvane::ConvertToInt32(System::Math::Round(Amount * GetMultiplier()));
}

// Stores the sale price next to the regular one, so that a view can show both without asking for
// the sale again.
CurrencyOffer* CurrencyOfferDef::ToOffer()
{
    auto* offer = static_cast<CurrencyOffer*>(corvane::NewObject(corvane::ClassOf<CurrencyOffer>()));
    offer->Def = this;
    offer->Discounted = IsDiscounted();
    offer->Price = GetPrice();
    offer->Multiplier = GetMultiplier();
    offer->BasePrice = Price;
    return offer;
}

bool CurrencyOfferDef::IsDiscounted()
{
    // Both conditions matter: the offer's own kind must be kSaleKind, while the sale looked up is
    // the one of kind 0.
    return Kind == kSaleKind && ActiveSale() != nullptr;
}

double CurrencyOfferDef::GetMultiplier()
{
    if (Kind != kSaleKind)
        return 1.0;
    CurrencyAmount* sale = ActiveSale();
    // The sale's amount is used as a factor on the price, so 0.75 means a quarter off. Zero or
    // less is not taken as a factor; the price then stays as configured.
    return sale != nullptr && sale->amount > 0.0 ? sale->amount : 1.0;
}

int32_t CurrencyOfferDef::GetPrice()
{
    if (!IsDiscounted())
        return Price;
    // The conversion drops the fraction: a price of 50 at 0.75 gives 37.5 and costs 37.
    const int32_t discounted = corvane::ConvertToInt32(GetMultiplier() * Price);
    // A price of 1 at 0.5 would truncate to 0 and make the offer free, so it is raised to 1. An
    // offer configured with the price 0 stays free.
    return discounted <= 0 && Price > 0 ? 1 : discounted;
}

CurrencyAmount* CurrencyOfferDef::GetRewardAmount()
{
    // The sale changes only what is paid; the reward is the configured amount in the offer's own
    // kind.
    return CurrencyAmount::New(Kind, Amount);
}

corvane::String* CurrencyOfferDef::GetTitle()
{
    return TitleWith(TitleKey, Amount);
}

corvane::String* TimeWarpDef::GetTitle()
{
    return TitleWith(TitleKey, Days);
}

double TimeWarpDef::GetCoinValue()
{
    // Depends on the heroes at the time of the call, so the value can differ between showing the
    // warp and buying it.
    return Game::get_Progress()->get_Heroes()->GetCoinsForDays(Days);
}

CORVANE_DEFINE_CLASS(CoinPackDef, GameAssembly, "", "CoinPackDef", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(ProductId, corvane::kFieldPublic), CORVANE_FIELD(Kind, corvane::kFieldPublic),
                     CORVANE_FIELD(Amount, corvane::kFieldPublic), CORVANE_FIELD(Icon, corvane::kFieldPublic),
                     CORVANE_FIELD(TitleKey, corvane::kFieldPublic), CORVANE_FIELD(BadgeKey, corvane::kFieldPublic),
                     CORVANE_FIELD(SortOrder, corvane::kFieldPublic), CORVANE_FIELD(StarterOnly, corvane::kFieldPublic),
                     CORVANE_FIELD(DescriptionKey, corvane::kFieldPublic), CORVANE_METHOD(ToOffer),
                     CORVANE_METHOD(IsAvailable), CORVANE_METHOD(GetTotalAmount))
CORVANE_DEFINE_CLASS(BoostProductDef, GameAssembly, "", "BoostProductDef",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(ProductId, corvane::kFieldPublic), CORVANE_FIELD(Id, corvane::kFieldPublic),
                     CORVANE_FIELD(TitleKey, corvane::kFieldPublic), CORVANE_FIELD(Enabled, corvane::kFieldPublic),
                     CORVANE_FIELD(Value, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CurrencyOfferDef, GameAssembly, "", "CurrencyOfferDef",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(Kind, corvane::kFieldPublic),
                     CORVANE_FIELD(Amount, corvane::kFieldPublic), CORVANE_FIELD(Icon, corvane::kFieldPublic),
                     CORVANE_FIELD(TitleKey, corvane::kFieldPublic), CORVANE_FIELD(Price, corvane::kFieldPublic),
                     CORVANE_METHOD(ToOffer), CORVANE_METHOD(GetPrice), CORVANE_METHOD(GetTitle))
CORVANE_DEFINE_CLASS(TimeWarpDef, GameAssembly, "", "TimeWarpDef", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(Id, corvane::kFieldPublic), CORVANE_FIELD(Price, corvane::kFieldPublic),
                     CORVANE_FIELD(Icon, corvane::kFieldPublic), CORVANE_FIELD(Days, corvane::kFieldPublic),
                     CORVANE_FIELD(TitleKey, corvane::kFieldPublic), CORVANE_FIELD(SortOrder, corvane::kFieldPublic),
                     CORVANE_FIELD(IsFree, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(get_IsFree), CORVANE_METHOD(set_IsFree), CORVANE_METHOD(GetTitle),
                     CORVANE_METHOD(GetCoinValue))
CORVANE_DEFINE_CLASS(UpgradeOfferDef, GameAssembly, "", "UpgradeOfferDef",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(Prices, corvane::kFieldPublic),
                     CORVANE_FIELD(Icon, corvane::kFieldPublic), CORVANE_FIELD(Id, corvane::kFieldPublic),
                     CORVANE_FIELD(SortOrder, corvane::kFieldPublic))
