/*
 * Checks how a Currency keeps its amount, tiers and unit and what it announces, then the lookups
 * and texts of the coin types it counts in. Its events are class-level delegates, so the fixture
 * binds static recording handlers to them before each test and takes them off afterwards. Tier,
 * highest tier and unit are separate state that moves at different moments: UpdateTier raises the
 * tier, and the unit follows on NotifyRefresh. That is why tests call these steps one by one and
 * look at the state in between.
 */
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace CurrencyEventsProbe
{
// Static handlers writing to static lists, because the delegates are made without a target object.
// The lists outlive a test, so SetUp has to empty them.
class CurrencyListener : public corvane::Object
{
    CORVANE_CLASS(CurrencyListener, corvane::Object)
    static void OnAdded(double amount) { s_Added.push_back(amount); }
    static void OnSpent(double amount) { s_Spent.push_back(amount); }
    static void OnTierRaised(TierChange change) { s_Raised.push_back({change.oldTier, change.newTier}); }
    static inline std::vector<double> s_Added;
    static inline std::vector<double> s_Spent;
    static inline std::vector<std::pair<int32_t, int32_t>> s_Raised;
};
}

#include "Game/Base/GameAssembly.h"
// HandlerOf looks the handlers up by name at run time. A handler added to the class must be listed
// here too, under the same name that SetUp passes.
CORVANE_DEFINE_CLASS(CurrencyEventsProbe::CurrencyListener, GameAssembly, "Tests", "CurrencyListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnAdded), CORVANE_METHOD(OnSpent),
                     CORVANE_METHOD(OnTierRaised))

namespace
{
using CurrencyEventsProbe::CurrencyListener;

// Makes a delegate of type Handler from a CurrencyListener method. The null is the target, as the
// methods are static, and the 1 is the parameter count the lookup asks for.
template<class Handler>
Handler* HandlerOf(const char* method)
{
    return static_cast<Handler*>(System::MulticastDelegate::New(
        corvane::ClassOf<Handler>(), nullptr, *corvane::ClassOf<CurrencyListener>().FindMethod(method, 1)));
}

class CurrencyTest : public kestrum::test::GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        CurrencyListener::s_Added.clear();
        CurrencyListener::s_Spent.clear();
        CurrencyListener::s_Raised.clear();
        Currency::AmountAdded = HandlerOf<CurrencyAmountHandler>("OnAdded");
        Currency::AmountSpent = HandlerOf<CurrencyAmountHandler>("OnSpent");
        Currency::TierRaised = HandlerOf<TierChangeHandler>("OnTierRaised");
        // Listeners earlier tests left until the collector finalizes them are not this test's.
        Currency::Refreshed = nullptr;
        m_Coins = Currency::New();
    }
    void TearDown() override
    {
        // The events belong to the class and not to m_Coins, so handlers left here would go on
        // recording the currencies of later tests.
        Currency::AmountAdded = nullptr;
        Currency::AmountSpent = nullptr;
        Currency::TierRaised = nullptr;
        Currency::Refreshed = nullptr;
        GameDataTest::TearDown();
    }

    // The numbers are exponents of ten: the types are worth 1, 1,000 and 1,000,000 base coins, and
    // a type's index is also its tier.
    kestrum::test::InstalledCoinTypes m_Types{0, 3, 6};
    Currency* m_Coins = nullptr;
};

TEST_F(CurrencyTest, AddingZeroIsAnnouncedAndANegativeOrNaNAmountIsIgnored)
{
    m_Coins->Add(0.0);
    m_Coins->Add(-5.0);
    m_Coins->Add(std::nan(""));
    // A single entry covers all three calls: zero passes and is announced, while -5 and NaN
    // neither change the amount nor reach the listener.
    EXPECT_EQ(CurrencyListener::s_Added, std::vector<double>{0.0});
    EXPECT_EQ(m_Coins->get_Amount(), 0.0);
}

TEST_F(CurrencyTest, SpendingTheWholeAmountSucceedsAndMoreFails)
{
    m_Coins->Add(40.0);
    // A refused payment leaves the 40 coins untouched and is not announced, which is why only the
    // later 40.0 is in the list of spent amounts.
    EXPECT_FALSE(m_Coins->TrySpend(40.5));
    EXPECT_TRUE(m_Coins->CanAfford(40.0));
    EXPECT_TRUE(m_Coins->TrySpend(40.0));
    EXPECT_EQ(m_Coins->get_Amount(), 0.0);
    EXPECT_EQ(CurrencyListener::s_Spent, std::vector<double>{40.0});
}

