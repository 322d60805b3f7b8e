/*
 * Checks how PlayerStatistics counts taps, purchases, earnings and play time, and how its buyer
 * level rises, is held at a bound and falls. Models share one progress store, so a second model
 * from NewModel reads back what an earlier one wrote. The clock is set by hand, and expected times
 * are offsets from one fixed start. The second fixture takes the statistics out of a whole
 * PlayerProgress and drives them by invoking class-wide delegates or by adding to the account.
 * Those delegates and the session start are static, so the fixtures shut models down and reset the
 * session start after a test.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Model/Shop/ShopOffers.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Clock.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace player_statistics_tests
{
// Zero point of the test clock: SetNow(90.0) means 09:01:30 on this day, and a negative argument
// sets the clock before it.
const System::DateTime kStart = System::DateTime::Create(2026, 6, 1, 9, 0, 0);

// Statistics kept in the progress store on a clock the test moves; no game clock span yet.
class PlayerStatisticsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The session start is static, so a value left by another test would count as a running
        // span. The minimum date stands for no session, for which GetTotalPlayTime gives 0.
        SessionClock::sessionStart = System::DateTime::get_MinValue();
        SetNow(0.0);
    }
    void TearDown() override
    {
        // An activated model listens on static delegates that outlive the test. Shutdown also runs
        // here on models that were never activated or were already shut down, so it has to bear
        // both.
        for (PlayerStatistics* model : m_Models)
            model->Shutdown();
        SessionClock::sessionStart = System::DateTime::get_MinValue();
        corvane::ClearClockForTests();
        GameFixture::TearDown();
    }
    static void SetNow(double seconds) { corvane::SetClockForTests(kStart.AddSeconds(seconds).get_Ticks()); }
    // Each call makes a separate model and loads it from the same store, which is how the tests
    // read back saved values. Activate is left to the tests that need events.
    PlayerStatistics* NewModel()
    {
        auto* model = FeatureModel::Create<PlayerStatistics>(m_ProgressStore, false);
        model->Load();
        m_Models.push_back(model);
        return model;
    }
    corvane::RootedVector<PlayerStatistics*> m_Models;
};

TEST_F(PlayerStatisticsTest, OnlyPositivePurchasesOfKindsZeroAndFourCountAndSave)
{
    PlayerStatistics* stats = NewModel();
    // The rows run on one model, so the expected sums carry over: 5 from the first row and 2.5
    // from the second stay in place through the three rows that must change nothing.
    const struct
    {
        int32_t kind;
        double amount;
        double kind0;
        double kind4;
        bool saved;
    } cases[] = {
        {0, 5.0, 5.0, 0.0, true},  {4, 2.5, 5.0, 2.5, true},   {1, 9.0, 5.0, 2.5, false},
        {0, 0.0, 5.0, 2.5, false}, {4, -3.0, 5.0, 2.5, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " amount " << c.amount);
        // Counted afresh for each row, because earlier rows have already added saves of their own.
        // One or more new saves count as saved.
        const size_t savesBefore = SavesOf(m_ProgressStore).size();
        stats->AddPurchase(c.kind, 0, c.amount);
        EXPECT_DOUBLE_EQ(stats->PurchasedKind0, c.kind0);
        EXPECT_DOUBLE_EQ(stats->PurchasedKind4, c.kind4);
        EXPECT_EQ(SavesOf(m_ProgressStore).size() > savesBefore, c.saved);
    }
    // The test never calls Write, so the 2.5 can be read by a new model only because AddPurchase
    // stored it.
    EXPECT_DOUBLE_EQ(NewModel()->PurchasedKind4, 2.5) << "an addition is in the store";
}

TEST_F(PlayerStatisticsTest, TheBuyerLevelIsHeldWithinItsBoundsAndAHeldLevelIsStamped)
{
    PlayerStatistics* stats = NewModel();
    // With nothing in the store a model starts at level 2, which is also the level that an
    // unstamped copy falls back to.
    EXPECT_EQ(stats->BuyerLevel, 2);
    // Levels run from 0 to 6. Asking for 7 stores 6 and asking for -1 stores 0, both with a stamp;
    // asking for exactly 0 is within the range and leaves no stamp.
    const struct
    {
        int32_t asked;
        int32_t stored;
        bool stamped;
    } cases[] = {{5, 5, false}, {7, 6, true}, {-1, 0, true}, {0, 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.asked);
        // Cleared for each row, or the stamp left by the 7 would still be there when the 0 is
        // checked.
        stats->LastLevelBound = System::DateTime::get_MinValue();
        // Gives each row its own time, 170 s for level 7 and 90 s for level -1, so a stamp can be
        // traced to its row.
        SetNow(c.asked * 10.0 + 100.0);
        stats->SetBuyerLevel(c.asked);
        EXPECT_EQ(stats->BuyerLevel, c.stored);
        EXPECT_EQ(stats->LastLevelBound,
                  c.stamped ? kStart.AddSeconds(c.asked * 10.0 + 100.0) : System::DateTime::get_MinValue());
    }
}

TEST_F(PlayerStatisticsTest, StoredCopiesWithoutTheirStampsTakeTheDefaults)
{
    // A level held at a bound survives the store; a copy without a bound stamp, or one written
    // before the stamp existed, starts again at level 2; a copy without a first start takes now.
    PlayerStatistics* stats = NewModel();
    stats->CountTap();
    stats->CountTap();
    // The 9 is cut to 6 and stamped. That stamp is what lets the level survive the reload below.
    stats->SetBuyerLevel(9);
    stats->Write();
    PlayerStatistics* back = NewModel();
    EXPECT_EQ(back->TapCount, 2);
    EXPECT_EQ(back->BuyerLevel, 6);
    EXPECT_EQ(back->FirstStart, kStart);

    // Set through the fields, since SetBuyerLevel would apply its own rules. The result is a
    // stored copy with a level of 5 but neither of the two stamps.
    stats->BuyerLevel = 5;
    stats->LastLevelBound = System::DateTime::get_MinValue();
    stats->FirstStart = System::DateTime::get_MinValue();
    stats->Write();
    // The clock moves on before loading, so that a first start taken from now (30 s) differs from
    // the one the first model had (0 s).
    SetNow(30.0);
    back = NewModel();
    EXPECT_EQ(back->BuyerLevel, 2);
    EXPECT_EQ(back->FirstStart, kStart.AddSeconds(30.0));
    // Only the values that lack their stamps go back to defaults; the taps of the same copy are
    // kept.
    EXPECT_EQ(back->TapCount, 2);

    back->Delete();
    EXPECT_EQ(NewModel()->TapCount, 0) << "deleted statistics are gone from the store";
}

TEST_F(PlayerStatisticsTest, TimeSinceTheFirstStartAndPlayTimeNeverRunBackwards)
{
    PlayerStatistics* stats = NewModel();
    EXPECT_DOUBLE_EQ(stats->GetTotalPlayTime().get_TotalSeconds(), 0.0) << "no session has started";
    SetNow(90.0);
    EXPECT_DOUBLE_EQ(stats->GetTimeSinceFirstStart().get_TotalSeconds(), 90.0);
    SetNow(-3600.0);
    EXPECT_DOUBLE_EQ(stats->GetTimeSinceFirstStart().get_TotalSeconds(), 0.0) << "a clock set back";
    // The 20 seconds are added and the negative amount is ignored, so the stored play time is 20
    // and not 15.
    stats->AddPlaySeconds(20.0);
    stats->AddPlaySeconds(-5.0);
    // The clock still stands at -3600 s, so a session begun at -3610 s has run for 10 s: 20 stored
    // + 10 running = 30.
    SessionClock::sessionStart = kStart.AddSeconds(-3610.0);
    EXPECT_DOUBLE_EQ(stats->GetTotalPlayTime().get_TotalSeconds(), 30.0);
    // Now the session starts 3600 s after the current time. The negative span counts as 0, leaving
    // the stored 20.
    SessionClock::sessionStart = kStart;
    EXPECT_DOUBLE_EQ(stats->GetTotalPlayTime().get_TotalSeconds(), 20.0) << "a span that starts ahead adds nothing";
}

TEST_F(PlayerStatisticsTest, SocialActionsAndEarnedMainCurrency)
{
    PlayerStatistics* stats = NewModel();
    EXPECT_FALSE(stats->IsSocialDone(3));
    stats->MarkSocialDone(3);
    EXPECT_TRUE(stats->IsSocialDone(3));
    stats->Write();
    EXPECT_TRUE(NewModel()->IsSocialDone(3));
    EXPECT_FALSE(NewModel()->IsSocialDone(1));

    // Activating twice must subscribe once: a double subscription would count the 12 as 24, or
    // leave one listener behind after the single Shutdown.
    stats->Activate();
    stats->Activate();
    ASSERT_NE(Currency::AmountAdded, nullptr);
    Currency::AmountAdded->Invoke(12.0);
    stats->Shutdown();
    // A delegate is null once its last listener has left, so it can be invoked only after this
    // check.
    if (Currency::AmountAdded != nullptr)
        Currency::AmountAdded->Invoke(100.0);
    EXPECT_DOUBLE_EQ(stats->EarnedMain, 12.0);
}

TEST_F(PlayerStatisticsTest, TheSummaryNamesTheTapsAndBothKindsBought)
{
    PlayerStatistics* model = NewModel();
    model->CountTap();
    model->CountTap();
    model->AddPurchase(0, 0, 2.5);
    model->AddPurchase(4, 0, 100.0);
    // Kind 0 is printed before kind 4, and amounts carry no trailing zeros: 100.0 appears as 100.
    EXPECT_EQ(model->ToString()->ToUtf8(), "Taps 2, bought 2.5 and 100");
}

// The statistics of a whole progress, listening as the running game's do: earnings of the kind-1
// account, purchases and the backend clock's synchronisations reach them through class-wide events.
class PlayerStatisticsListenersTest : public PlayerStatisticsTest
{
protected:
    // The order matters: the currencies are built on the installed game data, and both are in
    // place before the progress is made. TearDown releases them in reverse.
    void SetUp() override
    {
        PlayerStatisticsTest::SetUp();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_GameData->data, std::initializer_list<kestrum::test::CurrencyRowValues>{{101}});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        m_Stats = m_Progress->get_TimedState();
        m_Stats->Activate();
    }
    void TearDown() override
    {
        // These statistics belong to the progress and were not made by NewModel, so the base
        // TearDown does not shut them down.
        m_Stats->Shutdown();
        m_Currencies.reset();
        m_GameData.reset();
        PlayerStatisticsTest::TearDown();
    }
    // Listeners get null in place of a purchase, so anything subscribed to this delegate while the
    // tests run must cope with that.
    void Purchased() { PurchaseFlow::Succeeded->Invoke(nullptr); }
    void Synced() { ServerClock::Synced->Invoke(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
    PlayerStatistics* m_Stats = nullptr;
};

TEST_F(PlayerStatisticsListenersTest, EarningsOfTheKindOneAccountCountButForBoughtPacks)
{
    CurrencyAccount* account = m_Progress->get_Wallet()->get_CurrencyKind1();
    ASSERT_NE(account, nullptr);
    // The sum goes 5, 5, 8: the 7 added with the coin pack's reason reaches the account but is
    // left out of what was earned. The reason text alone makes the difference.
    const struct
    {
        const char* reason;
        double amount;
        double earned;
    } cases[] = {{"quest", 5.0, 5.0}, {CoinPackOffer::kGrantReason, 7.0, 5.0}, {"chest", 3.0, 8.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason);
        account->Add(corvane::String::New(c.reason), c.amount);
        EXPECT_DOUBLE_EQ(m_Stats->EarnedKind1, c.earned);
    }
    m_Stats->Shutdown();
    account->Add(corvane::String::New("quest"), 4.0);
    EXPECT_DOUBLE_EQ(m_Stats->EarnedKind1, 8.0) << "a stopped model hears nothing";
}

TEST_F(PlayerStatisticsListenersTest, APurchaseRaisesTheBuyerLevelUpToItsBound)
{
    SetNow(60.0);
    Purchased();
    EXPECT_EQ(m_Stats->BuyerLevel, 3);
    // Compared with ServerClock and not with the test's own start plus 60 s, because the level
    // stamps are taken from the backend's time.
    EXPECT_EQ(m_Stats->LastLevelUp, ServerClock::get_Now());
    EXPECT_EQ(m_Stats->LastLevelBound, System::DateTime::get_MinValue());
    // From level 3 these four purchases ask for 4, 5, 6 and 7. The last is cut to 6, and that cut
    // sets the bound stamp.
    for (int i = 0; i < 4; ++i)
        Purchased();
    EXPECT_EQ(m_Stats->BuyerLevel, 6);
    EXPECT_EQ(m_Stats->LastLevelBound, ServerClock::get_Now()) << "the last purchase met the bound";
}

TEST_F(PlayerStatisticsListenersTest, AFlaggedLevelHeldAtItsBoundFallsAfterAFortnight)
{
    // The levels asked for are 3, 4, 5, 6 and 7, so the fifth purchase is held at 6 and stamps the
    // bound at the start time. The days below are measured from there.
    for (int i = 0; i < 5; ++i)
        Purchased();
    ASSERT_EQ(m_Stats->BuyerLevel, 6);
    const double day = 86400.0;
    // Without the flag 20 days change nothing. With it 13 days are too few, while exactly 14 days
    // (1,209,600 s) take one level. The next synchronisation, a second later, takes another, so
    // the wait does not begin anew after a fall.
    const struct
    {
        bool flagged;
        double seconds;
        int32_t level;
    } cases[] = {{false, 20 * day, 6}, {true, 13 * day, 6}, {true, 14 * day, 5}, {true, 14 * day + 1.0, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "day " << c.seconds / day << (c.flagged ? " flagged" : ""));
        // The flag stays set for the later rows, which add the same one again.
        if (c.flagged)
            m_Progress->get_IdFlags()->Add(PlayerStatistics::kLevelFallFlag);
        SetNow(c.seconds);
        Synced();
        EXPECT_EQ(m_Stats->BuyerLevel, c.level);
    }
}

TEST_F(PlayerStatisticsListenersTest, EachSpanOfPlayIsAddedOnceWhenTheGameGoesAway)
{
    const auto goAway = [](bool paused) { SessionClock::GoingAway->Invoke(paused); };
    const auto total = [this] { return m_Stats->GetTotalPlayTime().get_TotalSeconds(); };
    SessionClock::sessionStart = kStart;
    SetNow(90.0);
    EXPECT_DOUBLE_EQ(total(), 90.0) << "the current span";
    // Going away moves the running 90 s into PlaySeconds. From then on the total must come from
    // that field alone, or the same span would be counted twice.
    goAway(true);
    EXPECT_DOUBLE_EQ(m_Stats->PlaySeconds, 90.0);
    SetNow(200.0);
    EXPECT_DOUBLE_EQ(total(), 90.0) << "time away is no play";
    goAway(false);
    EXPECT_DOUBLE_EQ(m_Stats->PlaySeconds, 90.0) << "a quit while paused ends the span already counted";

    // The next session's span comes on top, and the store holds the sum once the game goes away.
    SessionClock::sessionStart = kStart.AddSeconds(300.0);
    // The new session has run for 360 - 300 = 60 s, which joins the 90 s already stored to make
    // 150.
    SetNow(360.0);
    EXPECT_DOUBLE_EQ(total(), 150.0);
    goAway(true);
    EXPECT_DOUBLE_EQ(NewModel()->PlaySeconds, 150.0);
}
}
