/*
 * Exercises the wallet from registration and price checks to spending, exchanging, saving and
 * loading. The fixture installs game data, coin types and a currency table, then creates a
 * progress and takes its wallet, so each test starts with empty balances. Amounts are addressed by
 * kind: kind 5 is the coins, saved by the wallet under their own key, while the other registered
 * kinds are accounts whose balances sit in CurrencyBalances under the id 100 + kind. Results of
 * spends and exchanges arrive through a callback that appends to a static list, which SetUp
 * clears.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Common/WalletAccounts.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/EventListeners.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace WalletProbe
{
// Keeps the answers in call order, so a test can check several spends with one comparison and also
// notice a callback that never came.
class WalletAnswers : public corvane::Object
{
    CORVANE_CLASS(WalletAnswers, corvane::Object)
    static void OnDone(bool done) { s_Answers.push_back(done); }
    static inline std::vector<bool> s_Answers;
};
}

// Done finds OnDone by name and argument count, which requires the method to be listed here.
CORVANE_DEFINE_CLASS(WalletProbe::WalletAnswers, GameAssembly, "Tests", "WalletAnswers", corvane::kClassPublic,
                     CORVANE_METHOD(OnDone))

namespace
{
using WalletProbe::WalletAnswers;

corvane::String* AccountText(const char* text)
{
    return corvane::String::New(text);
}

// The catalogue of currency definitions and the Currency events are static, so this fixture resets
// them around each test.
class WalletTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        WalletAnswers::s_Answers.clear();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        // One currency row per account, id 100 + kind, except for kind 4, which has none.
        auto* currencies = static_cast<CurrencyTable*>(corvane::NewObject(corvane::ClassOf<CurrencyTable>()));
        // The array is one shorter than the account list because kind 4 is skipped below; skipping
        // another kind without changing this size would leave an empty row at the end.
        currencies->rows = corvane::Array<CurrencyRow*>::New(static_cast<int64_t>(std::size(kWalletAccounts) - 1));
        size_t row = 0;
        for (const WalletAccount& account : kWalletAccounts)
        {
            if (account.kind == 4)
                continue;
            auto* currency = static_cast<CurrencyRow*>(corvane::NewObject(corvane::ClassOf<CurrencyRow>()));
            currency->id = static_cast<CurrencyId>(100 + account.kind);
            (*currencies->rows)[row++] = currency;
        }
        m_GameData->data->currencyTable = currencies;
        // The static catalogue must be dropped before the progress is created, or definitions from
        // an earlier test's table could be found instead of those in the new one.
        ForgetCurrencyCatalogue();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Wallet = m_Progress->get_Wallet();
    }
    static void ForgetCurrencyCatalogue()
    {
        CurrencyDefinition::byKey = nullptr;
        CurrencyDefinition::byCurrencyId = nullptr;
        CurrencyDefinition::byItemId = nullptr;
        CurrencyDefinition::all = nullptr;
    }
    void TearDown() override
    {
        // The catalogue refers to rows of this test's table, so it is dropped before the game data
        // goes.
        ForgetCurrencyCatalogue();
        Currency::AmountSpent = nullptr;
        Currency::TierRaised = nullptr;
        m_CoinTypes.reset();
        m_GameData.reset();
        GameFixture::TearDown();
    }
    // OnDone is static, so the delegate has no target. Each call makes a new delegate, but all of
    // them write to the same list.
    static WalletDone* Done()
    {
        return static_cast<WalletDone*>(System::MulticastDelegate::New(
            corvane::ClassOf<WalletDone>(), nullptr, *corvane::ClassOf<WalletAnswers>().FindMethod("OnDone", 1)));
    }
    // The coins as the store holds them, or null.
    Currency* StoredCoins() { return m_WalletStore->Get<Currency*>(AccountText(Wallet::kCoinsKey)); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    PlayerProgress* m_Progress = nullptr;
    Wallet* m_Wallet = nullptr;
};

TEST_F(WalletTest, EveryHolderIsRegisteredUnderItsKind)
{
    // Kind 9 has no holder and yields null rather than an error.
    EXPECT_EQ(m_Wallet->GetCurrency(5), m_Wallet->get_Coins());
    EXPECT_EQ(m_Wallet->GetCurrency(0), m_Wallet->get_CurrencyKind0());
    EXPECT_EQ(m_Wallet->GetCurrency(6), m_Wallet->get_CurrencyKind6());
    EXPECT_EQ(m_Wallet->GetCurrency(9), nullptr);
    for (int32_t kind : {0, 1, 2, 3, 4, 6})
        EXPECT_EQ(m_Wallet->GetCurrency(kind)->get_Kind(), kind);
    // Only kind 4, which has no definition, is missing from the accounts by currency id.
    EXPECT_EQ(m_Wallet->byCurrencyId->get_Count(), 5);
    // This error was already logged while SetUp built the wallet. Kind 4 is still found by kind;
    // it is absent only from the lookup by currency id, which leaves 5 of the 6 accounts there.
    EXPECT_EQ(ErrorsContaining(Wallet::kNoDefinitionMessage), 1);
    // The coins already hold kind 5, so registering them again logs a duplicate, and a null holder
    // logs its own message. Neither stops the test with an exception.
    m_Wallet->Register(m_Wallet->get_Coins());
    m_Wallet->Register(nullptr);
    EXPECT_EQ(ErrorsContaining(std::string(Wallet::kDuplicateKindBefore) + "Coins" + Wallet::kDuplicateKindAfter), 1);
    EXPECT_EQ(ErrorsContaining(Wallet::kNullHolderMessage), 1);
}

TEST_F(WalletTest, AffordingAndShortfallsCompareWithTheBalance)
{
    m_Wallet->get_Coins()->Add(10.0);
    // A shortfall is rounded up to whole units: 10.2 against 10 coins lacks 0.2 and reports 1, and
    // 2.5 against nothing reports 3. A covered amount keeps its kind with a shortfall of 0, while
    // an unregistered kind gives kind 0 and amount 0.
    const struct
    {
        int32_t kind;
        double amount;
        bool affordable;
        int32_t shortfallKind;
        double shortfall;
    } cases[] = {
        {5, 10.0, true, 5, 0.0}, {5, 10.2, false, 5, 1.0}, {5, 7.0, true, 5, 0.0},
        {1, 0.0, true, 1, 0.0},  {1, 2.5, false, 1, 3.0},  {9, 1.0, false, 0, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", amount " << c.amount);
        CurrencyAmount* amount = CurrencyAmount::New(c.kind, c.amount);
        EXPECT_EQ(m_Wallet->CanAfford(amount), c.affordable);
        CurrencyAmount* shortfall = m_Wallet->GetShortfall(amount);
        EXPECT_EQ(shortfall->kind, c.shortfallKind);
        EXPECT_EQ(shortfall->amount, c.shortfall);
    }
    // With 12 coins the price of 10.2 is covered, so the shortfall falls back to 0 rather than
    // going negative.
    m_Wallet->get_Coins()->Add(2.0);
    EXPECT_EQ(m_Wallet->GetShortfall(CurrencyAmount::New(5, 10.2))->amount, 0.0);
    EXPECT_FALSE(m_Wallet->CanAfford(nullptr));
    EXPECT_EQ(m_Wallet->GetShortfall(nullptr)->kind, 0);
}

TEST_F(WalletTest, UnregisteredKindsAndNullAmountsChangeNothing)
{
    EXPECT_FALSE(m_Wallet->Add(CurrencyAmount::New(9, 5.0), nullptr));
    EXPECT_FALSE(m_Wallet->Add(nullptr, nullptr));
    EXPECT_FALSE(m_Wallet->HasCurrency(nullptr));
    // The amount is zero, so a balance check alone would pass; the refusal comes from the missing
    // holder.
    EXPECT_FALSE(m_Wallet->SpendNow(CurrencyAmount::New(9, 0.0), nullptr, nullptr));
    m_Wallet->TrySpend(CurrencyAmount::New(9, 0.0), nullptr, nullptr, Done());
    m_Wallet->TrySpend(nullptr, nullptr, nullptr, Done());
    // Without a callback the failed spend must simply end. Hence two answers from three calls.
    m_Wallet->TrySpend(CurrencyAmount::New(9, 0.0), nullptr, nullptr, nullptr);
    EXPECT_EQ(WalletAnswers::s_Answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(m_Wallet->get_Coins()->get_Amount(), 0.0);
}

TEST_F(WalletTest, GrantsAndSpendsReachTheCoinsAndTheAccountBalances)
{
    EXPECT_TRUE(m_Wallet->Add(CurrencyAmount::New(5, 250.0), nullptr));
    EXPECT_TRUE(m_Wallet->Add(CurrencyAmount::New(2, 8.0), nullptr));
    // Kind 2 keeps its balance under currency id 102.
    EXPECT_EQ(m_Progress->get_CurrencyBalances()->GetBalance(102), 8.0);
    m_Wallet->TrySpend(CurrencyAmount::New(2, 3.0), AccountText("a"), AccountText("b"), Done());
    // Spending exactly the whole balance is allowed, so the coins end at 0.
    m_Wallet->TrySpend(CurrencyAmount::New(5, 250.0), AccountText("a"), AccountText("b"), Done());
    EXPECT_EQ(WalletAnswers::s_Answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(m_Progress->get_CurrencyBalances()->GetBalance(102), 5.0);
    EXPECT_EQ(m_Wallet->get_Coins()->get_Amount(), 0.0);
    // The refused spend of 6 must leave the 5 untouched, or the next line could not succeed.
    EXPECT_FALSE(m_Wallet->SpendNow(CurrencyAmount::New(2, 6.0), nullptr, nullptr));
    EXPECT_TRUE(m_Wallet->SpendNow(CurrencyAmount::New(2, 5.0), nullptr, nullptr));
}

TEST_F(WalletTest, AccountsRoundTheirAmountsAndRefuseNegativeOrNaNSpends)
{
    CurrencyAccount* account = m_Wallet->get_CurrencyKind1();
    account->Add(nullptr, 3.5);
    EXPECT_EQ(account->get_Balance(), 4.0) << "3.5 rounds to 4";
    // 0.4 rounds to 0 and a negative grant is ignored, so the balance stays at 4.
    account->Add(nullptr, 0.4);
    account->Add(nullptr, -2.0);
    EXPECT_EQ(account->get_Balance(), 4.0);
    // The cases run in order on one balance. Amounts are rounded before the comparison, with
    // halves going to the even number: 4.6 becomes 5 and is refused against 4, 2.5 becomes 2 and
    // leaves 2, and 2.4 becomes 2 and leaves 0. A spend of 0 succeeds without a change.
    const struct
    {
        double amount;
        bool spent;
        double balance;
    } spends[] = {{-1.0, false, 4.0}, {std::numeric_limits<double>::quiet_NaN(), false, 4.0},
                  {0.0, true, 4.0},   {4.6, false, 4.0},
                  {2.5, true, 2.0},   {2.4, true, 0.0}};
    for (const auto& spend : spends)
    {
        SCOPED_TRACE(spend.amount);
        EXPECT_EQ(account->TrySpend(nullptr, nullptr, spend.amount), spend.spent);
        EXPECT_EQ(account->get_Balance(), spend.balance);
    }
    EXPECT_FALSE(m_Wallet->get_CurrencyKind4()->TrySpend(nullptr, nullptr, 1.0)) << "no definition";
}

TEST_F(WalletTest, OnlyTheStoreCurrencyCanBeOfferedForPurchase)
{
    m_Wallet->TrySpend(CurrencyAmount::New(1, 4.0), nullptr, nullptr, Done());
    EXPECT_EQ(ErrorsContaining(Wallet::kNoPurchaseScreenMessage), 0) << "kind 1 never opens a screen";
    // Both spends lack funds, but only kind 0 tries to open a purchase screen. None is set up
    // here, so the attempt logs an error and the answer is still false.
    m_Wallet->TrySpend(CurrencyAmount::New(0, 4.0), nullptr, nullptr, Done());
    EXPECT_EQ(ErrorsContaining(Wallet::kNoPurchaseScreenMessage), 1);
    EXPECT_EQ(WalletAnswers::s_Answers, (std::vector<bool>{false, false}));
}

TEST_F(WalletTest, ExchangesSpendTheCostAndAddTheGain)
{
    m_Wallet->Add(CurrencyAmount::New(3, 50.0), nullptr);
    // The third argument is the kind to pay with. The cost is the gain converted one for one, so
    // 40 coins cost 40 of kind 3 and leave 10 of the 50.
    CurrencyExchange* exchange = CurrencyExchange::New(m_Wallet, CurrencyAmount::New(5, 40.0), 3);
    EXPECT_EQ(exchange->get_Cost()->kind, 3);
    EXPECT_EQ(exchange->get_Cost()->amount, 40.0);
    exchange->Execute(Done());
    EXPECT_EQ(m_Wallet->get_Coins()->get_Amount(), 40.0);
    EXPECT_EQ(m_Progress->get_CurrencyBalances()->GetBalance(103), 10.0);
    exchange->Execute(Done());
    EXPECT_EQ(m_Wallet->get_Coins()->get_Amount(), 40.0) << "the cost is no longer affordable";
    // The cost of 1 would be affordable from the remaining 10, so only the missing holder of kind
    // 9 can stop this exchange. That has to be noticed before anything is spent.
    m_Wallet->Exchange(CurrencyExchange::New(m_Wallet, CurrencyAmount::New(9, 1.0), 3), Done());
    EXPECT_EQ(m_Progress->get_CurrencyBalances()->GetBalance(103), 10.0) << "an unheld gain spends nothing";
    EXPECT_EQ(WalletAnswers::s_Answers, (std::vector<bool>{true, false, false}));
    // A negative amount converts to 0 and logs an error, so an exchange cannot have a negative
    // cost.
    CurrencyAmount* negative = CurrencyExchange::ConvertKind(CurrencyAmount::New(5, -3.0), 1);
    EXPECT_EQ(negative->amount, 0.0);
    EXPECT_EQ(ErrorsContaining(CurrencyExchange::kNegativeAmountMessage), 1);
}

TEST_F(WalletTest, GrantsByDefinitionGoThroughTheAccountOrStraightIntoTheBalances)
{
    EXPECT_EQ(m_Wallet->AddByDefinition(nullptr, nullptr, 5.0), 0.0);
    CurrencyDefinition* ofKind1 = m_Wallet->get_CurrencyKind1()->GetCurrencyDefinition();
    // The return value is not the sign of success here: a currency with a registered account
    // returns 0 although its balance rises to 5.
    EXPECT_EQ(m_Wallet->AddByDefinition(ofKind1, nullptr, 5.0), 0.0);
    EXPECT_EQ(m_Progress->get_CurrencyBalances()->GetBalance(101), 5.0);
    auto* other = static_cast<CurrencyDefinition*>(corvane::NewObject(corvane::ClassOf<CurrencyDefinition>()));
    // No account uses id 300, so the grant goes straight into the balances and returns what was
    // added: 2.5 rounds to the even 2. The negative grant adds nothing and returns 0.
    other->currencyId = static_cast<CurrencyId>(300);
    EXPECT_EQ(m_Wallet->AddByDefinition(other, nullptr, 2.5), 2.0);
    EXPECT_EQ(m_Wallet->AddByDefinition(other, nullptr, -1.0), 0.0);
    EXPECT_EQ(m_Progress->get_CurrencyBalances()->GetBalance(300), 2.0);
    // Once the definition is marked as an item, a grant through the wallet returns 0.
    other->IsItem = true;
    EXPECT_EQ(m_Wallet->AddByDefinition(other, nullptr, 7.0), 0.0);
}

TEST_F(WalletTest, CoinsAreWrittenFiveSecondsOfTicksAfterAChange)
{
    m_Wallet->Tick(0.1f);
    ASSERT_NE(StoredCoins(), nullptr) << "the first tick writes";
    EXPECT_EQ(SavesOf(m_WalletStore).size(), 1u) << "and flushes the store once";
    // The store keeps its own snapshot, so the change shows up there only after the next write.
    m_Wallet->get_Coins()->Add(70.0);
    // Four seconds stay below the interval of five; the next tick of 1.5 brings the sum to 5.5 and
    // triggers the write.
    for (int i = 0; i < 4; ++i)
        m_Wallet->Tick(1.0f);
    EXPECT_EQ(StoredCoins()->get_Amount(), 0.0);
    m_Wallet->Tick(1.5f);
    EXPECT_EQ(StoredCoins()->get_Amount(), 70.0);
    m_Wallet->Tick(30.0f);
    m_Wallet->Tick(30.0f);
    EXPECT_EQ(SavesOf(m_WalletStore).size(), 1u) << "later periodic writes leave the flush to others";
}

TEST_F(WalletTest, SpendingWritesAndCoinsComeBackOnLoad)
{
    m_Wallet->get_Coins()->Add(900.0);
    // No tick runs here. The spend itself makes the wallet write, through its handler on the
    // static AmountSpent event.
    ASSERT_TRUE(m_Wallet->get_Coins()->TrySpend(100.0));
    ASSERT_NE(StoredCoins(), nullptr);
    EXPECT_EQ(StoredCoins()->get_Amount(), 800.0);
    // A second wallet over the same store shows that the coins come from the saved value and not
    // from memory.
    Wallet* reloaded = Wallet::New(m_WalletStore, m_Progress->get_CurrencyBalances(), true);
    reloaded->Load();
    EXPECT_EQ(reloaded->get_Coins()->get_Amount(), 800.0);
    // After loading, the lookup by kind must give the same object as get_Coins, or grants by kind
    // would go to a different balance.
    EXPECT_EQ(reloaded->GetCurrency(5), reloaded->get_Coins());
    // Delete clears both the stored entry and the coins in memory.
    reloaded->Delete();
    EXPECT_EQ(StoredCoins(), nullptr);
    EXPECT_EQ(reloaded->get_Coins()->get_Amount(), 0.0);
}

TEST_F(WalletTest, OverflowedCoinsLoadAsZeroUntilCompensated)
{
    Currency* huge = Currency::New();
    // The largest finite double counts as overflowed on load: the coins start at 0, the overflow
    // flag is set and the stored entry is removed.
    huge->amount = std::numeric_limits<double>::max();
    m_WalletStore->Set<Currency*>(AccountText(Wallet::kCoinsKey), huge);
    m_Wallet->Load();
    EXPECT_EQ(m_Wallet->get_Coins()->get_Amount(), 0.0);
    EXPECT_TRUE(m_Wallet->get_Coins()->get_Overflow());
    EXPECT_EQ(StoredCoins(), nullptr);
    m_Progress->get_StageProgress()->currentStage = 5;
    m_Wallet->CompensateOverflow();
    // Stage 5's normal enemy pays ceil(65 / 10) = 7; 2.5 times is 17.5, to even 18.
    EXPECT_EQ(m_Wallet->get_Coins()->get_Amount(), 18.0);
    EXPECT_FALSE(m_Wallet->get_Coins()->get_Overflow());
    // The first call cleared the flag, so a second one pays nothing more.
    m_Wallet->CompensateOverflow();
    EXPECT_EQ(m_Wallet->get_Coins()->get_Amount(), 18.0);
}

TEST_F(WalletTest, StartingTheProgressMakesGoodCoinsThatOverflowed)
{
    Currency* huge = Currency::New();
    huge->amount = std::numeric_limits<double>::max();
    m_WalletStore->Set<Currency*>(AccountText(Wallet::kCoinsKey), huge);
    // Loading only marks the overflow; the payment waits for ActivateModels. The stage is set
    // between the two because the amount depends on it.
    m_Progress->LoadAll();
    EXPECT_TRUE(m_Wallet->get_Coins()->get_Overflow());
    m_Progress->get_StageProgress()->currentStage = 5;
    m_Progress->ActivateModels();
    EXPECT_EQ(m_Wallet->get_Coins()->get_Amount(), 18.0);
    EXPECT_FALSE(m_Wallet->get_Coins()->get_Overflow());
    m_Progress->ActivateModels();
    EXPECT_EQ(m_Wallet->get_Coins()->get_Amount(), 18.0) << "made good once";
}

TEST_F(WalletTest, ResetRestartsTheCoinsAtTheStartingAmount)
{
    // These coins must not survive the reset, so the expected amount is built from the starting
    // reward alone.
    m_Wallet->get_Coins()->Add(5000.0);
    m_Wallet->Reset();
    // Stat 35 has its base 1: the reset starts at stage 2, whose coins (3 and 23) the stats scale.
    EXPECT_DOUBLE_EQ(m_Wallet->get_Coins()->get_Amount(), (9.0 * 3.0 + 23.0) * (0.105 + 4.333 + 0.236));
    // The reset also writes the coins, without waiting for a tick. With the numbers above, both
    // amounts are 50 * 4.674 = 233.7.
    EXPECT_DOUBLE_EQ(StoredCoins()->get_Amount(), m_Wallet->get_Coins()->get_Amount());
}
}

namespace
{
TEST_F(WalletTest, TheCurrentCoinTypeIsTheOneOfTheCoinsUnitTierClamped)
{
    // Three types are installed, and the coins' unit tier serves as the index: 0 and 1 select the
    // first two, while 40 is clamped to the last. A null table raises a script exception instead
    // of returning null.
    CoinTypeTable* table = CoinTypes::get_Table();
    EXPECT_EQ(CoinTypes::GetCurrent(table), (*table->types)[0]);
    m_Wallet->get_Coins()->set_UnitTier(1);
    EXPECT_EQ(CoinTypes::GetCurrent(table), (*table->types)[1]);
    m_Wallet->get_Coins()->set_UnitTier(40);
    EXPECT_EQ(CoinTypes::GetCurrent(table), (*table->types)[2]);
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([] { CoinTypes::GetCurrent(nullptr); }), "NullReferenceException");
}
}

namespace
{
// Other models of the progress listen to the coins too: only the wallet's own handlers count.
using kestrum::test::HasListener;

TEST_F(WalletTest, ATierRiseSavesTheCoinsAndReleaseDisconnectsTheWallet)
{
    // Twenty million coins are enough to reach tier 1. The first refresh reports the rise and
    // flushes the store once; the second finds the tier unchanged and returns false.
    m_Wallet->get_Coins()->Add(2e7);
    EXPECT_TRUE(m_Wallet->RefreshCoinTier());
    ASSERT_NE(StoredCoins(), nullptr);
    EXPECT_EQ(StoredCoins()->tier, 1);
    EXPECT_EQ(SavesOf(m_WalletStore).size(), 1u);
    EXPECT_FALSE(m_Wallet->RefreshCoinTier());
    // Checked before the release as well, so that the later negative check proves a disconnection
    // and not a handler that was never there.
    EXPECT_TRUE(HasListener(Currency::TierRaised, m_Wallet));
    m_Wallet->Release();
    EXPECT_FALSE(HasListener(Currency::AmountSpent, m_Wallet));
    EXPECT_FALSE(HasListener(Currency::TierRaised, m_Wallet));
    // The coins can still be spent after the release, but with the handler gone the store keeps
    // the old amount.
    ASSERT_TRUE(m_Wallet->get_Coins()->TrySpend(5.0));
    EXPECT_EQ(StoredCoins()->get_Amount(), 2e7) << "a released wallet no longer writes on spending";
}
}
