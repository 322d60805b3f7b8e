// The shop's purchases against the fake store: real-money packs and boosts through the purchase
// flow, the shop-currency offers and time warps through the wallet, and the shortfall's pack.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Scenes/Progress/ClaimCounters.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Game/Model/Shop/ShopOffers.h"
#include "Game/Model/Shop/ShopPriceTexts.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/AttributionTrackerStandIns.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"
#include "Tests/Game/Model/Shop/ShopTestSupport.h"
#include "Tests/Support/FakeStore.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ShopPurchaseProbes
{
// Notes what the shop's callbacks and events hear.
class ShopPurchaseAnswers : public corvane::Object
{
    // Probe binds these handlers without a target object, so they are static and write to static
    // lists. The lists outlive a test and have to be emptied between tests and between the cases
    // of a loop.
    CORVANE_CLASS(ShopPurchaseAnswers, corvane::Object)
    static void OnFlow(bool success, corvane::String* message)
    {
        // A null message is noted as "(null)", which keeps it apart from the empty message that
        // comes with a refusal at once.
        s_Flow.emplace_back(success, message != nullptr ? message->ToUtf8() : "(null)");
    }
    static void OnWallet(bool done) { s_Wallet.push_back(done); }
    // Only the id's text is copied, so the list keeps nothing of the record itself once the event
    // is over.
    static void OnRecord(PurchaseRecord* record) { s_Records.push_back(record->productId->ToUtf8()); }
    static void OnWarp(TimeWarpDef* warp) { s_Warps.push_back(warp->Id); }
    static void Clear()
    {
        s_Flow.clear();
        s_Wallet.clear();
        s_Records.clear();
        s_Warps.clear();
    }

    static inline std::vector<std::pair<bool, std::string>> s_Flow;
    static inline std::vector<bool> s_Wallet;
    static inline std::vector<std::string> s_Records;
    static inline std::vector<int32_t> s_Warps;
};
}

// Probe finds a handler by its name and argument count, so a new handler has to be listed here as
// well as declared in the class.
CORVANE_DEFINE_CLASS(ShopPurchaseProbes::ShopPurchaseAnswers, GameAssembly, "Tests", "ShopPurchaseAnswers",
                     corvane::kClassPublic, CORVANE_METHOD(OnFlow), CORVANE_METHOD(OnWallet), CORVANE_METHOD(OnRecord),
                     CORVANE_METHOD(OnWarp))

namespace shop_purchase_tests
{
using namespace kestrum::test::shop;
using kestrum::test::FakeStore;
using Answers = ShopPurchaseProbes::ShopPurchaseAnswers;
using Outcome = FakeStore::Outcome;
using Flow = std::pair<bool, std::string>;

// The keyed value that marks a buyer: a credited pack sets it to 1, a declined or cancelled one
// leaves it at 0.
constexpr auto kBuyerKey = static_cast<KeyedValueKey>(0);

// Wraps one of the static handlers in a delegate with a null target. The name and argument count
// must belong to a handler that fits Delegate's signature: the cast checks nothing, and the
// lookup's result is dereferenced as it comes.
template<class Delegate>
Delegate* Probe(const char* method, int arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), nullptr, *corvane::ClassOf<Answers>().FindMethod(method, arguments)));
}

class ShopPurchaseTest : public ShopStoreTest
{
protected:
    // The base comes first because it builds the progress and starts the store. The two events are
    // assigned rather than combined, so the probe is their single listener; ShopTest::TearDown
    // sets both back to null.
    void SetUp() override
    {
        ShopStoreTest::SetUp();
        Answers::Clear();
        PurchaseFlow::Succeeded = Probe<PurchaseRecordHandler>("OnRecord", 1);
        TimeWarpDef::Purchased = Probe<TimeWarpPurchased>("OnWarp", 1);
    }
    void TearDown() override
    {
        Answers::Clear();
        ShopStoreTest::TearDown();
    }
};

