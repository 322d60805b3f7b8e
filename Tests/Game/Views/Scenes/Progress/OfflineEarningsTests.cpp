/*
 * Checks how time away from the game turns into an offer of coins, and how that offer is stored,
 * doubled and collected. A test sets the clock, saves and loads the session times and tells the
 * progress that it has focus again; the offline earnings then work out the pending coins and raise
 * Ready when there is something to offer. The pending coins, the total time away and the doubled
 * flag live in one record of the local store, which the tests read back or damage directly.
 * Collecting raises Collected, and through the welcome back screen it also pays the wallet.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Screens/WelcomeBackScreen.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace OfflineEarningsProbe
{
// Counts the offers made and notes every collection.
class EarningsListener : public corvane::Object
{
    CORVANE_CLASS(EarningsListener, corvane::Object)
    struct Collection
    {
        double amount;
        double awaySeconds;
        bool doubled;
    };
    // Static, like OnCollected, because the delegates are made without a target object.
    static void OnReady() { ++s_Ready; }
    static void OnCollected(CollectedEarnings* earnings)
    {
        // Copies the values out instead of keeping the pointer, so later changes to the earnings
        // object cannot alter what was noted.
        s_Collected.push_back({earnings->amount, earnings->awayTime.get_TotalSeconds(), earnings->doubled});
    }
    // Shared by all tests of the fixture: SetUp clears both, and a test that compares the number
    // of offers per case sets s_Ready back to zero itself.
    static inline int s_Ready = 0;
    static inline std::vector<Collection> s_Collected;
};
}

// ListenerFor finds the handlers by name and number of arguments, so both must be listed here.
CORVANE_DEFINE_CLASS(OfflineEarningsProbe::EarningsListener, GameAssembly, "Tests", "EarningsListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnReady), CORVANE_METHOD(OnCollected))

namespace
{
using OfflineEarningsProbe::EarningsListener;

// A fixed moment, so the absences do not depend on the real clock.
const System::DateTime kNoon = System::DateTime::Create(2026, 12, 19, 12, 0, 0);
// The shortest absence worth an offer when nothing is pending.
constexpr double kMinimumAway = 60.0;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// The set time stays in force until it is set again or TearDown clears it.
void SetNow(System::DateTime time)
{
    corvane::SetClockForTests(time.get_Ticks());
}

// Builds a delegate of the event's type around a static EarningsListener method, with a null
// target. The lookup result is dereferenced at once, so `method` must be registered with exactly
// that number of arguments.
template<class Event>
Event* ListenerFor(const char* method, int32_t arguments)
{
    return static_cast<Event*>(System::MulticastDelegate::New(
        corvane::ClassOf<Event>(), nullptr, *corvane::ClassOf<EarningsListener>().FindMethod(method, arguments)));
}

// One hero earning 10 damage a second, so that an absence of s seconds (up to the cap of stat 44)
// earns ceil(s) times the coin factor of stat 38; the session times live in a game store of
// their own and the earnings in the local store.
class OfflineEarningsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Models of earlier tests must not answer this test's events.
        PlayerProgress::FocusChanged = nullptr;
        SessionClock::GoingAway = nullptr;
        // Assigned rather than combined, so handlers left over from earlier tests are dropped and
        // s_Ready counts this test's offers alone.
        OfflineEarnings::Ready = ListenerFor<System::Action>("OnReady", 0);
        OfflineEarnings::Collected = ListenerFor<EarningsCollectedHandler>("OnCollected", 1);
        EarningsListener::s_Ready = 0;
        EarningsListener::s_Collected.clear();

        // This store is separate from the local store, so saving the session times does not add to
        // the count that LocalSaves gives.
        m_ClockStore = KeyValueStore::New(kestrum::test::NotingDictionaryBackend::New(4));
        StoreRegistry::Register(StoreRegistry::GameStoreName(), m_ClockStore);
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(12, 1);
        m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
        (*m_Installed->values->rows)[Progression::kElapsedTimeCapRow]->value = 0.0;
        (*m_Installed->values->rows)[OfflineEarnings::kMinimumAwayRow]->value = kMinimumAway;
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        m_Installed->SetHeroRow(0, 100.0, 1.25f, 10.0, 2.0, {});
        m_Catalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
        m_Catalog->definitions = corvane::Array<HeroDefinition*>::New(1);
        (*m_Catalog->definitions)[0] = kestrum::test::NewHeroDefinition("Aldric");
        HeroCatalog::instance = m_Catalog;
        // The index is cleared together with the catalog, so that no lookup can use an index built
        // from another test's definitions.
        HeroCatalog::definitionIndex = nullptr;

        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // The hero is the source of the coins, and its stats are recomputed here so that the first
        // absence already has a damage value to work with.
        m_Progress->get_Heroes()->AddHero((*m_Catalog->definitions)[0], 1)->RecomputeStats();
        m_Earnings = m_Progress->get_OfflineState();
    }
    void TearDown() override
    {
        PlayerProgress::FocusChanged = nullptr;
        SessionClock::GoingAway = nullptr;
        OfflineEarnings::Ready = nullptr;
        OfflineEarnings::Collected = nullptr;
        // Without this the following tests would keep running at the time set last.
        corvane::ClearClockForTests();
        HeroCatalog::instance = nullptr;
        HeroCatalog::definitionIndex = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_CoinTypes.reset();
        m_Installed.reset();
        GameFixture::TearDown();
    }
    void SetStat(int32_t id, float value) { m_Progress->get_Stats()->SetEntry(StatEntry::New(id, value, 1.0f, false)); }
    // The game goes away at noon and comes back `seconds` later (earlier when negative: a clock
    // turned back); the progress is told, as the session tells it on every activation.
    void ComeBackAfter(double seconds)
    {
        // Each call starts again at noon, whatever the call before it did. With 30 seconds the
        // saved times are 12:00:00 for going away and 12:00:30 for coming back. Both must be saved
        // and then loaded before NotifyFocus, which triggers the computation. A failed assertion
        // here leaves this helper only, not the test that called it.
        SetNow(kNoon);
        ASSERT_TRUE(SessionClock::SaveBackgroundTime());
        SetNow(kNoon.AddSeconds(seconds));
        ASSERT_TRUE(SessionClock::SaveSessionStart());
        ASSERT_TRUE(SessionClock::LoadTimes());
        m_Progress->NotifyFocus(true, seconds);
    }
    // Writes the record straight into the store behind the back of m_Earnings, which sees it only
    // after a Load.
    void Store(double pending, double totalAwaySeconds, bool doubled)
    {
        m_LocalStore->Set<OfflineEarningsRecord*>(Text(OfflineEarnings::kKey),
                                                  OfflineEarningsRecord::New(pending, totalAwaySeconds, doubled));
    }
    // Reads the record from the store, not from m_Earnings, so it shows what was really saved. It
    // is null when there is no record.
    OfflineEarningsRecord* Stored()
    {
        return m_LocalStore->Get<OfflineEarningsRecord*>(Text(OfflineEarnings::kKey), nullptr);
    }
    // The count runs on for the whole test and includes saves made by the test's own Store, so
    // tests compare it with a count taken just before the step they check.
    size_t LocalSaves() const { return SavesOf(m_LocalStore).size(); }

    KeyValueStore* m_ClockStore = nullptr;
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    HeroCatalog* m_Catalog = nullptr;
    PlayerProgress* m_Progress = nullptr;
    // Held by m_Progress; the fixture keeps only a pointer to it.
    OfflineEarnings* m_Earnings = nullptr;
};

TEST_F(OfflineEarningsTest, TheProgressHoldsTheOfflineEarningsInItsLocalStore)
{
    EXPECT_EQ(m_Earnings->get_Store(), m_LocalStore);
    EXPECT_EQ(m_Earnings->get_Progress(), m_Progress);
    EXPECT_TRUE(m_Earnings->get_Initialised());
}

TEST_F(OfflineEarningsTest, AnAbsenceIsOfferedOnceItIsWorthOnePercentOfTheCoinUnit)
{
    struct Case
    {
        const char* name;
        // Negative when the clock was turned back.
        double awaySeconds;
        double storedPending;
        double storedAwaySeconds;
        double coinUnit;
        float coinStat38;
        float capStat44;
        float timeStat46;
        bool available;
        double pending;
        // The total over all absences since the last collection: 100 stored seconds and 30 new
        // ones give 130.
        double awaySecondsAfter;
        // An absence of a minute or more is saved even when it brings no offer. A shorter one is
        // saved only if coins were already pending.
        bool saved;
        // What stat 46 has above 1: 1.5 gives 0.5, while 1.0 and 0.8 both give 0.
        double timeBonus;
    };
    // The coins are the capped seconds times stat 38, plus what was pending. 30 seconds and 5
    // pending coins make 35. With a unit of 1000 the threshold is 10 coins: 12 is raised to a full
    // 1000, and 9 is dropped to 0. 1250 seconds at 2 coins make 2500, which is 2.5 units and
    // rounds to the even 2, so 2000. The cap limits only the coins: 7200 seconds earn 3600 but
    // still count as 7200 seconds away.
    const Case cases[] = {
        {"a short absence with nothing pending", 30.0, 0.0, 0.0, 1.0, 1.0f, 3600.0f, 1.0f, false, 0.0, 0.0, false, 0.0},
        {"a short absence carries the 5 coins pending", 30.0, 5.0, 100.0, 1.0, 1.0f, 3600.0f, 1.5f, true, 35.0, 130.0,
         true, 0.5},
        {"0.4 coins with a unit of 10", 120.0, 0.0, 0.0, 10.0, 0.4f, 1.0f, 0.8f, false, 0.0, 120.0, true, 0.0},
        {"12 coins with a unit of 1000 are raised to one unit", 120.0, 0.0, 0.0, 1000.0, 1.0f, 12.0f, 1.0f, true,
         1000.0, 120.0, true, 0.0},
        {"9 coins with a unit of 1000 are below one percent", 120.0, 0.0, 0.0, 1000.0, 1.0f, 9.0f, 1.0f, false, 0.0,
         120.0, true, 0.0},
        {"2500 coins round half to even in units of 1000", 1250.0, 0.0, 0.0, 1000.0, 2.0f, 3600.0f, 1.0f, true, 2000.0,
         1250.0, true, 0.0},
        {"a long absence earns up to the cap of stat 44", 7200.0, 0.0, 0.0, 1.0, 1.0f, 3600.0f, 1.0f, true, 3600.0,
         7200.0, true, 0.0},
        {"a clock turned back is no time away; the pending coins are offered", -30.0, 5.0, 0.0, 1.0, 1.0f, 3600.0f,
         1.0f, true, 5.0, 0.0, true, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetStat(HeroRoster::kSecondCoinStat, c.coinStat38);
        SetStat(44, c.capStat44);
        SetStat(OfflineEarnings::kTimeBonusStat, c.timeStat46);
        m_Progress->get_Wallet()->get_Coins()->set_Unit(c.coinUnit);
        Store(c.storedPending, c.storedAwaySeconds, false);
        // Reset drops the offer of the case before, and Load then takes in the record just stored.
        m_Earnings->Reset();
        m_Earnings->Load();
        EarningsListener::s_Ready = 0;
        // Counted after Store, which writes to the same store, so the difference covers the
        // absence alone.
        const size_t savesBefore = LocalSaves();

        ComeBackAfter(c.awaySeconds);
        EXPECT_EQ(m_Earnings->get_Available(), c.available);
        EXPECT_EQ(m_Earnings->pending, c.pending);
        EXPECT_EQ(m_Earnings->get_Amount(), c.pending);
        EXPECT_EQ(m_Earnings->get_AwayTime().get_TotalSeconds(), c.awaySecondsAfter);
        EXPECT_EQ(EarningsListener::s_Ready, c.available ? 1 : 0);
        EXPECT_EQ(LocalSaves() - savesBefore, c.saved ? 1u : 0u);
        OfflineEarningsRecord* stored = Stored();
        ASSERT_NE(stored, nullptr);
        // When nothing is saved, the record must still hold the values that Store put there.
        EXPECT_EQ(stored->pending, c.saved ? c.pending : c.storedPending);
        EXPECT_EQ(stored->totalAwaySeconds, c.saved ? c.awaySecondsAfter : c.storedAwaySeconds);
        EXPECT_DOUBLE_EQ(m_Earnings->get_TimeBonus(), c.timeBonus);
    }
}

TEST_F(OfflineEarningsTest, AnOfferIsCarriedIntoTheNextAbsenceDoubledOnceAndCollectedOnce)
{
    SetStat(HeroRoster::kSecondCoinStat, 1.0f);
    SetStat(44, 3600.0f);
    ComeBackAfter(100.0);
    ASSERT_TRUE(m_Earnings->get_Available());
    // The game goes away without the offer collected, and starts again from its stores.
    SessionClock::GoingAway->Invoke(true);
    // Going away keeps the 100 seconds in the record, so the next start can go on from them.
    EXPECT_EQ(Stored()->totalAwaySeconds, 100.0);
    // Stands in for a restart: the state in memory is dropped and read back from the store. The
    // 100 coins survive as pending, but there is no offer until the next absence is computed.
    m_Earnings->Reset();
    m_Earnings->Load();
    EXPECT_FALSE(m_Earnings->get_Available());
    EXPECT_EQ(m_Earnings->get_Amount(), 0.0) << "nothing is on offer before the next computation";
    m_Earnings->SetDoubled();
    EXPECT_FALSE(m_Earnings->get_Doubled()) << "there is no offer to double";

    // 50 seconds is below the minimum of 60 and counts only because 100 coins are still pending.
    ComeBackAfter(50.0);
    EXPECT_EQ(m_Earnings->pending, 150.0) << "the 100 coins not collected and 50 more";
    EXPECT_EQ(m_Earnings->get_AwayTime().get_TotalSeconds(), 150.0);
    m_Earnings->SetDoubled();
    m_Earnings->SetDoubled();
    EXPECT_EQ(m_Earnings->get_Amount(), 300.0) << "doubled once";

    // Taken after the doubling, so the one save expected below belongs to Collect.
    const size_t savesBefore = LocalSaves();
    double amount = 0.0;
    // The out parameter receives the doubled amount, 150 * 2 = 300, and the event carries the same
    // amount with the 150 seconds away.
    EXPECT_TRUE(m_Earnings->Collect(amount));
    EXPECT_EQ(amount, 300.0);
    ASSERT_EQ(EarningsListener::s_Collected.size(), 1u);
    EXPECT_EQ(EarningsListener::s_Collected[0].amount, 300.0);
    EXPECT_EQ(EarningsListener::s_Collected[0].awaySeconds, 150.0);
    EXPECT_TRUE(EarningsListener::s_Collected[0].doubled);
    EXPECT_FALSE(m_Earnings->get_Available());
    EXPECT_FALSE(m_Earnings->get_Doubled());
    EXPECT_EQ(m_Earnings->get_AwayTime(), System::TimeSpan::get_Zero());
    EXPECT_EQ(LocalSaves() - savesBefore, 1u);
    EXPECT_EQ(Stored()->pending, 0.0);
    EXPECT_FALSE(Stored()->doubled);

    SessionClock::GoingAway->Invoke(false);
    EXPECT_EQ(Stored()->totalAwaySeconds, 0.0) << "the away time starts again after a collection";
    // With nothing on offer Collect returns false, overwrites the 300 left in `amount` with 0 and
    // raises no event.
    EXPECT_FALSE(m_Earnings->Collect(amount));
    EXPECT_EQ(amount, 0.0);
    EXPECT_EQ(EarningsListener::s_Collected.size(), 1u);
}

TEST_F(OfflineEarningsTest, CollectingOnTheWelcomeBackScreenWritesTheCoinsIntoTheWalletsStore)
{
    SetStat(HeroRoster::kSecondCoinStat, 1.0f);
    SetStat(44, 3600.0f);
    ComeBackAfter(100.0);
    ASSERT_TRUE(m_Earnings->get_Available());
    // The time bonus comes on top of the amount as a share of it: 100 coins with a bonus of 0.5
    // would pay 150.
    const double offered = m_Earnings->get_Amount() * (1.0 + m_Earnings->get_TimeBonus());
    ASSERT_GT(offered, 0.0);
    Currency* coins = m_Progress->get_Wallet()->get_Coins();
    // Compared as a difference, so the test does not depend on the coins the wallet starts with.
    const double before = coins->get_Amount();

    auto* host = KestrumEngine::GameObject::New(Text("Welcome back"));
    auto* screen = host->AddComponent<WelcomeBackScreen>();
    screen->Setup();
    screen->Collect();
    screen->Collect();
    EXPECT_EQ(coins->get_Amount() - before, offered) << "a second press collects nothing more";
    // Read from the store itself and not from the wallet, to show that the collection was written.
    auto* stored = m_WalletStore->Get<Currency*>(Text(Wallet::kCoinsKey));
    ASSERT_NE(stored, nullptr) << "the wallet's store holds the coins without waiting for a quit";
    EXPECT_EQ(stored->get_Amount(), coins->get_Amount());
    EXPECT_FALSE(m_Earnings->get_Available());
    KestrumEngine::Object::DestroyImmediate(host);
}

TEST_F(OfflineEarningsTest, TheWelcomeBackBaseAmountTakesAMultiplierStatOfZeroOrBelowAsOne)
{
    SetStat(HeroRoster::kSecondCoinStat, 1.0f);
    SetStat(44, 3600.0f);
    ComeBackAfter(100.0);
    ASSERT_TRUE(m_Earnings->get_Available());
    auto* host = KestrumEngine::GameObject::New(Text("Welcome back"));
    auto* screen = host->AddComponent<WelcomeBackScreen>();
    // The base amount is the screen's amount divided by the stat. A stat of 4 divides by 4; 0 and
    // -2 are taken as 1, which avoids a division by zero and a negative base amount.
    const struct
    {
        float stat;
        double divisor;
    } cases[] = {{4.0f, 4.0}, {0.0f, 1.0}, {-2.0f, 1.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stat);
        SetStat(WelcomeBackScreen::kOfferMultiplierStat, c.stat);
        // Setup works out the amounts, so it runs again after each change of the stat. The offer
        // is never collected here and stays the same for all cases.
        screen->Setup();
        ASSERT_GT(screen->amount, 0.0);
        EXPECT_DOUBLE_EQ(screen->baseAmount, screen->amount / c.divisor);
    }
    KestrumEngine::Object::DestroyImmediate(host);
}

TEST_F(OfflineEarningsTest, LosingFocusAfterAnOfferCountsTheAbsenceOnlyOnce)
{
    SetStat(HeroRoster::kSecondCoinStat, 1.0f);
    SetStat(44, 3600.0f);
    EarningsListener::s_Ready = 0;
    ComeBackAfter(100.0);
    ASSERT_TRUE(m_Earnings->get_Available());
    // The player quits: the progress hears of the lost focus before the clock goes away.
    m_Progress->NotifyFocus(false, 30.0);
    // The 30 seconds passed with the lost focus add neither coins nor time, and no second Ready is
    // raised.
    EXPECT_EQ(m_Earnings->pending, 100.0) << "the same absence is not paid twice";
    EXPECT_EQ(m_Earnings->get_AwayTime().get_TotalSeconds(), 100.0);
    EXPECT_EQ(EarningsListener::s_Ready, 1);
    SessionClock::GoingAway->Invoke(false);
    EXPECT_EQ(Stored()->totalAwaySeconds, 100.0);
}

TEST_F(OfflineEarningsTest, DamagedStoredValuesReadAsZeroAndOfferNothing)
{
    struct Case
    {
        const char* name;
        // Raw texts that replace the record's numbers in the store, since a record made in code
        // could not hold something like "abc".
        const char* pendingText;
        const char* awayText;
        bool doubled;
    };
    const Case cases[] = {
        {"negative numbers", "-5", "-10", true},
        {"texts that are no numbers", "abc", "NaN", false},
        {"infinite numbers", "Infinity", "-Infinity", true},
    };
    SetStat(HeroRoster::kSecondCoinStat, 1.0f);
    SetStat(44, 3600.0f);
    corvane::String* key = Text(OfflineEarnings::kKey);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Writes a whole record first, so the doubled flag is valid and only the two numbers are
        // damaged afterwards.
        Store(0.0, 0.0, c.doubled);
        // A record's fields lie under keys of their own, which lets one field be overwritten
        // without touching the others.
        m_LocalStore->SetPrimitive(KeyValueStore::RecordFieldKey(key, Text("pending")), Text(c.pendingText));
        m_LocalStore->SetPrimitive(KeyValueStore::RecordFieldKey(key, Text("totalAwaySeconds")), Text(c.awayText));
        m_Earnings->Load();
        EXPECT_EQ(m_Earnings->pending, 0.0);
        EXPECT_EQ(m_Earnings->totalAwaySeconds, 0.0);
        // The flag is kept even when both numbers beside it are unreadable.
        EXPECT_EQ(m_Earnings->get_Doubled(), c.doubled);

        const size_t savesBefore = LocalSaves();
        ComeBackAfter(10.0);
        EXPECT_FALSE(m_Earnings->get_Available());
        EXPECT_EQ(LocalSaves(), savesBefore) << "a short absence with nothing pending saves nothing";
    }

    m_Earnings->Delete();
    EXPECT_EQ(Stored(), nullptr);
    // Looks at the raw keys as well, because a field left behind would not show up when the record
    // as a whole reads as null.
    for (const std::string& stored : KeysOf(m_LocalStore))
        EXPECT_EQ(stored.find(OfflineEarnings::kKey), std::string::npos) << stored;
    m_Earnings->Load();
    EXPECT_EQ(m_Earnings->pending, 0.0);
    EXPECT_FALSE(m_Earnings->get_Doubled()) << "nothing stored: all zero";
}
}
