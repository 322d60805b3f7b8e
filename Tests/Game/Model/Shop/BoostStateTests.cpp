// The boost state: entries only from the store, the earliest expiry and the once-a-second check,
// the counter, and a stored expiry that never grants a boost by itself.

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Game/Model/Shop/ShopTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace boost_state_tests
{
using namespace kestrum::test::shop;
using System::DateTime;

// Counts the boost state's change events.
class BoostStateChanges : public corvane::Object
{
    // OnChanged is registered at the end of the file, which lets SetUp find it by name with zero
    // parameters.
    CORVANE_CLASS(BoostStateChanges, corvane::Object)
    static void OnChanged() { ++s_Count; }
    static inline int s_Count = 0;
};

// A handler of one product with a fixed answer.
class BoostEffectProbe : public BoostEffect
{
    // The answer is set when the probe is made and ignores the progress passed in, so a test can
    // tell which of two probes with the same id was asked.
    CORVANE_CLASS(BoostEffectProbe, BoostEffect)
    static BoostEffectProbe* New(int32_t product, bool usable)
    {
        auto* probe = static_cast<BoostEffectProbe*>(corvane::NewObject(corvane::ClassOf<BoostEffectProbe>()));
        probe->product = product;
        probe->usable = usable;
        return probe;
    }
    int32_t get_ProductId() override { return product; }
    bool IsUsable(PlayerProgress*) override { return usable; }
    int32_t product = 0;
    bool usable = false;
};

class BoostStateTest : public ShopStoreTest
{
protected:
    void SetUp() override
    {
        ShopStoreTest::SetUp();
        // The state belongs to the player's progress, which the base SetUp must have prepared
        // before this line.
        m_State = m_Progress->get_PurchaseState();
        // The counter is static and must be back at zero before the delegate below starts adding
        // to it.
        BoostStateChanges::s_Count = 0;
        PurchaseStateModel::PurchasesChanged = static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                           *corvane::ClassOf<BoostStateChanges>().FindMethod("OnChanged", 0)));
        // The offset and the synced flag are static and shared with everything that reads the
        // clock. They are saved here and put back in TearDown, or the time added by Advance would
        // carry over into later tests.
        m_SavedOffset = ServerClock::offsetTicks;
        m_SavedSynced = ServerClock::isSynced;
        ServerClock::isSynced = true;
    }
    void TearDown() override
    {
        ServerClock::offsetTicks = m_SavedOffset;
        ServerClock::isSynced = m_SavedSynced;
        ShopStoreTest::TearDown();
    }
    // The backend clock moves on by the seconds.
    static void Advance(double seconds) { ServerClock::offsetTicks += static_cast<int64_t>(seconds * 1e7); }

    // Borrowed from m_Progress; the fixture never frees it.
    PurchaseStateModel* m_State = nullptr;
    int64_t m_SavedOffset = 0;
    bool m_SavedSynced = false;
};

TEST_F(BoostStateTest, TheEarliestExpiryIsWatchedAndTheCheckAfterItRefreshesWithinASecond)
{
    // Read once and reused, so that the expected expiry equals the stored one to the tick. A
    // second reading could already be later.
    const DateTime now = ServerClock::get_Now();
    m_State->SetActiveUntil(1, now.AddHours(2));
    m_State->SetActiveUntil(2, now.AddSeconds(10));
    // Entry 2 was set last but ends first, so the watched expiry is the smallest of the two, not
    // the first or the latest one set.
    EXPECT_EQ(m_State->get_NextExpiry(), now.AddSeconds(10));
    EXPECT_TRUE(m_State->IsActive(1));
    EXPECT_TRUE(m_State->IsActive(2));

    m_State->Tick(0.5f); // the first tick checks; nothing has expired
    // The zero also shows that SetActiveUntil raises no event by itself, so every count in this
    // test comes from a refresh.
    EXPECT_EQ(BoostStateChanges::s_Count, 0);
    // Adds 11 * 1e7 = 110,000,000 ticks, which puts the clock one second past the end of entry 2,
    // while entry 1 still has almost two hours left.
    Advance(11);
    EXPECT_FALSE(m_State->IsActive(2)) << "inactive at its expiry, before any refresh";
    // Only 0.4 seconds have passed since the check made by the first tick, so the expired entry is
    // not noticed yet.
    m_State->Tick(0.4f);
    EXPECT_EQ(BoostStateChanges::s_Count, 0) << "one check a second";
    // 0.4 + 0.7 = 1.1 seconds since the last check, so this tick checks again, finds the passed
    // expiry and refreshes.
    m_State->Tick(0.7f);
    EXPECT_EQ(BoostStateChanges::s_Count, 1) << "refreshed within a second after the expiry";
    // The store holds no subscription for either: the refresh took both entries away.
    EXPECT_FALSE(m_State->IsActive(1));
    // Entry 1 had time left and is gone all the same: a refresh goes by what the store holds, not
    // by the remaining time.
    EXPECT_EQ(m_State->GetExpiry(1), DateTime::get_MinValue());
    // With no entries left there is nothing to watch, which is again written as the smallest date.
    EXPECT_EQ(m_State->get_NextExpiry(), DateTime::get_MinValue());
}