TEST_F(ShopPurchaseTest, TheManagerIsReadyWithTheStoresProducts)
{
    // An assertion that stops the test, since the prices below mean nothing before the manager has
    // started. The pump in ShopStoreTest::SetUp has already delivered the store's products.
    ASSERT_TRUE(PurchaseManager::IsInitialised());
    EXPECT_TRUE(PurchaseManager::IsProductAvailable(ShopText("gems.small")));
    EXPECT_FALSE(PurchaseManager::IsProductAvailable(ShopText("gems.unknown")));
    EXPECT_EQ(ShopPriceTexts::StorePrice(ShopText("gems.small"))->ToUtf8().empty(), false);
    // A product the store does not offer still gets a text: the localized fallback instead of a
    // price.
    EXPECT_EQ(ShopPriceTexts::StorePrice(ShopText("gems.unknown"))->ToUtf8(),
              Localization::Get(ShopText(ShopPriceTexts::kFallbackKey))->ToUtf8());
}

TEST_F(ShopPurchaseTest, ABoughtPackIsCreditedOnceMarksTheBuyerAndCountsKindsZeroAndFour)
{
    struct Case
    {
        const char* product;
        int32_t kind;
        double purchasedKind0;
        double purchasedKind4;
    };
    // The same 150 is bought in three kinds. Kind 0 raises only PurchasedKind0, kind 4 only
    // PurchasedKind4, and kind 2 is credited to its account without touching either statistic.
    const Case cases[] = {{"gems.small", 0, 150, 0}, {"gems.mist", 4, 0, 150}, {"gems.spark", 2, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.product);
        PlayerStatistics* statistics = m_Progress->get_TimedState();
        // All cases share one progress, so the statistics and the buyer mark are set back each
        // time. Otherwise the mark left by the first case would satisfy the check in the next two.
        statistics->PurchasedKind0 = 0;
        statistics->PurchasedKind4 = 0;
        m_Progress->get_KeyedValues()->Set(kBuyerKey, 0);
        Answers::Clear();
        const double before = Balance(c.kind);
        CoinPackOffer* offer = Pack(c.product, c.kind, 150, 0)->ToOffer();

        offer->Buy(ShopText("shop"), Probe<PurchaseFlowDone>("OnFlow", 2));
        // Between Buy and Pump the purchase is under way: the flow is taken, but no callback,
        // credit or record has been made yet.
        EXPECT_TRUE(PurchaseFlow::IsPending());
        EXPECT_TRUE(Answers::s_Flow.empty()) << "the store answers on a later frame";
        m_Store->Pump();

        EXPECT_EQ(Answers::s_Flow, (std::vector<Flow>{{true, c.product}}));
        EXPECT_EQ(Balance(c.kind), before + 150);
        EXPECT_EQ(m_Progress->get_KeyedValues()->GetOrDefault(kBuyerKey), 1);
        EXPECT_EQ(Answers::s_Records, std::vector<std::string>{c.product});
        EXPECT_EQ(statistics->PurchasedKind0, c.purchasedKind0);
        EXPECT_EQ(statistics->PurchasedKind4, c.purchasedKind4);
        EXPECT_FALSE(PurchaseFlow::IsPending());
        // One more frame of the store, in which a repeated delivery would show as before + 300.
        m_Store->Pump();
        EXPECT_EQ(Balance(c.kind), before + 150) << "once";
    }
}

