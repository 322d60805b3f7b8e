// The shop's catalog: pack totals under the pack boost, sale prices, the sorted views and the pack
// chosen to cover a shortfall.

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/Shop/SaleState.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/Shop/ShopOffers.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Game/Model/Shop/ShopTestSupport.h"
#include "Tests/Support/ResourceLoadRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace shop_catalog_tests
{
using namespace kestrum::test::shop;

// These tests work on the catalog and the player's progress alone; none of them buys through the
// store.
class ShopCatalogTest : public ShopTest
{
};

TEST_F(ShopCatalogTest, APackTotalGrowsByTheBoostValueOnlyWhileTheBoostRunsAndIsEnabled)
{
    struct Case
    {
        int32_t kind;
        int32_t amount;
        bool boostActive;
        bool enabled;
        double value;
        int32_t total;
        double multiplier;
    };
    // Worked through: 1000 * 1.5 = 1500. With the boost stopped, switched off or worth 0.0 the
    // multiplier falls to 1.0, and a pack of kind 4 ignores the boost altogether.
    const Case cases[] = {
        {0, 1000, true, true, 0.5, 1500, 1.5},  {0, 1000, false, true, 0.5, 1000, 1.0},
        {0, 1000, true, false, 0.5, 1000, 1.0}, {0, 1000, true, true, 0.0, 1000, 1.0},
        {4, 1000, true, true, 0.5, 1000, 1.0},  {0, 5, true, true, 0.5, 8, 1.5},
        {0, 3, true, true, 0.5, 4, 1.5}, // 7.5 and 4.5 round to the even neighbour
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.amount << " of kind " << c.kind << " boost " << c.boostActive);
        // This is the row held by the catalog, not a copy, so the changes last into the next case.
        // Each case therefore sets both fields.
        BoostProductDef* boost = m_Catalog->FindBoost(1);
        boost->Enabled = c.enabled;
        boost->Value = c.value;
        SetBoostActive(1, c.boostActive);
        CoinPackOffer* offer = Pack("p", c.kind, c.amount, 0)->ToOffer();
        EXPECT_EQ(offer->BaseAmount, c.amount);
        EXPECT_EQ(offer->TotalAmount, c.total);
        // Compared exactly, which is sound here because 1.5 and 1.0 have exact binary values.
        EXPECT_EQ(offer->Multiplier, c.multiplier);
        // The flag follows the kind and the running boost only. In the case with the row switched
        // off it is true although the multiplier is 1.0, so it must not be read as proof of a
        // larger total.
        EXPECT_EQ(offer->BonusActive, c.kind == 0 && c.boostActive);
    }
}

TEST_F(ShopCatalogTest, AKindSixOfferOnSaleNeverDropsToNothingButAFreeOneStaysFree)
{
    struct Case
    {
        int32_t kind;
        int32_t price;
        CurrencyAmount* sale;
        bool discounted;
        int32_t expected;
    };
    // The sale's factor multiplies the price and the fraction is dropped: 10 * 0.75 = 7.5 gives 7,
    // where a pack total would round to 8. 1 * 0.5 would drop to 0 and is held at 1, but a price
    // of 0 stays 0. A sale whose first number is 1, or an offer of kind 2, leaves the price alone.
    const Case cases[] = {
        {6, 1, CurrencyAmount::New(0, 0.5), true, 1},    {6, 0, CurrencyAmount::New(0, 0.5), true, 0},
        {6, 10, CurrencyAmount::New(0, 0.75), true, 7},  {6, 10, CurrencyAmount::New(1, 0.5), false, 10},
        {2, 10, CurrencyAmount::New(0, 0.5), false, 10}, {6, 10, nullptr, false, 10},
        {6, 10, CurrencyAmount::New(0, 0.0), true, 10}, // a sale without a factor keeps the price
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " price " << c.price);
        // Set for every case, also with null, which removes the sale of the case before.
        m_Progress->get_SaleState()->SetActiveSale(c.sale);
        CurrencyOffer* offer = OfferRow(c.kind, 100, c.price)->ToOffer();
        EXPECT_EQ(offer->Discounted, c.discounted);
        EXPECT_EQ(offer->Price, c.expected);
        // The price before the sale must stay readable next to the reduced one.
        EXPECT_EQ(offer->BasePrice, c.price);
    }
}