TEST_F(BoostStateTest, ARefreshClearsEveryIdTheStoreDoesNotBackAndAnnouncesOnce)
{
    const DateTime now = ServerClock::get_Now();
    m_State->SetActiveUntil(1, now.AddDays(1));
    m_State->SetActiveUntil(9, now.AddDays(1)); // no catalog row
    // Called directly, without a tick or an expired entry, so both entries are removed only
    // because the store does not back them.
    m_State->Refresh();
    EXPECT_FALSE(m_State->IsActive(1));
    EXPECT_FALSE(m_State->IsActive(9));
    // Two entries go but listeners hear one event, raised for the refresh as a whole and not per
    // id.
    EXPECT_EQ(BoostStateChanges::s_Count, 1);
    EXPECT_FALSE(m_State->IsActive(42));
    EXPECT_EQ(m_State->GetExpiry(42), DateTime::get_MinValue()) << "an unknown id";
}

TEST_F(BoostStateTest, WithoutAReadyManagerARefreshIsLoggedAndChangesNothing)
{
    m_State->SetActiveUntil(1, ServerClock::get_Now().AddDays(1));
    // The manager itself stays in place and only loses its control, which is enough to make it
    // count as not initialised. The ASSERT confirms that before the refresh is tried.
    PurchaseManager::get_Instance()->m_Control = nullptr;
    ASSERT_FALSE(PurchaseManager::IsInitialised());
    m_State->Refresh();
    EXPECT_EQ(ErrorsContaining(PurchaseStateModel::kNotReadyError), 1);
    // A refresh that cannot ask the store must not take a running boost from the player, so the
    // entry stays and no event is raised.
    EXPECT_TRUE(m_State->IsActive(1));
    EXPECT_EQ(BoostStateChanges::s_Count, 0);
}

TEST_F(BoostStateTest, AnEditedStoredExpiryGrantsNoBoost)
{
    KeyValueStore* store = m_State->get_Store();
    // Writes the expiry straight into the key-value store under the key the state uses for id 1,
    // going round SetActiveUntil. Load then meets a date thirty days ahead that no purchase put
    // there.
    store->Set<DateTime>(PurchaseStateModel::KeyOf(1), ServerClock::get_Now().AddDays(30));
    m_State->Load();
    EXPECT_FALSE(m_State->IsActive(1));
}

TEST_F(BoostStateTest, TheCounterIsNeverNegativeAndSurvivesALoad)
{
    // A negative value is raised to zero, not refused: -5 reads back as 0.
    m_State->SetCounter(-5);
    EXPECT_EQ(m_State->get_Counter(), 0);
    m_State->SetCounter(3);
    // The plain setter changes only the value in memory. Load therefore replaces the 7 with the
    // stored 3; if this setter stored its value too, 7 would come back.
    m_State->set_Counter(7);
    m_State->Load();
    EXPECT_EQ(m_State->get_Counter(), 3) << "what SetCounter stored comes back";
}