TEST_F(ShopPurchaseTest, TheAnalyticsHearOfABoughtPackWithItsPriceAndOfADeclinedOneWithItsReason)
{
    auto& analytics = services::ProductAnalyticsStandIn::Get();
    auto& tracker = services::MeasurementTrackerStandIn::Get();
    analytics.Reset();
    tracker.Reset();
    analytics.Initialise("key-1");
    BackendSessionState::AdvertisingTrackingEnabled = true;

    Pack("gems.small", 0, 150, 0)->ToOffer()->Buy(ShopText("shop"), Probe<PurchaseFlowDone>("OnFlow", 2));
    m_Store->Pump();
    // The store sells when it has no script, so the first purchase needed none. This outcome is
    // meant for the second one, and is set only after the first has been answered.
    m_Store->Script({Outcome::Decline});
    Pack("gems.mist", 4, 150, 0)->ToOffer()->Buy(ShopText("shop"), Probe<PurchaseFlowDone>("OnFlow", 2));
    m_Store->Pump();

    // The tracker hears of revenue only, while the analytics below hear of both purchases. The
    // assertion also guards the access to the first event.
    ASSERT_EQ(tracker.Events().size(), 1u) << "only the bought pack";
    EXPECT_EQ(tracker.Events()[0].currency, "EUR");
    EXPECT_DOUBLE_EQ(tracker.Events()[0].revenue, 2.99);
    EXPECT_EQ(tracker.Events()[0].items[0].name, "gems.small");
    std::vector<std::string> events;
    // Name and properties are joined into one text, so a single comparison covers both.
    for (const auto& [name, properties] : analytics.Events())
        events.push_back(name + " " + properties);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], R"(purchase {"product_id":"gems.small","status":"success"})");
    // The reachability is this host's.
    EXPECT_EQ(events[1].rfind(R"(purchase {"product_id":"gems.mist","status":"failure","reason":"PaymentDeclined",)"
                              R"("reachability":")",
                              0),
              0u)
        << events[1];

    BackendSessionState::AdvertisingTrackingEnabled = false;
    analytics.Reset();
    tracker.Reset();
    services::RichEventTrackerStandIn::Get().Reset();
}

TEST_F(ShopPurchaseTest, AFailedOrCancelledPurchaseCreditsNothingAndTheFlowIsFreeAgain)
{
    for (Outcome outcome : {Outcome::Decline, Outcome::Cancel})
    {
        SCOPED_TRACE(static_cast<int>(outcome));
        Answers::Clear();
        // The script is renewed in each pass, one outcome for the one purchase that follows.
        m_Store->Script({outcome});
        Pack("gems.small", 0, 150, 0)->ToOffer()->Buy(ShopText("shop"), Probe<PurchaseFlowDone>("OnFlow", 2));
        m_Store->Pump();
        // A refusal by the store carries the product id. A refusal before the store is asked
        // carries an empty message, as the next test shows.
        EXPECT_EQ(Answers::s_Flow, (std::vector<Flow>{{false, "gems.small"}})) << "the refused product is named";
        EXPECT_EQ(Balance(0), 0);
        EXPECT_EQ(m_Progress->get_KeyedValues()->GetOrDefault(kBuyerKey), 0);
        EXPECT_TRUE(Answers::s_Records.empty());
        // The second pass depends on this too: with the flow still taken, its purchase would be
        // refused at once with an empty message.
        EXPECT_FALSE(PurchaseFlow::IsPending());
    }
}

TEST_F(ShopPurchaseTest, AnUnknownProductOrASecondBuyWhileOneRunsIsRefusedAtOnce)
{
    // No pump follows, because the product is refused inside Buy and the store is never waited
    // for.
    Pack("gems.unknown", 0, 150, 0)->ToOffer()->Buy(ShopText("shop"), Probe<PurchaseFlowDone>("OnFlow", 2));
    EXPECT_EQ(Answers::s_Flow, (std::vector<Flow>{{false, ""}}));
    EXPECT_EQ(ErrorsContaining(PurchaseFlow::kUnavailableError), 1);

    Answers::Clear();
    Pack("gems.small", 0, 150, 0)->ToOffer()->Buy(ShopText("shop"), Probe<PurchaseFlowDone>("OnFlow", 2));
    // The store has not been pumped since the first Buy, so that purchase is still running when
    // this one arrives.
    Pack("gems.mist", 4, 20, 0)->ToOffer()->Buy(ShopText("shop"), Probe<PurchaseFlowDone>("OnFlow", 2));
    EXPECT_EQ(Answers::s_Flow, (std::vector<Flow>{{false, ""}})) << "the second hears at once";
    EXPECT_EQ(ErrorsContaining(PurchaseFlow::kPendingError), 1);
    m_Store->Pump();
    // The refusal came first and the success a frame later. The refused purchase did not disturb
    // the running one, nor was it kept for later: account 4 stays at 0.
    EXPECT_EQ(Answers::s_Flow, (std::vector<Flow>{{false, ""}, {true, "gems.small"}}));
    EXPECT_EQ(Balance(0), 150);
    EXPECT_EQ(Balance(4), 0);
}