TEST_F(ShopCatalogTest, PickPackOfferCoversTheShortfallMostCheaplyOrTakesTheLargest)
{
    // The sort orders run against the amounts, so a choice made by sort order instead of amount
    // would be caught.
    auto* packs = PackArray(
        {Pack("small", 0, 100, 3), Pack("mid", 0, 500, 2), Pack("big", 0, 2000, 1), Pack("starter", 0, 5000, 0, true)});
    m_Progress->get_KeyedValues()->Set(static_cast<KeyedValueKey>(0), 1); // bought before: no starter
    struct Case
    {
        double wanted;
        const char* product;
    };
    // An exact fit is enough: 100 takes small, while 101 needs mid with its 500. 1999 needs big.
    // Nothing covers 1e9, so the largest available pack is taken, and that is big because the
    // starter pack with 5000 is not available.
    for (const Case& c : {Case{1, "small"}, Case{100, "small"}, Case{101, "mid"}, Case{1999, "big"}, Case{1e9, "big"}})
    {
        SCOPED_TRACE(c.wanted);
        CoinPackOffer* offer = ShopCatalog::PickPackOffer(packs, c.wanted);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->Def->ProductId->ToUtf8(), c.product);
    }
    m_Progress->get_KeyedValues()->Set(static_cast<KeyedValueKey>(0), 0);
    // With the count back at 0 the starter pack is available again, and its 5000 is now the
    // largest amount.
    EXPECT_EQ(ShopCatalog::PickPackOffer(packs, 1e9)->Def->ProductId->ToUtf8(), "starter")
        << "the starter pack is offered until the first purchase";

    EXPECT_EQ(ShopCatalog::PickPackOffer(PackArray({}), 10), nullptr) << "no packs, no offer";
    // A null array is treated like an empty one.
    EXPECT_EQ(ShopCatalog::PickPackOffer(nullptr, 10), nullptr);
    m_Progress->get_KeyedValues()->Set(static_cast<KeyedValueKey>(0), 1);
    // Both packs are starters and the player has bought before, so neither is available. A caller
    // still gets an offer from a list that has packs; only an empty or null list gives null.
    auto* onlyStarters = PackArray({Pack("s1", 0, 10, 0, true), Pack("s2", 0, 20, 0, true)});
    EXPECT_EQ(ShopCatalog::PickPackOffer(onlyStarters, 10)->Def->ProductId->ToUtf8(), "s1")
        << "with none available the first pack is named";
}

TEST_F(ShopCatalogTest, PackOffersAreTheAvailableOnesBySortOrderAndFoundByProductId)
{
    // The kinds differ on purpose: the view filters by availability and not by currency, so packs
    // of kinds 0, 2 and 4 share one list. The starter pack has sort order 0 and comes first when
    // it is offered.
    auto* packs =
        PackArray({Pack("c", 0, 30, 3), Pack("a", 0, 10, 1), Pack("starter", 2, 5, 0, true), Pack("b", 4, 20, 2)});
    m_Progress->get_KeyedValues()->Set(static_cast<KeyedValueKey>(0), 1);
    EXPECT_EQ(ProductIds(ShopCatalog::GetPackOffers(packs)), (std::vector<std::string>{"a", "b", "c"}));
    m_Progress->get_KeyedValues()->Set(static_cast<KeyedValueKey>(0), 0);
    EXPECT_EQ(ProductIds(ShopCatalog::GetPackOffers(packs)), (std::vector<std::string>{"starter", "a", "b", "c"}));

    ASSERT_NE(ShopCatalog::FindPackOffer(packs, corvane::String::New("b")), nullptr);
    EXPECT_EQ(ShopCatalog::FindPackOffer(packs, corvane::String::New("b"))->TotalAmount, 20);
    // The comparison is case-sensitive, so "B" does not find the pack "b".
    EXPECT_EQ(ShopCatalog::FindPackOffer(packs, corvane::String::New("B")), nullptr) << "ordinal";
}

TEST_F(ShopCatalogTest, TimeWarpsSortAndOnlyTheFirstFollowsTheFreeFlag)
{
    // The null row must be skipped, not dereferenced, so four rows give a list of three.
    m_Catalog->TimeWarps = Rows<TimeWarpDef>({Warp(7, 30, 3), nullptr, Warp(8, 10, 1), Warp(9, 20, 2)});
    std::vector<bool> heard;
    ListenToFreeFlag(heard);
    m_Catalog->SetFirstTimeWarpFree(true);
    // One change of the flag must be heard exactly once, with its new value.
    EXPECT_EQ(heard, std::vector<bool>{true});

    ShopCatalog::TimeWarpList* sorted = m_Catalog->GetTimeWarps();
    ASSERT_EQ(sorted->get_Count(), 3);
    EXPECT_EQ(sorted->get_Item(0)->Id, 8);
    EXPECT_EQ(sorted->get_Item(1)->Id, 9);
    EXPECT_EQ(sorted->get_Item(2)->Id, 7);
    // Being free goes with the first place in the sorted list. Id 8 gets it although it is the
    // third row of the catalog.
    EXPECT_TRUE(sorted->get_Item(0)->get_IsFree());
    EXPECT_FALSE(sorted->get_Item(1)->get_IsFree());
    EXPECT_EQ((*m_Catalog->TimeWarps)[0]->Id, 7) << "the catalog's own order is kept";

    m_Catalog->SetFirstTimeWarpFree(false);
    // The list is fetched again after the flag changes, and its first entry is no longer free.
    EXPECT_FALSE(m_Catalog->GetTimeWarps()->get_Item(0)->get_IsFree());
    EXPECT_EQ(m_Catalog->FindTimeWarp(9)->Days, 2);
    EXPECT_EQ(m_Catalog->FindTimeWarp(5), nullptr);

    m_Catalog->TimeWarps = Rows<TimeWarpDef>({});
    // An empty catalog gives an empty list, not null, so callers can go through it without a
    // check.
    EXPECT_EQ(m_Catalog->GetTimeWarps()->get_Count(), 0);
}