TEST_F(BoostStateTest, AnEffectIsUsableOnlyThroughItsHandlerAndTheFirstHandlerOfAnIdStays)
{
    EXPECT_FALSE(m_State->IsEffectUsable(7)) << "no handler";
    EXPECT_EQ(m_State->GetEffectValue(7), nullptr);
    // A registry of the test's own, separate from the one m_State asks, so the probes do not touch
    // the state.
    BoostEffectRegistry* registry = BoostEffectRegistry::New();
    registry->Register(BoostEffectProbe::New(7, true));
    // The second probe answers false on purpose: had it replaced the first, the check for id 7
    // below would fail.
    registry->Register(BoostEffectProbe::New(7, false));
    EXPECT_EQ(ErrorsContaining(BoostEffectRegistry::kDuplicateAfter), 1);
    EXPECT_TRUE(registry->IsUsable(7, m_Progress)) << "the first handler is kept";
    EXPECT_FALSE(registry->IsUsable(2, m_Progress));

    // No probe with this id was added before, yet it already counts as a duplicate, because a new
    // registry starts with the pack boost's handler. The expected 2 is the earlier duplicate plus
    // this one.
    registry->Register(BoostEffectProbe::New(CoinPackDef::kPackBoostId, true));
    EXPECT_EQ(ErrorsContaining(BoostEffectRegistry::kDuplicateAfter), 2) << "the pack boost's handler is built in";
}

// The pack boost's effect takes hold while its row is offered and the player can still buy a pack it
// enlarges; its value is the row's share.
TEST_F(BoostStateTest, ThePackBoostIsUsableWhileItsRowIsOfferedAndAGemPackIsOnSaleToThePlayer)
{
    // The last field is the expected usability. The expected effect value is worked out in the
    // loop instead, because it depends on the row alone and not on the packs.
    struct Case
    {
        const char* name;
        bool rowPresent;
        bool enabled;
        double value;
        std::vector<CoinPackDef*> packs;
        bool boughtBefore;
        bool usable;
    };
    const Case cases[] = {
        {"a gem pack on sale", true, true, 0.5, {Pack("gems.small", 0, 100, 1)}, false, true},
        {"no row for the boost", false, true, 0.5, {Pack("gems.small", 0, 100, 1)}, false, false},
        {"the row is switched off", true, false, 0.5, {Pack("gems.small", 0, 100, 1)}, false, false},
        {"the row adds nothing", true, true, 0.0, {Pack("gems.small", 0, 100, 1)}, false, false},
        {"only packs of another currency", true, true, 0.5, {Pack("mist.small", 4, 20, 1)}, false, false},
        {"no packs at all", true, true, 0.5, {}, false, false},
        {"the starter pack before any purchase", true, true, 0.5, {Pack("gems.starter", 0, 250, 0, true)}, false, true},
        {"the starter pack after a purchase", true, true, 0.5, {Pack("gems.starter", 0, 250, 0, true)}, true, false},
    };
    for (const Case& c : cases)
    {
        // Each case replaces the boost rows and the packs completely, so nothing is left from the
        // case before. The missing row is an empty array, not null.
        m_Catalog->Boosts = c.rowPresent ? Rows({Boost("boost.1", 1, c.enabled, c.value)}) : Rows<BoostProductDef>({});
        auto* packs = corvane::Array<CoinPackDef*>::New(c.packs.size());
        for (size_t i = 0; i < c.packs.size(); ++i)
            (*packs)[i] = c.packs[i];
        m_Catalog->CoinPacks = packs;
        // Written in both directions, since an earlier case may have left a 1. A value above zero
        // means the player has bought before, which takes the starter pack off sale.
        m_Progress->get_KeyedValues()->Set(static_cast<KeyedValueKey>(0), c.boughtBefore ? 1 : 0);
        EXPECT_EQ(m_State->IsEffectUsable(CoinPackDef::kPackBoostId), c.usable) << c.name;
        corvane::Object* value = m_State->GetEffectValue(CoinPackDef::kPackBoostId);
        // Being offered is not the same as being usable: with no packs at all the row still gives
        // its value 0.5, while IsEffectUsable is false.
        const bool offered = c.rowPresent && c.enabled && c.value > 0.0;
        // An ASSERT, so that the unboxing below never runs on a null value.
        ASSERT_EQ(value != nullptr, offered) << c.name;
        if (offered)
            EXPECT_EQ(*static_cast<double*>(corvane::Unbox(value)), c.value) << c.name;
    }
}
}

// No methods are listed, unlike for BoostStateChanges, because the probe is reached through its
// virtual overrides and never looked up by name.
CORVANE_DEFINE_CLASS(boost_state_tests::BoostEffectProbe, GameAssembly, "Tests", "BoostEffectProbe",
                     corvane::kClassPublic)
CORVANE_DEFINE_CLASS(boost_state_tests::BoostStateChanges, GameAssembly, "Tests", "BoostStateChanges",
                     corvane::kClassPublic, CORVANE_METHOD(OnChanged))