TEST_F(ShopPurchaseTest, APackIsCreditedWhenNobodyListensAnyMore)
{
    // The shop screen closed while the store was busy: its callback is gone, the credit is not.
    Pack("gems.small", 0, 150, 0)->ToOffer()->Buy(ShopText("shop"), nullptr);
    // No local variable holds the offer or its pack, so after this collection the credit rests on
    // what the running purchase itself keeps reachable.
    CollectEverything();
    m_Store->Pump();
    EXPECT_EQ(Balance(0), 150);
}

TEST_F(ShopPurchaseTest, APackWithoutAPositiveTotalGrantsNothingAndNamesTheProduct)
{
    // An amount of 0 leaves nothing to credit. The pump lets the store answer before the balance
    // is checked, so a late credit would be seen as well.
    Pack("gems.small", 0, 0, 0)->ToOffer()->Buy(ShopText("shop"), Probe<PurchaseFlowDone>("OnFlow", 2));
    m_Store->Pump();
    EXPECT_EQ(Balance(0), 0);
    EXPECT_EQ(ErrorsContaining("gems.small has no positive total"), 1);
}

TEST_F(ShopPurchaseTest, CurrencyOffersPayInTheShopCurrencyAndAFreeOneNeverTouchesTheWallet)
{
    struct Case
    {
        int32_t price;
        double funds;
        bool bought;
        double fundsAfter;
        double credited;
    };
    // A free offer succeeds with an empty wallet. At a price of 30, funds of 50 leave 20, while
    // funds of 10 are refused and stay at 10. The fixture's catalog has no packs, so nothing can
    // make up the missing 20.
    const Case cases[] = {{0, 0, true, 0, 5}, {30, 50, true, 20, 5}, {30, 10, false, 10, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.price);
        Answers::Clear();
        // Both accounts are emptied because balances carry over: the second case leaves 20 in
        // account 0 and 5 in account 1, which would falsify the third.
        m_Progress->get_Wallet()->SpendNow(CurrencyAmount::New(0, Balance(0)), ShopText("t"), ShopText("t"));
        m_Progress->get_Wallet()->SpendNow(CurrencyAmount::New(1, Balance(1)), ShopText("t"), ShopText("t"));
        Fund(0, c.funds);
        OfferRow(1, 5, c.price)->ToOffer()->Buy(Probe<WalletDone>("OnWallet", 1));
        // Paying from the wallet involves no store, so the answer is there as soon as Buy returns.
        EXPECT_EQ(Answers::s_Wallet, std::vector<bool>{c.bought});
        EXPECT_EQ(Balance(0), c.fundsAfter);
        EXPECT_EQ(Balance(1), c.credited);
    }
}

TEST_F(ShopPurchaseTest, AShortfallIsCoveredByTheCheapestPackThatCoversIt)
{
    // Both packs would cover a shortfall of 20. The large one stands first in the array, so
    // choosing by position would bring 500 and leave 480 instead of 80.
    m_Catalog->CoinPacks = PackArray({Pack("gems.spark", 0, 500, 1), Pack("gems.small", 0, 100, 0)});
    Fund(0, 10);
    OfferRow(1, 5, 30)->ToOffer()->Buy(Probe<WalletDone>("OnWallet", 1));
    // The price can be paid only after the pack is credited, so the offer's callback is held back
    // until then.
    EXPECT_TRUE(Answers::s_Wallet.empty()) << "the pack waits for the store";
    m_Store->Pump();
    EXPECT_EQ(Answers::s_Wallet, std::vector<bool>{true});
    EXPECT_EQ(Balance(0), 10 + 100 - 30) << "the small pack covers the 20 missing";
    EXPECT_EQ(Balance(1), 5);

    Answers::Clear();
    m_Store->Script({Outcome::Cancel});
    // The balance is 80 by now, so 20 are missing again and a pack is asked for. Its cancellation
    // ends the offer too, with the 80 untouched.
    OfferRow(1, 5, 100)->ToOffer()->Buy(Probe<WalletDone>("OnWallet", 1));
    m_Store->Pump();
    EXPECT_EQ(Answers::s_Wallet, std::vector<bool>{false});
    EXPECT_EQ(Balance(0), 80) << "nothing spent";
}

