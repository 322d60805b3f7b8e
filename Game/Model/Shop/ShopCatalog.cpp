/*
 * Turns the shop's design arrays into single-row lookups and sorted lists. The lists are built
 * anew on each call, so sorting never reorders the arrays, but time warps and upgrades in them are
 * the catalog's own rows, and a change to one is seen everywhere. Coin packs and currency rows are
 * turned into offers through ToOffer instead. Empty slots are skipped, and a missing array gives
 * an empty list or a null lookup. The catalog itself comes from the game configuration through a
 * cached static.
 */
#include "Game/Model/Shop/ShopCatalog.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Shop/ShopOffers.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Platform/Corvane/String.h"

using KestrumEngine::Object;

namespace
{
// A new list of the rows that are there.
template<class T>
System::Collections::Generic::List<T*>* ListOf(corvane::Array<T*>* rows)
{
    auto* list = System::Collections::Generic::List<T*>::New();
    if (rows != nullptr)
        for (int32_t i = 0; i < rows->get_Length(); ++i)
            if (T* row = (*rows)[static_cast<size_t>(i)])
                list->Add(row);
    return list;
}

// The first row that is there and holds the id.
template<class T>
T* FirstWithId(corvane::Array<T*>* rows, int32_t id)
{
    if (rows != nullptr)
        for (int32_t i = 0; i < rows->get_Length(); ++i)
            if (T* row = (*rows)[static_cast<size_t>(i)]; row != nullptr && row->Id == id)
                return row;
    return nullptr;
}

template<class T>
void SortBySortOrder(System::Collections::Generic::List<T*>* rows)
{
    // Works for rows and pack offers alike, as it needs just get_SortOrder. Comparing both ways
    // instead of subtracting cannot overflow on extreme orders.
    rows->Sort([](T* first, T* second) {
        return first->get_SortOrder() < second->get_SortOrder()   ? -1
               : first->get_SortOrder() > second->get_SortOrder() ? 1
                                                                  : 0;
    });
}
}

void FirstTimeWarpFreeHandler::Invoke(bool free)
{
    // The bool is passed by its address, which stays valid because the call ends before this frame
    // does.
    void* arguments[] = {&free};
    MulticastDelegate::Invoke(arguments);
}

ShopCatalog* ShopCatalog::get_Instance()
{
    // The engine's equality also counts a destroyed object as null, so a dead catalog is fetched
    // again; a plain pointer test would keep returning it. Without a configuration the cache stays
    // null and the next call tries again.
    if (Object::op_Equality(instance, nullptr))
    {
        GameConfig* config = GameConfig::get_Instance();
        instance = config != nullptr ? config->get_LookupTable() : nullptr;
    }
    return instance;
}

BoostProductDef* ShopCatalog::FindBoost(int32_t id)
{
    // Id 0 means no boost here, so it is refused before the search, even if a row carries it.
    // FindTimeWarp has no such exception.
    return id != 0 ? FirstWithId(Boosts, id) : nullptr;
}

BoostProductDef* ShopCatalog::FindOfferedBoost(int32_t id)
{
    BoostProductDef* row = FindBoost(id);
    // A NaN value fails the comparison as well, so such a row is not offered.
    return row != nullptr && row->Enabled && row->Value > 0.0 ? row : nullptr;
}

TimeWarpDef* ShopCatalog::FindTimeWarp(int32_t id)
{
    return FirstWithId(TimeWarps, id);
}

ShopCatalog::TimeWarpList* ShopCatalog::GetTimeWarps()
{
    TimeWarpList* sorted = ListOf(TimeWarps);
    SortBySortOrder(sorted);
    // The count test keeps get_Item(0) off an empty list. The flag is written to the shared row,
    // where TimeWarpDef::Buy reads it, so a changed FirstTimeWarpFree reaches the row on the next
    // call of this method.
    if (sorted->get_Count() > 0)
        sorted->get_Item(0)->set_IsFree(FirstTimeWarpFree);
    return sorted;
}

void ShopCatalog::SetFirstTimeWarpFree(bool flag)
{
    // Stored before the event is raised, so a handler that calls GetTimeWarps already gets the new
    // flag. The event is raised even when the flag keeps its value.
    FirstTimeWarpFree = flag;
    if (FirstTimeWarpFreeChanged != nullptr)
        FirstTimeWarpFreeChanged->Invoke(flag);
}

ShopCatalog::UpgradeList* ShopCatalog::SortedUpgradeOffers(UpgradeArray* offers)
{
    UpgradeList* sorted = ListOf(offers);
    SortBySortOrder(sorted);
    return sorted;
}