// A tier needs about ten thousand coins of its type, not one. 20,000,000 is 20,000 coins of 1,000
// and gives tier 1; 9,999,999 is just under 10,000 of them and stays at 0. Infinity stops at the
// last type, and NaN or a negative amount gives 0.
TEST_F(CurrencyTest, TierCountsTenThousandCoinsOfAType)
{
    const struct
    {
        double amount;
        int32_t tier;
    } cases[] = {
        {0.0, 0},          {9999999.0, 0}, {20000000.0, 1},
        {2e10, 2},         {1e300, 2},     {std::numeric_limits<double>::infinity(), 2},
        {std::nan(""), 0}, {-1e12, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(Currency::TierOf(c.amount), c.tier);
    }
}

TEST_F(CurrencyTest, TierRisesOnceAndNeverFallsUntilAReset)
{
    m_Coins->Add(2e10);
    EXPECT_TRUE(m_Coins->UpdateTier());
    EXPECT_FALSE(m_Coins->UpdateTier());
    // Going from tier 0 to 2 is one event carrying both ends, with no stop at tier 1, and the
    // second UpdateTier adds nothing.
    EXPECT_EQ(CurrencyListener::s_Raised, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
    EXPECT_EQ(m_Coins->get_UnitTier(), 0) << "the unit follows on the next refresh";
    m_Coins->NotifyRefresh();
    EXPECT_EQ(m_Coins->get_Unit(), 1e6);
    // Only 5 coins are left, far below any raised tier, yet the tier stays at 2: UpdateTier does
    // not lower it.
    ASSERT_TRUE(m_Coins->TrySpend(2e10 - 5.0));
    EXPECT_FALSE(m_Coins->UpdateTier());
    EXPECT_EQ(m_Coins->tier, 2);
    // ResetAmount takes the tier and the unit back to the start but keeps the highest tier.
    // Reinitialise clears that as well.
    m_Coins->ResetAmount();
    EXPECT_EQ(m_Coins->tier, 0);
    EXPECT_EQ(m_Coins->get_HighestTier(), 2);
    EXPECT_EQ(m_Coins->get_Unit(), 1.0);
    m_Coins->Reinitialise();
    EXPECT_EQ(m_Coins->get_HighestTier(), 0);
}

TEST_F(CurrencyTest, ObservedTierIsAFloorForTheTier)
{
    m_Coins->Add(20000000.0);
    // Records tier 1 as the highest without raising the tier itself. After the coins are spent the
    // amount alone would give tier 0, so the rise to 1 comes from the recorded highest tier.
    m_Coins->UpdateHighestTier();
    ASSERT_TRUE(m_Coins->TrySpend(20000000.0));
    EXPECT_TRUE(m_Coins->UpdateTier());
    EXPECT_EQ(m_Coins->tier, 1);
}

// The price is counted in units, rounded and scaled back: 2500 is 2.5 units and goes to the even
// 2, while 3500 is 3.5 and goes to the even 4. A price below one unit, such as 999, becomes 0 and
// is not rounded up.
TEST_F(CurrencyTest, PricesRoundToWholeCoinsOfTheUnitHalvesToEven)
{
    m_Coins->set_Unit(1000.0);
    const struct
    {
        double price;
        double rounded;
    } cases[] = {{2500.0, 2000.0}, {3500.0, 4000.0}, {999.0, 0.0}, {1000.0, 1000.0}, {1499.0, 1000.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(m_Coins->RoundToCoins(c.price), c.rounded);
    }
    // With a unit below one the result is still a whole number of base coins. 2.5 would be exactly
    // ten units of 0.25, but 2.0 is expected.
    m_Coins->set_Unit(0.25);
    EXPECT_EQ(m_Coins->RoundToCoins(2.5), 2.0);
}

TEST_F(CurrencyTest, ValidateClearsAnOverflowingAmountAndKeepsTheHighestTier)
{
    // The second value is the largest finite double, so an amount counts as overflowing before it
    // turns into infinity.
    for (double amount : {std::numeric_limits<double>::infinity(), 1.7976931348623157e308})
    {
        SCOPED_TRACE(amount);
        m_Coins->amount = amount;
        m_Coins->tier = 2;
        m_Coins->highestTier = 2;
        m_Coins->Validate();
        EXPECT_TRUE(m_Coins->get_Overflow());
        EXPECT_EQ(m_Coins->get_Amount(), 0.0);
        EXPECT_EQ(m_Coins->tier, 0);
        EXPECT_EQ(m_Coins->get_HighestTier(), 2);
        EXPECT_EQ(m_Coins->get_Unit(), 1.0);
    }
    // A negative amount is also cleared to 0 but is no overflow, and the flag left by the loop
    // above must go down again.
    m_Coins->amount = -3.0;
    m_Coins->Validate();
    EXPECT_FALSE(m_Coins->get_Overflow());
    EXPECT_EQ(m_Coins->get_Amount(), 0.0);
    // The highest tier may not lie below the current one. Validate lifts it to 1 and sets the unit
    // to that tier's 1,000, although the amount is 0.
    m_Coins->tier = 1;
    m_Coins->highestTier = 0;
    m_Coins->Validate();
    EXPECT_EQ(m_Coins->get_HighestTier(), 1);
    EXPECT_EQ(m_Coins->get_Unit(), 1000.0);
}

TEST_F(CurrencyTest, DisplayTierStaysAtBaseCoinsUntilATierWasReached)
{
    EXPECT_EQ(m_Coins->DisplayTierOf(5000000.0), 0);
    m_Coins->highestTier = 1;
    // Display picks the largest type the amount holds at least one of, without the ten thousand
    // coins a tier needs: 5,000,000 is 5 coins of a million. The result may lie above the highest
    // tier, which only has to be more than 0.
    EXPECT_EQ(m_Coins->DisplayTierOf(5000000.0), 2);
    EXPECT_EQ(m_Coins->DisplayTierOf(50000.0), 1);
    EXPECT_EQ(m_Coins->DisplayTierOf(std::nan("")), 0);
}

TEST_F(CurrencyTest, CoinTableLookupsClampAndAnEmptyTableRaisesTheIndexError)
{
    CoinTypeTable* table = m_Types.table;
    // The exponents are 0, 3 and 6, so 5 falls back to the nearest one below, 3 at index 1. An
    // exponent under the first gives index 0.
    EXPECT_EQ(table->IndexForExponent(5), 1);
    EXPECT_EQ(table->IndexForExponent(-4), 0);
    EXPECT_EQ(table->IndexForValue(999.0), 0);
    EXPECT_EQ(table->IndexForValue(1000.0), 1);
    EXPECT_EQ(table->IndexForValue(std::numeric_limits<double>::infinity()), 2);
    EXPECT_EQ(table->At(-1), (*table->types)[0]);
    EXPECT_EQ(table->At(9), (*table->types)[2]);
    EXPECT_EQ(table->ForValue(2e7), (*table->types)[2]);
    // The index lookup still answers 0 for an empty table, so that 0 is no proof of an entry. At
    // and RefreshUnit go on to read one and raise.
    table->types = corvane::Array<CoinType*>::New(0);
    EXPECT_EQ(table->IndexForExponent(5), 0);
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([&] { table->At(0); }), "IndexOutOfRangeException");
    m_Coins->tier = 1;
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([&] { m_Coins->RefreshUnit(); }), "IndexOutOfRangeException");
}

TEST_F(CurrencyTest, CoinTypesShowAmountsInTheirOwnUnits)
{
    CoinType* thousands = (*m_Types.table->types)[1];
    EXPECT_EQ(thousands->get_Divisor(), 1000.0);
    EXPECT_EQ(thousands->ToUnits(2500.0), 2.5);
    EXPECT_EQ(thousands->Format(true, 2500.0)->ToUtf8(), "2");
    EXPECT_EQ(thousands->FormatUnits(true, 2500.0)->ToUtf8(), "2.5");
    // 5e18 base coins are 5e15 coins of this type, or 5000T, which is past the cap.
    EXPECT_EQ(thousands->Format(true, 5e18)->ToUtf8(), ">999T");
    EXPECT_EQ(thousands->RatioTo((*m_Types.table->types)[2]), 0.001);
    // Without another type the ratio is taken against a base coin, which leaves the type's own
    // divisor.
    EXPECT_EQ((*m_Types.table->types)[2]->RatioTo(nullptr), 1e6);
    CoinType* base = (*m_Types.table->types)[0];
    EXPECT_EQ(base->FormatUnits(false, 12.34)->ToUtf8(), "12");
}

TEST_F(CurrencyTest, CoinNamesComeFromTheLanguageTableAndShowTheirKeyWithoutOne)
{
    CoinType* thousands = (*m_Types.table->types)[1];
    {
        // The block ends this recorder before the second one below starts, so each counts only its
        // own messages.
        kestrum::test::LogEntryRecorder log;
        EXPECT_EQ(thousands->GetName()->ToUtf8(), "coin_3");
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, std::string(Localization::kNoDataMessage) + "coin_3");
    }
    auto* texts = Localization::Texts::New();
    texts->set_Item(corvane::String::New("coin_3"), corvane::String::New("Silver"));
    texts->set_Item(corvane::String::New(CoinType::kLabelFormKey), corvane::String::New("{0} coins"));
    // The label is formatted with the name as {0} alone. {1} has no argument, so formatting fails,
    // the raw form is shown and the failure is logged.
    texts->set_Item(corvane::String::New(CoinType::kLabelPlainKey), corvane::String::New("{1} broken"));
    kestrum::test::UseLocalizedTexts(texts);
    EXPECT_EQ(thousands->GetName()->ToUtf8(), "Silver");
    EXPECT_EQ(thousands->GetLabel(true)->ToUtf8(), "Silver coins");
    kestrum::test::LogEntryRecorder log;
    EXPECT_EQ(thousands->GetLabel(false)->ToUtf8(), "{1} broken");
    ASSERT_EQ(log.Count(), 1);
    // A match at position 0 means the message starts with this text; whatever follows it is left
    // open.
    EXPECT_EQ(log.Entries()[0].message.rfind(
                  std::string(Localization::kFormatMessage) + CoinType::kLabelPlainKey + Localization::kFormatEnd, 0),
              0u)
        << log.Entries()[0].message;
    kestrum::test::ForgetLocalization();
}
}
