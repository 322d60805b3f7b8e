/*
 * Checks what a slot prize reports when it is fired or granted, and how a portal fight hands over
 * its prize and holds the game meanwhile. Prizes and portals show their effects through static
 * events, the game clock and the gameplay locks; small recording classes hang on these and append
 * to static lists that the tests compare. The fixture installs game data, runs a fresh player
 * progress and hooks the prize events, then undoes this afterwards. Portal tests must also install
 * encounter rows before they start a portal, and those that set a clock take it down themselves.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Common/DropTable.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Screens/AmountPrize.h"
#include "Game/Model/Screens/ItemPrize.h"
#include "Game/Model/Screens/PortalEncounter.h"
#include "Game/Model/Stats/GameTime.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace slot_prize_tests
{
// Notes what the prize events carry.
class PrizeListener : public corvane::Object
{
    CORVANE_CLASS(PrizeListener, corvane::Object)
    static void OnFired(OneShotSignal* prize) { s_Fired.push_back(prize); }
    // Keeps the mode carried by the grant, not the one passed to Grant, so a mode changed on the
    // way shows up in the list.
    static void OnAmountGranted(AmountPrizeGrant* grant) { s_AmountGrants.push_back(grant->mode); }
    static void OnItemGranted(ItemPrizeGrant* grant) { s_ItemGrants.push_back(grant->Item->get_Level()); }
    static inline std::vector<OneShotSignal*> s_Fired;
    static inline std::vector<int32_t> s_AmountGrants;
    static inline std::vector<int32_t> s_ItemGrants;
};

// A game clock that notes every pause change.
class PortalTestClock : public corvane::Object
{
    CORVANE_CLASS(PortalTestClock, corvane::Object)
    System::DateTime Now() { return System::DateTime::get_UtcNow(); }
    void SetPaused(bool paused) { s_Pauses.push_back(paused); }
    // The fixture doesn't empty this list, so a test that reads it clears it first.
    static inline std::vector<bool> s_Pauses;
};

// A prize that notes how its portal told it that it ended.
class EndNotedPrize : public SlotPrize
{
    CORVANE_CLASS(EndNotedPrize, SlotPrize)
    void Grant(bool, int32_t) override {}
    void Claim() override {}
    void OnPortalEnded(bool beaten, int32_t kind) override { s_Ends.push_back({beaten, kind}); }
    static inline std::vector<std::pair<bool, int32_t>> s_Ends;
};
}

CORVANE_DEFINE_CLASS(slot_prize_tests::PrizeListener, GameAssembly, "Tests", "PrizeListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnFired), CORVANE_METHOD(OnAmountGranted), CORVANE_METHOD(OnItemGranted))
CORVANE_DEFINE_CLASS(slot_prize_tests::PortalTestClock, GameAssembly, "Tests", "PortalTestClock", corvane::kClassPublic,
                     corvane::Implements<BoostClock>(), CORVANE_METHOD(Now), CORVANE_METHOD(SetPaused))
CORVANE_DEFINE_CLASS(slot_prize_tests::EndNotedPrize, GameAssembly, "Tests", "EndNotedPrize", corvane::kClassPublic)

namespace slot_prize_tests
{
// Wraps a static PrizeListener method in a delegate of the event's type; the target is null
// because the method has no instance. The lookup result is dereferenced at once, so the name must
// belong to a registered method with one parameter.
template<class Event>
Event* ListenerCall(const char* method)
{
    return static_cast<Event*>(System::MulticastDelegate::New(
        corvane::ClassOf<Event>(), nullptr, *corvane::ClassOf<PrizeListener>().FindMethod(method, 1)));
}

// A running game with three items (item 2 owned) and drop tables without drops.
class SlotPrizeTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Installed->data->dropTable = KestrumEngine::ScriptableObject::CreateInstance<DropTable>();
        m_Installed->data->dropEntryTable = KestrumEngine::ScriptableObject::CreateInstance<DropEntryTable>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        auto* definitions = corvane::Array<ItemDefinition*>::New(3);
        for (int32_t i = 0; i < 3; ++i)
            (*definitions)[i] = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
        m_Items = m_Progress->get_OwnedItems();
        m_Items->SetDefinitions(definitions);
        // Level 4 differs from the 1 that a newly given item gets, so a test can tell an owned
        // item left alone from one just granted.
        m_Items->SetLevel(m_Items->GetItem(2), 4);
        OneShotSignal::Fired = ListenerCall<OneShotSignalFired>("OnFired");
        AmountPrize::Granted = ListenerCall<AmountPrizeGranted>("OnAmountGranted");
        ItemPrize::Granted = ListenerCall<ItemPrizeGranted>("OnItemGranted");
        PrizeListener::s_Fired.clear();
        PrizeListener::s_AmountGrants.clear();
        PrizeListener::s_ItemGrants.clear();
    }
    void TearDown() override
    {
        OneShotSignal::Fired = nullptr;
        AmountPrize::Granted = nullptr;
        ItemPrize::Granted = nullptr;
        // The tap model is released while its progress is still the running one; the progress is
        // taken out next, and the game data goes last before the base fixture.
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }

    // An encounter table that reaches the portal's row, every row of one part.
    void InstallPortalDefinitions()
    {
        auto* table = KestrumEngine::ScriptableObject::CreateInstance<EncounterTable>();
        // One more than the index, so that the portal's own row exists; the loop runs up to and
        // including it.
        table->rows = corvane::Array<EncounterDefinition*>::New(SlotPrize::kPortalDefinitionIndex + 1);
        for (int32_t i = 0; i <= SlotPrize::kPortalDefinitionIndex; ++i)
        {
            (*table->rows)[i] =
                static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
            (*table->rows)[i]->partCount = 1;
        }
        m_Installed->data->encounterTable = table;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    ItemCollection* m_Items = nullptr;
};

TEST_F(SlotPrizeTest, APrizeFiresOnceHoweverOftenItIsClaimed)
{
    ItemPrize* prize = ItemPrize::New(m_Items->GetItem(1));
    prize->Claim();
    // Claim has already fired the prize, so this call adds nothing: one entry in the list, not
    // two.
    prize->Fire();
    EXPECT_TRUE(prize->claimed);
    EXPECT_EQ(PrizeListener::s_Fired, std::vector<OneShotSignal*>{prize});
    OneShotSignal::Fired = nullptr;
    // This is a new prize, so no earlier claim holds it back; only the missing listener keeps the
    // count at 1.
    ItemPrize::New(nullptr)->Fire();
    EXPECT_EQ(PrizeListener::s_Fired.size(), 1u) << "without listeners nothing is raised";
}

TEST_F(SlotPrizeTest, AnAmountPrizeReportsTheGrantsModeWithThreeAsOne)
{
    // One prize object can be granted again and again, unlike Fire, which works once. Five grants
    // give five entries, and only mode 3 changes, to 1.
    AmountPrize* prize = AmountPrize::New(false, 5);
    for (int32_t mode : {0, 1, 2, 3, 4})
        prize->Grant(true, mode);
    EXPECT_EQ(PrizeListener::s_AmountGrants, (std::vector<int32_t>{0, 1, 2, 1, 4}));
}

TEST_F(SlotPrizeTest, AnItemPrizeGivesAnItemNotOwnedAndStillReportsAnOwnedOne)
{
    // Only growth is asked for below, so the number of saves one grant makes stays open.
    const int savesBefore = static_cast<int>(SavesOf(m_Items->get_Store()).size());
    ItemPrize::New(m_Items->GetItem(1))->Grant(false, 1);
    EXPECT_EQ(m_Items->GetItem(1)->get_Level(), 1);
    EXPECT_GT(static_cast<int>(SavesOf(m_Items->get_Store()).size()), savesBefore) << "the free item is saved";
    ItemPrize::New(m_Items->GetItem(2))->Grant(false, 1);
    EXPECT_EQ(m_Items->GetItem(2)->get_Level(), 4) << "an owned item is not changed";
    // A prize without an item gives nothing and raises no event, which is why the list ends with
    // two entries: 1 for the new item and 4 for the owned one.
    ItemPrize::New(nullptr)->Grant(false, 1);
    EXPECT_EQ(PrizeListener::s_ItemGrants, (std::vector<int32_t>{1, 4}));
}

TEST_F(SlotPrizeTest, BeatingAPortalClaimsItsPrizeAndHoldsTheGameUntilItEnds)
{
    InstallPortalDefinitions();
    GameTime::SetClock(corvane::NewObject(corvane::ClassOf<PortalTestClock>()));
    PortalTestClock::s_Pauses.clear();
    GameplayLocks* locks = m_Progress->get_GameplayLocks();

    ItemPrize* idle = ItemPrize::New(m_Items->GetItem(1));
    PortalEncounter* notStarted = PortalEncounter::New(idle, nullptr, 1, 0);
    notStarted->KillNow();
    notStarted->End();
    EXPECT_FALSE(idle->claimed) << "a portal never started is never beaten";

    ItemPrize* prize = ItemPrize::New(m_Items->GetItem(1));
    PortalEncounter* portal = PortalEncounter::New(prize, nullptr, 1, 0);
    portal->Reset(nullptr);
    portal->Start();
    portal->KillNow();
    EXPECT_TRUE(prize->claimed);
    EXPECT_TRUE(locks->get_IsLocked());
    EXPECT_DOUBLE_EQ(portal->totalHealth, PortalEncounter::ComputeHealth(prize)) << "the portal stands full again";
    portal->End();
    EXPECT_FALSE(locks->get_IsLocked());
    // The list was cleared before the idle portal, so exactly one pause and one resume also shows
    // that the idle portal never touched the clock.
    EXPECT_EQ(PortalTestClock::s_Pauses, (std::vector<bool>{true, false}));
    GameTime::SetClock(nullptr);
}

// Each row: whether the portal was beaten, the end flags raised from outside before its end, and what
// the end does: let go of the game (unlock, clock resumed) and tell the prize.
TEST_F(SlotPrizeTest, APortalsEndFollowsItsEndFlags)
{
    InstallPortalDefinitions();
    GameTime::SetClock(corvane::NewObject(corvane::ClassOf<PortalTestClock>()));
    GameplayLocks* locks = m_Progress->get_GameplayLocks();
    const struct
    {
        const char* what;
        bool beaten;
        bool firstFlag;
        bool secondFlag;
        // Follows the first flag alone, whether the defeat or the table raised it.
        bool letsGo;
        // Needs both flags: in the second row the defeat raises the first and the table the
        // second, while either flag alone tells the prize nothing.
        bool toldPrize;
    } cases[] = {
        {"beaten: the defeat raises the first flag", true, false, false, true, false},
        {"beaten and done for good", true, false, true, true, true},
        {"not beaten, both flags raised", false, true, true, true, true},
        {"not beaten, first flag only", false, true, false, true, false},
        {"not beaten, no flag", false, false, false, false, false},
        {"not beaten, second flag only", false, false, true, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PortalEncounter* portal = PortalEncounter::New(
            static_cast<EndNotedPrize*>(corvane::NewObject(corvane::ClassOf<EndNotedPrize>())), nullptr, 1, 0);
        portal->Reset(nullptr);
        portal->Start();
        if (c.beaten)
            portal->KillNow();
        // Keeps a flag the defeat has already raised. A plain assignment would put it back to
        // false in the first two rows, where firstFlag is false, and the portal would no longer
        // let go.
        portal->firstEndFlag = portal->firstEndFlag || c.firstFlag;
        portal->secondEndFlag = c.secondFlag;
        // Locked by hand so that beaten and unbeaten portals reach End in the same state; the
        // check afterwards then shows whether End released the lock.
        locks->locked = true;
        // Cleared right before End, so a pause that came with the fight isn't counted.
        PortalTestClock::s_Pauses.clear();
        EndNotedPrize::s_Ends.clear();
        portal->End();
        EXPECT_EQ(locks->get_IsLocked(), !c.letsGo);
        EXPECT_EQ(PortalTestClock::s_Pauses, c.letsGo ? std::vector<bool>{false} : std::vector<bool>{});
        using Ends = std::vector<std::pair<bool, int32_t>>;
        // The prize hears whether the portal was beaten, not the flags: the third row expects
        // false with the initial kind.
        const Ends told = c.toldPrize ? Ends{{c.beaten, PortalEncounter::kInitialKind}} : Ends{};
        EXPECT_EQ(EndNotedPrize::s_Ends, told);
    }
    // The last row leaves the lock on, since its portal doesn't let go.
    locks->locked = false;
    GameTime::SetClock(nullptr);
}

// Each row: the hit's kind and whether it takes health off the portal.
TEST_F(SlotPrizeTest, OnlyThePlayersOwnTapsTakeHealthOffAPortal)
{
    InstallPortalDefinitions();
    const struct
    {
        int32_t kind;
        const char* what;
        bool hurts;
    } cases[] = {{1, "a tap", true},
                 {2, "an automatic tap", false},
                 {4, "the heroes' damage", false},
                 {0, "a released burst", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PortalEncounter* portal = PortalEncounter::New(AmountPrize::New(false, 1), nullptr, 1, 0);
        portal->Reset(nullptr);
        portal->Start();
        // Read after Start; the expected value is then full or full - 1.0, so a tap's damage
        // arrives unscaled.
        const double full = portal->get_RemainingHealth();
        portal->TakeHit(c.kind, 1.0);
        EXPECT_DOUBLE_EQ(portal->get_RemainingHealth(), c.hurts ? full - 1.0 : full);
        portal->End();
    }
}
}