TEST_F(ShopPurchaseTest, AShortfallNoPackCoversEndsWithFalseAndSellsNothing)
{
    m_Catalog->CoinPacks = PackArray({Pack("gems.spark", 0, 500, 1), Pack("gems.small", 0, 100, 0)});
    Fund(0, 10);
    OfferRow(1, 5, 511)->ToOffer()->Buy(Probe<WalletDone>("OnWallet", 1));
    EXPECT_EQ(Answers::s_Wallet, std::vector<bool>{false}) << "501 missing, the largest pack brings 500";
    // The refusal is already known; the extra frame is for a pack order sent by mistake, which
    // would show up in the payloads and the balance.
    m_Store->Pump();
    EXPECT_TRUE(m_Store->Payloads().empty()) << "no pack is sold that would leave the price unpaid";
    EXPECT_EQ(Balance(0), 10);
    EXPECT_EQ(Balance(1), 0);

    Answers::Clear();
    // Now exactly 500 are missing. The pack of 100 is too small, the one of 500 just reaches, and
    // 10 + 500 - 510 leaves 0: a pack that equals the shortfall counts as covering it.
    OfferRow(1, 5, 510)->ToOffer()->Buy(Probe<WalletDone>("OnWallet", 1));
    m_Store->Pump();
    EXPECT_EQ(Answers::s_Wallet, std::vector<bool>{true}) << "exactly covered";
    EXPECT_EQ(Balance(0), 0);
}

TEST_F(ShopPurchaseTest, WithoutPacksTheShortfallEndsWithFalse)
{
    Fund(0, 10);
    // 20 are missing and the catalog's pack list is empty, as the fixture made it. The answer is
    // false without a pump, and the wallet logs its message once.
    OfferRow(1, 5, 30)->ToOffer()->Buy(Probe<WalletDone>("OnWallet", 1));
    EXPECT_EQ(Answers::s_Wallet, std::vector<bool>{false});
    EXPECT_EQ(Balance(0), 10);
    EXPECT_EQ(ErrorsContaining(Wallet::kNoPurchaseScreenMessage), 1);
}

TEST_F(ShopPurchaseTest, ATimeWarpSellsFiveTimesAndTheFreeFirstOneStillCounts)
{
    TimeWarpDef* warp = Warp(7, 0, 2, 40);
    m_Catalog->TimeWarps = Rows({warp});
    // The flag is set before the list is asked for, and the free mark is read from the first entry
    // of that list.
    m_Catalog->SetFirstTimeWarpFree(true);
    ASSERT_TRUE(m_Catalog->GetTimeWarps()->get_Item(0)->get_IsFree());
    EXPECT_EQ(warp->GetPriceText()->ToUtf8(), "0");
    Fund(0, 100);

    // The second argument is credited to account 5 as it stands: the warp's 2 days do not multiply
    // the 1000.
    warp->Buy(Probe<WalletDone>("OnWallet", 1), 1000);
    EXPECT_EQ(Balance(0), 100) << "free";
    EXPECT_EQ(Balance(5), 1000);
    // A free purchase counts twice over: under the warp's own id, 7, and in the counter kept for
    // bought warps.
    EXPECT_EQ(m_Progress->get_ClaimCounters()->Get(7)->count, 1);
    EXPECT_EQ(m_Progress->get_KeyedCounts()->GetOrDefault(TimeWarpDef::kBoughtCounter), 1);
    EXPECT_EQ(Answers::s_Warps, std::vector<int32_t>{7});

    m_Catalog->SetFirstTimeWarpFree(false);
    // The list is asked for again, with its result unused, before the price is read. From here on
    // the same row costs 40.
    m_Catalog->GetTimeWarps();
    EXPECT_EQ(warp->GetPriceText()->ToUtf8(), "40");
    // Starts at 2 because the free purchase was the first of the five. Each pass adds 40 and
    // spends 40, so account 0 ends at 100 again while account 5 grows to 5 x 1000.
    for (int i = 2; i <= 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(warp->IsAvailable());
        Fund(0, 40);
        warp->Buy(Probe<WalletDone>("OnWallet", 1), 1000);
    }
    EXPECT_EQ(Balance(0), 100);
    EXPECT_EQ(Balance(5), 5000);
    EXPECT_FALSE(warp->IsAvailable());
    EXPECT_EQ(Answers::s_Wallet, std::vector<bool>(5, true));

    // With the money at hand, the refusal can only come from the limit of five.
    Fund(0, 40);
    warp->Buy(Probe<WalletDone>("OnWallet", 1), 1000);
    EXPECT_EQ(Answers::s_Wallet.back(), false) << "a sixth is refused at once";
    EXPECT_EQ(Balance(0), 140) << "and costs nothing";
    EXPECT_EQ(Balance(5), 5000);

    Answers::Clear();
    // A new id has none of its five purchases used, and the 140 in the wallet would pay the price
    // of 10. That leaves the amount of 0 as the reason for the refusal.
    Warp(8, 0, 0, 10)->Buy(Probe<WalletDone>("OnWallet", 1), 0);
    EXPECT_EQ(Answers::s_Wallet, std::vector<bool>{false}) << "no coins to credit";
}

