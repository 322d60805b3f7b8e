#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class BoostProductDef;
class CoinPackDef;
class CoinPackOffer;
class CurrencyOffer;
class CurrencyOfferDef;
class TimeWarpDef;
class UpgradeOfferDef;

// Takes (whether the first time warp is free).
class FirstTimeWarpFreeHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(FirstTimeWarpFreeHandler, System::MulticastDelegate)
    void Invoke(bool free);
};

// Everything the shop sells, as design data held by the game configuration: real-money coin packs
// and boosts, currency offers, time warps and levelled upgrades, with the sorted and priced views
// the shop lists show.
class ShopCatalog : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(ShopCatalog, KestrumEngine::ScriptableObject)

    using PackArray = corvane::Array<CoinPackDef*>;
    using BoostArray = corvane::Array<BoostProductDef*>;
    using CurrencyOfferArray = corvane::Array<CurrencyOfferDef*>;
    using TimeWarpArray = corvane::Array<TimeWarpDef*>;
    using UpgradeArray = corvane::Array<UpgradeOfferDef*>;
    using TimeWarpList = System::Collections::Generic::List<TimeWarpDef*>;
    using UpgradeList = System::Collections::Generic::List<UpgradeOfferDef*>;
    using PackOfferList = System::Collections::Generic::List<CoinPackOffer*>;
    using PricedOfferList = System::Collections::Generic::List<CurrencyOffer*>;

    // The running configuration's catalog, cached until it is destroyed; null without one.
    static ShopCatalog* get_Instance();

    // Null for id 0 and for an id no boost row has.
    BoostProductDef* FindBoost(int32_t id);
    // The id's boost row while the shop offers it (enabled, with a value above 0); else null.
    BoostProductDef* FindOfferedBoost(int32_t id);
    TimeWarpDef* FindTimeWarp(int32_t id);
    // A new list by sort order; the first one's free flag follows FirstTimeWarpFree.
    TimeWarpList* GetTimeWarps();
    void SetFirstTimeWarpFree(bool flag);
    static UpgradeList* SortedUpgradeOffers(UpgradeArray* offers);
    // By amount.
    PricedOfferList* GetCurrencyOffers();
    // The available packs' offers by sort order.
    static PackOfferList* GetPackOffers(PackArray* packs);
    // The available offer with the smallest total that covers the amount, else the largest; null
    // for no packs at all.
    static CoinPackOffer* PickPackOffer(PackArray* packs, double wanted);
    static CoinPackOffer* FindPackOffer(PackArray* packs, corvane::String* productId);

    UpgradeList* GetUpgradeOffersA() { return SortedUpgradeOffers(UpgradeOffers); }
    UpgradeList* GetUpgradeOffersB() { return SortedUpgradeOffers(UpgradeOffersAlt); }
    PackOfferList* GetCoinPackOffers() { return GetPackOffers(CoinPacks); }
    PackOfferList* GetSecondCoinPackOffers() { return GetPackOffers(CoinPacksAlt); }

    PackArray* CoinPacks = nullptr;
    BoostArray* Boosts = nullptr;
    PackArray* CoinPacksAlt = nullptr;
    CurrencyOfferArray* CurrencyOffers = nullptr;
    TimeWarpArray* TimeWarps = nullptr;
    UpgradeArray* UpgradeOffers = nullptr;
    UpgradeArray* UpgradeOffersAlt = nullptr;
    bool FirstTimeWarpFree = false;

    static inline ShopCatalog* instance = nullptr;
    static inline FirstTimeWarpFreeHandler* FirstTimeWarpFreeChanged = nullptr;
};