TEST_F(ShopCatalogTest, BoostZeroIsNeverFoundAndTheFirstRowOfAnIdWins)
{
    // The right side is evaluated before the assignment, so the old array can still be read for
    // its first row, "boost.1". That row stands before another one with the same id 1, and the row
    // with id 0 is really present.
    m_Catalog->Boosts = Rows({Boost("zero", 0), (*m_Catalog->Boosts)[0], Boost("second-one", 1)});
    EXPECT_EQ(m_Catalog->FindBoost(0), nullptr);
    ASSERT_NE(m_Catalog->FindBoost(1), nullptr);
    EXPECT_EQ(m_Catalog->FindBoost(1)->ProductId->ToUtf8(), "boost.1");
    EXPECT_EQ(m_Catalog->FindBoost(42), nullptr);
}

TEST_F(ShopCatalogTest, CurrencyOffersAndUpgradesComeSorted)
{
    // The rows are given out of order; sorted, the amounts run 100, 200, 300 and the prices 1, 2,
    // 3.
    m_Catalog->CurrencyOffers = Rows({OfferRow(1, 300, 3), OfferRow(2, 100, 1), OfferRow(3, 200, 2)});
    ShopCatalog::PricedOfferList* offers = m_Catalog->GetCurrencyOffers();
    ASSERT_EQ(offers->get_Count(), 3);
    EXPECT_EQ(offers->get_Item(0)->Def->Amount, 100);
    EXPECT_EQ(offers->get_Item(2)->Def->Amount, 300);

    // The second number is the sort order, and -1 comes before 5, so id 2 leads. Neither row
    // appears in the B view.
    m_Catalog->UpgradeOffers = Rows({Upgrade(1, 5, {1}), Upgrade(2, -1, {1})});
    ShopCatalog::UpgradeList* upgrades = m_Catalog->GetUpgradeOffersA();
    EXPECT_EQ(upgrades->get_Item(0)->Id, 2);
    EXPECT_EQ(m_Catalog->GetUpgradeOffersB()->get_Count(), 0);
}

TEST_F(ShopCatalogTest, TheInstanceIsACopyOfTheConfigurationsLookupTableKeptUntilDestroyed)
{
    kestrum::test::ResourceLoadRecorder::Install();
    auto* packaged = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
    packaged->shopCatalog = m_Catalog;
    // The recorder hands out this object when the configuration is loaded. Both cached instances
    // are cleared next, or get_Instance would return what an earlier test left behind.
    kestrum::test::ResourceLoadRecorder::stored = packaged;
    GameConfig::instance = nullptr;
    ShopCatalog::instance = nullptr;

    ShopCatalog* running = ShopCatalog::get_Instance();
    ASSERT_NE(running, nullptr);
    // The catalog is not loaded by itself: it is the lookup table of the running configuration, so
    // both must be the same object.
    EXPECT_EQ(running, GameConfig::get_Instance()->get_LookupTable());
    EXPECT_NE(running, m_Catalog) << "the configuration works on a copy of its packaged catalog";
    ASSERT_NE(running->FindBoost(1), nullptr);
    EXPECT_EQ(running->FindBoost(1)->Value, 0.5);
    EXPECT_EQ(ShopCatalog::get_Instance(), running) << "cached";

    // ShopCatalog::instance is deliberately not cleared here, because get_Instance has to notice
    // by itself that the cached catalog was destroyed. The configuration is cleared, so that it
    // builds a new table instead of giving out the destroyed one.
    KestrumEngine::Object::DestroyImmediate(running);
    GameConfig::instance = nullptr;
    ShopCatalog* again = ShopCatalog::get_Instance();
    EXPECT_NE(again, nullptr);
    // Only the address of the destroyed catalog is compared; it must not be dereferenced any more.
    EXPECT_NE(again, running) << "a destroyed catalog is looked up again";
    // The stored object is static and would otherwise be handed to later tests that load the
    // configuration.
    kestrum::test::ResourceLoadRecorder::stored = nullptr;
}
}