ShopCatalog::PricedOfferList* ShopCatalog::GetCurrencyOffers()
{
    auto* offers = PricedOfferList::New();
    System::Collections::Generic::List<CurrencyOfferDef*>* rows = ListOf(CurrencyOffers);
    for (int32_t i = 0; i < rows->get_Count(); ++i)
        offers->Add(rows->get_Item(i)->ToOffer());
    // Orders by the row's amount, not by the price: amounts 500, 100, 250 come out as 100, 250,
    // 500.
    offers->Sort([](CurrencyOffer* first, CurrencyOffer* second) {
        const int32_t a = first->Def->get_Amount();
        const int32_t b = second->Def->get_Amount();
        return a < b ? -1 : a > b ? 1 : 0;
    });
    return offers;
}

ShopCatalog::PackOfferList* ShopCatalog::GetPackOffers(PackArray* packs)
{
    auto* offers = PackOfferList::New();
    if (packs != nullptr)
        for (int32_t i = 0; i < packs->get_Length(); ++i)
        {
            CoinPackDef* pack = (*packs)[static_cast<size_t>(i)];
            // Availability is asked of the row first, so no offer is made for a pack that will not
            // be listed.
            if (pack != nullptr && pack->IsAvailable())
                offers->Add(pack->ToOffer());
        }
    SortBySortOrder(offers);
    return offers;
}

CoinPackOffer* ShopCatalog::PickPackOffer(PackArray* packs, double wanted)
{
    if (packs == nullptr || packs->get_Length() == 0)
        return nullptr;
    // One pass keeps three candidates. With available totals 100, 500 and 1200, wanting 300 picks
    // 500, and wanting 5000 picks 1200 because nothing covers it.
    CoinPackOffer* first = nullptr;
    CoinPackOffer* cheapestCover = nullptr;
    CoinPackOffer* largest = nullptr;
    int32_t largestTotal = 0;
    for (int32_t i = 0; i < packs->get_Length(); ++i)
    {
        CoinPackDef* pack = (*packs)[static_cast<size_t>(i)];
        if (pack == nullptr)
            continue;
        CoinPackOffer* offer = pack->ToOffer();
        // Taken before the availability test, so when no pack is available the caller still gets
        // an offer, which may be one that cannot be bought.
        if (first == nullptr)
            first = offer;
        if (!offer->IsAvailable())
            continue;
        const int32_t total = offer->TotalAmount;
        // On equal totals the later pack wins, here and for the largest. A wanted amount of 0 or
        // less is covered by every total from 0 up, so the smallest of those is picked.
        if (wanted <= total && (cheapestCover == nullptr || total <= cheapestCover->TotalAmount))
            cheapestCover = offer;
        if (total >= largestTotal)
        {
            largest = offer;
            largestTotal = total;
        }
    }
    if (cheapestCover != nullptr)
        return cheapestCover;
    return largest != nullptr ? largest : first;
}

CoinPackOffer* ShopCatalog::FindPackOffer(PackArray* packs, corvane::String* productId)
{
    if (packs == nullptr)
        return nullptr;
    for (int32_t i = 0; i < packs->get_Length(); ++i)
    {
        CoinPackDef* pack = (*packs)[static_cast<size_t>(i)];
        // Availability is not tested, unlike in GetPackOffers, so a pack no longer listed is still
        // found by its product id. The first match wins.
        if (pack != nullptr && corvane::String::op_Equality(pack->ProductId, productId))
            return pack->ToOffer();
    }
    return nullptr;
}

CORVANE_DEFINE_CLASS(FirstTimeWarpFreeHandler, GameAssembly, "", "FirstTimeWarpFreeHandler",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(ShopCatalog, GameAssembly, "", "ShopCatalog", corvane::kClassPublic,
                     CORVANE_FIELD(CoinPacks, corvane::kFieldPublic), CORVANE_FIELD(Boosts, corvane::kFieldPublic),
                     CORVANE_FIELD(CoinPacksAlt, corvane::kFieldPublic),
                     CORVANE_FIELD(CurrencyOffers, corvane::kFieldPublic),
                     CORVANE_FIELD(TimeWarps, corvane::kFieldPublic),
                     CORVANE_FIELD(UpgradeOffers, corvane::kFieldPublic),
                     CORVANE_FIELD(UpgradeOffersAlt, corvane::kFieldPublic),
                     CORVANE_FIELD(FirstTimeWarpFree, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(FirstTimeWarpFreeChanged, corvane::kFieldPublic),
                     CORVANE_METHOD(get_Instance), CORVANE_METHOD(FindBoost), CORVANE_METHOD(FindOfferedBoost),
                     CORVANE_METHOD(FindTimeWarp), CORVANE_METHOD(GetTimeWarps), CORVANE_METHOD(SetFirstTimeWarpFree),
                     CORVANE_METHOD(GetCurrencyOffers), CORVANE_METHOD(PickPackOffer), CORVANE_METHOD(FindPackOffer))
