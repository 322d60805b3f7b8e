/*
 * Raises the game's static events by hand and checks which integer keys the first-events model
 * marks, when it drops each handler, and that marks survive a save. The fixture empties the
 * events, builds a progress whose model subscribes to them, and hooks a static recorder to Marked.
 * A test then invokes an event, and the model's answer is read both from IsMarked and from the
 * recorder. The events and the recorder are static and outlive a test, so the order of clearing,
 * building and unbinding matters.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/FirstEventsModel.h"
#include "Game/Model/Screens/ScreenEvents.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Views/Screens/EngagementPromptScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace first_events_model_tests
{
// Notes every mark.
class MarkListener : public corvane::Object
{
    CORVANE_CLASS(MarkListener, corvane::Object)

public:
    // Static, because the delegate in SetUp is bound with a null target. The list is shared by the
    // tests, so SetUp empties it before a test reads it.
    static void OnMarked(int32_t key) { s_Marked.push_back(key); }
    static inline std::vector<int32_t> s_Marked;
};
}

// Registers OnMarked by name, which lets SetUp find it through FindMethod with a parameter count
// of 1.
CORVANE_DEFINE_CLASS(first_events_model_tests::MarkListener, GameAssembly, "Tests", "MarkListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnMarked))

namespace first_events_model_tests
{
// A progress whose first-events model listens, and a listener on its marks.
class FirstEventsModelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Only this progress's model listens: earlier tests' models may still be subscribed.
        ClearEvents();
        // Has to come after ClearEvents, which would otherwise wipe the handlers this progress's
        // model has just added.
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        m_Model = m_Progress->get_FirstEvents();
        MarkListener::s_Marked.clear();
        // A plain assignment, not a combine: it replaces whatever listener was there, so the
        // recorder hears each mark once.
        FirstEventsModel::Marked = static_cast<FirstEventMarked*>(
            System::MulticastDelegate::New(corvane::ClassOf<FirstEventMarked>(), nullptr,
                                           *corvane::ClassOf<MarkListener>().FindMethod("OnMarked", 1)));
    }
    void TearDown() override
    {
        // Unbinds while the model still exists in the fixture, before the events are emptied and
        // the base fixture is torn down.
        m_Model->Unbind();
        FirstEventsModel::Marked = nullptr;
        ClearEvents();
        GameFixture::TearDown();
    }
    // A null event field means that nobody is subscribed. The tests rely on this when they compare
    // an event with nullptr to see that the model's handler has left.
    static void ClearEvents()
    {
        UpgradeItem::Used = nullptr;
        ItemCollection::ItemBought = nullptr;
        HeroRoster::HeroUnlocked = nullptr;
        ScreenEvents::EngagementAccepted = nullptr;
        IdFlagsModel::IdAdded = nullptr;
    }
    // The category sits on the definition, not on the item, so an item needs a definition of its
    // own for a handler to tell the categories apart.
    static UpgradeItem* ItemOfCategory(int32_t category)
    {
        auto* definition = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
        definition->category = category;
        return UpgradeItem::New(1, definition, 1);
    }
    // The hero type is read from the table row's kind, so the definition gets a fresh row here
    // instead of a lookup in a loaded table.
    static HeroUnlockedArgs* UnlockOfType(int32_t type)
    {
        HeroDefinition* definition = kestrum::test::NewHeroDefinition("hero");
        definition->m_TableRow = static_cast<HeroRow*>(corvane::NewObject(corvane::ClassOf<HeroRow>()));
        definition->m_TableRow->kind = type;
        return HeroUnlockedArgs::New(HeroState::New(definition, 1), true);
    }
    // Needs a handler that is still subscribed: Used returns to null once all its keys are marked,
    // and a call after that would go through a null delegate.
    static void Use(int32_t category) { UpgradeItem::Used->Invoke(ItemOfCategory(category)); }
    static void Unlock(int32_t type) { HeroRoster::HeroUnlocked->Invoke(UnlockOfType(type)); }

    PlayerProgress* m_Progress = nullptr;
    FirstEventsModel* m_Model = nullptr;
};

TEST_F(FirstEventsModelTest, EachListenedEventMarksItsKeyOnce)
{
    struct Case
    {
        const char* event;
        std::function<void()> raise;
        int32_t key;
    };
    // The five used categories may come in any order, but each may appear just once. The fifth of
    // them ends the used handler, so a sixth Use in this table would find Used null.
    const Case cases[] = {
        {"item category 0 used", [] { Use(0); }, 12},
        {"item category 1 used", [] { Use(1); }, 19},
        {"item category 2 used", [] { Use(2); }, 8},
        {"item category 3 used", [] { Use(3); }, 20},
        {"item category 4 used", [] { Use(4); }, 16},
        {"hero type 1 unlocked", [] { Unlock(1); }, 9},
        {"hero type 2 unlocked", [] { Unlock(2); }, 15},
        {"hero type 3 unlocked", [] { Unlock(3); }, 17},
        {"hero type 4 unlocked", [] { Unlock(4); }, 18},
        {"hero type 5 unlocked", [] { Unlock(5); }, 21},
        {"hero type 6 unlocked", [] { Unlock(6); }, 22},
        {"id 5 added", [] { IdFlagsModel::IdAdded->Invoke(5); }, 10},
        {"id 13 added", [] { IdFlagsModel::IdAdded->Invoke(13); }, 13},
        {"item category 0 bought", [] { ItemCollection::ItemBought->Invoke(ItemOfCategory(0)); }, 14},
        {"prompt accepted", [] { EngagementPromptScreen::RaiseAccepted(); }, 11},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.event);
        // Emptied for each case, so the comparison below sees this case's marks and not those of
        // earlier rows.
        MarkListener::s_Marked.clear();
        c.raise();
        EXPECT_TRUE(m_Model->IsMarked(c.key));
        // Comparing the whole list catches a missing mark, a wrong key and a key announced twice
        // in one go.
        EXPECT_EQ(MarkListener::s_Marked, std::vector<int32_t>{c.key});
    }
    EXPECT_EQ(ItemCollection::ItemBought, nullptr) << "key 14 marked, the bought handler left";
    EXPECT_EQ(ScreenEvents::EngagementAccepted, nullptr) << "the accepted handler marks once";
    EXPECT_EQ(UpgradeItem::Used, nullptr) << "keys 8, 12, 16, 19 and 20 marked, the used handler left";
    // The table stops at hero type 6 on purpose. Type 7 marks key 23 and would end the handler,
    // which has a test of its own below.
    EXPECT_NE(HeroRoster::HeroUnlocked, nullptr) << "only key 23 ends the hero handler";
    EXPECT_NE(IdFlagsModel::IdAdded, nullptr) << "the id handler always stays";
}

TEST_F(FirstEventsModelTest, EventsOutsideTheTableMarkNothingAndKeepTheirHandlers)
{
    // Values just past the known ranges: categories run from 0 to 4 and hero types from 1 to 7, so
    // 5, 0 and 8 lie right outside them.
    Use(5);
    Unlock(0);
    Unlock(8);
    IdFlagsModel::IdAdded->Invoke(6);
    // Category 1 counts when used (key 19) but not when bought; a purchase marks a key for
    // category 0.
    ItemCollection::ItemBought->Invoke(ItemOfCategory(1));
    EXPECT_TRUE(MarkListener::s_Marked.empty());
    EXPECT_NE(UpgradeItem::Used, nullptr);
    EXPECT_NE(ItemCollection::ItemBought, nullptr);
    EXPECT_NE(HeroRoster::HeroUnlocked, nullptr);
}

TEST_F(FirstEventsModelTest, TheLastHeroTypeFirstEndsTheHeroHandler)
{
    // The fixture is new, so the keys of types 1 to 6 are still unmarked here. The handler leaves
    // all the same: key 23 alone decides it, unlike the used handler, which waits for all five of
    // its keys.
    Unlock(7);
    EXPECT_TRUE(m_Model->IsMarked(23));
    EXPECT_EQ(HeroRoster::HeroUnlocked, nullptr);
}

TEST_F(FirstEventsModelTest, AMarkedKeyIsNotMarkedOrAnnouncedAgainAndIsKeptInTheStore)
{
    // TryMark returns whether this call set the mark, so the second call answers false and must
    // not raise Marked again.
    EXPECT_TRUE(m_Model->TryMark(3));
    EXPECT_FALSE(m_Model->TryMark(3));
    EXPECT_EQ(MarkListener::s_Marked, std::vector<int32_t>{3});
    m_Model->Save();
    // Built on the same four stores after Save, so key 3 can reach this second progress through
    // the stored data alone. Key 4 is the counter-check that unmarked keys stay unmarked.
    PlayerProgress* reread = PlayerProgress::CreatePassive(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore);
    EXPECT_TRUE(reread->get_FirstEvents()->IsMarked(3));
    EXPECT_FALSE(reread->get_FirstEvents()->IsMarked(4));
}

TEST_F(FirstEventsModelTest, ABoughtItemRaisesItemBoughtAfterItsLevelAndFlags)
{
    ItemCollection* items = m_Progress->get_OwnedItems();
    UpgradeItem* item = ItemOfCategory(0);
    // Level 0 under a maximum of 5 leaves room for the upgrade. If Upgrade refused, the ASSERT
    // would stop the test before the marks are read.
    item->set_Level(0);
    item->get_Definition()->maxLevel = 5;
    ASSERT_TRUE(items->Upgrade(item, false));
    // Key 14 belongs to a bought item of category 0. The test never invokes ItemBought itself, so
    // the mark proves that Upgrade raised it.
    EXPECT_TRUE(m_Model->IsMarked(14));
    EXPECT_TRUE(m_Progress->get_IdFlags()->Contains(ItemCollection::kPurchaseFlag));
}
}