TEST(ShopPriceTextsTest, TheDailyPriceIsAThirtiethToTheCentHalfToEvenWithTheCurrencysSymbol)
{
    struct Case
    {
        const char* price;
        const char* code;
        const char* text;
    };
    // 2.99 / 30 is 0.0997 and becomes 0.10. The two exact halves tell the rounding apart: 0.15 /
    // 30 = 0.005 goes down to 0.00, while 0.45 / 30 = 0.015 goes up to 0.02. An unknown currency
    // code, or none, gives an empty text rather than a bare number.
    const Case cases[] = {
        {"2.99", "EUR", "\u20ac0.10"}, {"29.99", "USD", "$1.00"},     {"29.99", "CAD", "$1.00"},
        {"4.50", "SEK", "0.15 kr"},    {"0.15", "GBP", "\u00a30.00"}, // 0.5 cent rounds to even 0
        {"0.45", "AUD", "$0.02"},      {"2.99", "XYZ", ""},           {"2.99", nullptr, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.price);
        // Parsed as a decimal, the price is exact. A binary double cannot hold 0.45, so the half
        // cents would not be true halves.
        const System::Decimal price = System::Decimal::Parse(ShopText(c.price));
        EXPECT_EQ(ShopPriceTexts::DailyPrice(price, c.code != nullptr ? ShopText(c.code) : nullptr)->ToUtf8(), c.text);
    }
}
}

namespace shop_upgrade_tests
{
using namespace kestrum::test::shop;
using shop_purchase_tests::Probe;
using Answers = ShopPurchaseProbes::ShopPurchaseAnswers;

// The player's items 0 and 1, both at most level 3.
class ShopUpgradeTest : public ShopStoreTest
{
protected:
    // The position in the array is the item's id, so the player owns items 0 and 1 and no others.
    // The definitions are set after the base set-up, which creates the progress they belong to.
    void SetUp() override
    {
        ShopStoreTest::SetUp();
        Answers::Clear();
        auto* definitions = corvane::Array<ItemDefinition*>::New(2);
        for (size_t i = 0; i < 2; ++i)
        {
            (*definitions)[i] = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
            (*definitions)[i]->maxLevel = 3;
        }
        m_Progress->get_OwnedItems()->SetDefinitions(definitions);
    }
    void TearDown() override
    {
        Answers::Clear();
        ShopStoreTest::TearDown();
    }
    UpgradeItem* Item(int32_t id) { return m_Progress->get_OwnedItems()->GetItem(id); }
};

TEST_F(ShopUpgradeTest, AnUpgradeCostsItsLevelsPriceAndNothingAtItsMaximum)
{
    // The item's level picks the price: level 0 pays 10, level 1 pays 20, level 2 pays 30. Level 3
    // is the maximum, where the price is 0 and the offer is unavailable.
    UpgradeOfferDef* offer = Upgrade(0, 0, {10, 20, 30});
    struct Case
    {
        int32_t level;
        int32_t price;
        bool available;
    };
    for (const Case& c : {Case{0, 10, true}, Case{1, 20, true}, Case{2, 30, true}, Case{3, 0, false}})
    {
        SCOPED_TRACE(c.level);
        // The level is written directly, so each price is checked without buying the levels before
        // it.
        Item(0)->level = c.level;
        EXPECT_EQ(offer->GetPrice(), c.price);
        EXPECT_EQ(offer->IsAvailable(), c.available);
    }
    EXPECT_EQ(Upgrade(7, 0, {15})->GetPrice(), 15) << "no item of the player yet: the first price";
    // Level 2 is still below the maximum of 3, but the list has a single price, so that last price
    // of 5 applies again.
    Item(1)->level = 2;
    EXPECT_EQ(Upgrade(1, 0, {5})->GetPrice(), 5) << "a level beyond the prices takes the last";
}

TEST_F(ShopUpgradeTest, AnUpgradeIsTitledByItsItemDefinitionAndAnUnknownIdHasNoTexts)
{
    // These texts go into the game data's item table, which is separate from the definitions the
    // fixture gave to the player's items.
    InstallItemTexts({{"blade", "cuts deeper"}, {"armor", "holds longer"}});

    UpgradeOfferDef* offer = Upgrade(1, 0, {10});
    ASSERT_NE(offer->GetTitle(), nullptr);
    EXPECT_EQ(offer->GetTitle()->ToUtf8(), "armor") << "the item of the offer's id, not the first";
    EXPECT_EQ(offer->GetDescription()->ToUtf8(), "holds longer");
    // Earlier entries are counted first and the check asks for more than that, so it does not
    // depend on how many warnings each lookup writes.
    const int warningsBefore = EntriesContaining("No item definition");
    EXPECT_EQ(Upgrade(5, 0, {10})->GetTitle(), nullptr);
    EXPECT_EQ(Upgrade(5, 0, {10})->GetDescription(), nullptr);
    EXPECT_GT(EntriesContaining("No item definition"), warningsBefore);
}

TEST_F(ShopUpgradeTest, AnUpgradeWithoutPricesIsUnavailableAndNeverBought)
{
    UpgradeOfferDef* offer = Upgrade(0, 0, {});
    // The wallet is filled so that a lack of money cannot be the reason for the refusal.
    Fund(0, 100);
    EXPECT_FALSE(offer->IsAvailable());
    EXPECT_EQ(offer->GetPrice(), 0);
    EXPECT_GE(ErrorsContaining(UpgradeOfferDef::kNoPricesAfter), 1);
    offer->Buy(Probe<WalletDone>("OnWallet", 1));
    EXPECT_EQ(Answers::s_Wallet, std::vector<bool>{false});
    EXPECT_EQ(Item(0)->get_Level(), 0);
    EXPECT_EQ(Balance(0), 100);
    // A missing price list is treated like the empty one above; neither may be indexed.
    offer->Prices = nullptr;
    EXPECT_FALSE(offer->IsAvailable());
}

TEST_F(ShopUpgradeTest, BuyingPaysTheLevelsPriceAndRaisesTheItemUntilItsMaximum)
{
    UpgradeOfferDef* offer = Upgrade(0, 0, {10, 20, 30});
    Fund(0, 100);
    for (int i = 0; i < 4; ++i)
        offer->Buy(Probe<WalletDone>("OnWallet", 1));
    // Three purchases cost 10 + 20 + 30 = 60 and leave 40. That would pay the last price of 30
    // once more, so the fourth is refused because of the maximum level and not the funds.
    EXPECT_EQ(Answers::s_Wallet, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(Item(0)->get_Level(), 3);
    EXPECT_EQ(Balance(0), 40);
}
}
