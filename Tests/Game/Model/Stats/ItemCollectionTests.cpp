/*
 * Drives an item collection through level changes, saving, loading and timed use, and compares the
 * events raised on the way. Static handlers write each event as a short string into one shared
 * list, so a test can check both the order and the level seen by each handler. SetUp empties that
 * list and fills the static event slots before it builds the collection on the progress store.
 * TearDown sets the slots and the game clock back to null, because they would otherwise carry over
 * into the next test.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Stats/GameTime.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/ItemDefinitionTable.h"
#include "Tests/Game/Model/Stats/StatsTestClock.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ItemEventsProbe
{
// Notes the item events as "kind id:level".
class ItemListener : public corvane::Object
{
    CORVANE_CLASS(ItemListener, corvane::Object)
    static void Note(const char* kind, UpgradeItem* item)
    {
        // The level is read while the event is being raised, so a note such as "level 2:3" also
        // shows that the new level was in place before the handler ran.
        s_Notes.push_back(std::string(kind) + " " + std::to_string(item->get_Id()) + ":" +
                          std::to_string(item->get_Level()));
    }
    static void OnLevel(UpgradeItem* item) { Note("level", item); }
    static void OnChanged(UpgradeItem* item) { Note("changed", item); }
    static void OnUsed(UpgradeItem* item) { Note("used", item); }
    static inline std::vector<std::string> s_Notes;
};
}

// Handler looks these methods up by name and parameter count on the registered class.
CORVANE_DEFINE_CLASS(ItemEventsProbe::ItemListener, GameAssembly, "Tests", "ItemListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnLevel), CORVANE_METHOD(OnChanged), CORVANE_METHOD(OnUsed))

namespace
{
using ItemEventsProbe::ItemListener;
using ::testing::ElementsAre;

// Builds an event delegate with a null target, which suits the static handlers. The lookup result
// is dereferenced at once, so the name has to be that of a registered method with one parameter.
UpgradeItemEvent* Handler(const char* method)
{
    return static_cast<UpgradeItemEvent*>(System::MulticastDelegate::New(
        corvane::ClassOf<UpgradeItemEvent>(), nullptr, *corvane::ClassOf<ItemListener>().FindMethod(method, 1)));
}

// An item's value is baseValue x growth^(level - 1). With 10 and 2, level 4 is worth 10 x 2^3 =
// 80.
ItemDefinition* Definition(double baseValue, double growth, int32_t maxLevel)
{
    auto* definition = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
    definition->baseValue = baseValue;
    definition->growth = growth;
    definition->maxLevel = maxLevel;
    return definition;
}

class ItemCollectionTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ItemListener::s_Notes.clear();
        UpgradeItem::LevelChanged = Handler("OnLevel");
        UpgradeItem::Used = Handler("OnUsed");
        ItemCollection::ItemChanged = Handler("OnChanged");
        m_Items = MakeCollection();
    }
    void TearDown() override
    {
        UpgradeItem::LevelChanged = nullptr;
        UpgradeItem::Used = nullptr;
        ItemCollection::ItemChanged = nullptr;
        StatModifier::Started = nullptr;
        GameTime::SetClock(nullptr);
        GameFixture::TearDown();
    }
    // The position in the array becomes the item's id, so items 0, 1 and 2 exist from the start at
    // level 0. Their maximum levels are 5, 2 and 9, and the tests rely on these numbers.
    ItemCollection* MakeCollection()
    {
        auto* items = FeatureModel::Create<ItemCollection>(m_ProgressStore, false);
        auto* definitions = corvane::Array<ItemDefinition*>::New(3);
        (*definitions)[0] = Definition(10.0, 2.0, 5);
        (*definitions)[1] = Definition(3.0, 1.5, 2);
        (*definitions)[2] = Definition(1.0, 1.0, 9);
        items->SetDefinitions(definitions);
        return items;
    }

    ItemCollection* m_Items = nullptr;
};

// An item at level 0 exists but is not owned: GetItem returns it, while both Find methods answer
// null until its level rises above 0.
TEST_F(ItemCollectionTest, LookupsFindOnlyOwnedItems)
{
    EXPECT_EQ(m_Items->FindByItemId(1), nullptr);
    EXPECT_EQ(m_Items->FindByDefinitionId(1), nullptr);
    UpgradeItem* item = m_Items->GetItem(1);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->get_IsOwned());
    EXPECT_TRUE(m_Items->IsOwned(item)) << "the collection's own test holds for every item";
    m_Items->SetLevel(item, 2);
    EXPECT_EQ(m_Items->FindByItemId(1), item);
    EXPECT_EQ(m_Items->FindByDefinitionId(1), item);
    EXPECT_EQ(m_Items->FindByItemId(7), nullptr);
    // Level 2 is the maximum of definition 1, so the item has no room left.
    EXPECT_FALSE(item->get_BelowMaximum());
}

TEST_F(ItemCollectionTest, ValuesFollowTheDefinitionAtTheItemsLevel)
{
    struct Case
    {
        int32_t level;
        float value;
    };
    UpgradeItem* item = m_Items->GetItem(0);
    // Level 0 is valued like level 1, so an unowned item shows its starting value and not 10 x
    // 2^-1 = 5.
    for (const Case& c : {Case{0, 10.0f}, Case{1, 10.0f}, Case{2, 20.0f}, Case{4, 80.0f}})
    {
        SCOPED_TRACE(c.level);
        item->set_Level(c.level);
        EXPECT_FLOAT_EQ(item->GetValue(), c.value);
    }
    // An item without a definition has no base value to work from and yields 0.
    EXPECT_FLOAT_EQ(UpgradeItem::New(9, nullptr, 3)->GetValue(), 0.0f);
}

TEST_F(ItemCollectionTest, LevelChangesRaiseTheItemAndCollectionEventsAndSave)
{
    UpgradeItem* item = m_Items->GetItem(2);
    m_Items->SetLevel(item, 3);
    // Setting the same level again raises no level event, but the collection still reports a
    // change and saves, hence two "changed" notes and two saves for one real change.
    m_Items->SetLevel(item, 3);
    EXPECT_THAT(ItemListener::s_Notes, ElementsAre("level 2:3", "changed 2:3", "changed 2:3"));
    EXPECT_THAT(SavesOf(m_ProgressStore), ::testing::SizeIs(2));
}

TEST_F(ItemCollectionTest, LevelsAreSavedAndLoadedByIdEvenWithoutDefinitions)
{
    m_Items->SetLevel(m_Items->GetItem(0), 4);
    m_Items->SetLevel(m_Items->GetItem(2), 1);
    auto* reloaded = FeatureModel::Create<ItemCollection>(m_ProgressStore, true);
    reloaded->Load();
    ASSERT_EQ(reloaded->get_Items()->get_Count(), 3);
    EXPECT_EQ(reloaded->GetItem(0)->get_Level(), 4);
    // This item was never changed, yet it comes back at level 0, because a save covers the whole
    // list and not just the item that was set.
    EXPECT_EQ(reloaded->GetItem(1)->get_Level(), 0);
    EXPECT_EQ(reloaded->GetItem(2)->get_Level(), 1);
    EXPECT_EQ(reloaded->GetItem(0)->get_Definition(), nullptr);
    reloaded->Delete();
    // With nothing saved and no definitions to build from, a loaded collection is empty.
    auto* empty = FeatureModel::Create<ItemCollection>(m_ProgressStore, true);
    empty->Load();
    EXPECT_EQ(empty->get_Items()->get_Count(), 0);
}

TEST_F(ItemCollectionTest, LoadingTakesTheGameDatasItemTableAndKeepsTheSavedLevels)
{
    m_Items->SetLevel(m_Items->GetItem(0), 4);
    m_Items->SetLevel(m_Items->GetItem(2), 1);
    kestrum::test::InstalledGameData installed;
    auto* reloaded = FeatureModel::Create<ItemCollection>(m_ProgressStore, true);
    reloaded->Load();
    EXPECT_EQ(reloaded->GetItem(0)->get_Definition(), nullptr) << "a game data without an item table gives none";

    auto* table = KestrumEngine::ScriptableObject::CreateInstance<ItemDefinitionTable>();
    table->definitions = corvane::Array<ItemDefinition*>::New(2);
    (*table->definitions)[0] = Definition(10.0, 2.0, 5);
    (*table->definitions)[1] = Definition(3.0, 1.5, 2);
    // The table is put in place before the next collection is created and loaded; the one loaded
    // above keeps its items without definitions.
    installed.data->itemDefinitionTable = table;
    reloaded = FeatureModel::Create<ItemCollection>(m_ProgressStore, true);
    reloaded->Load();
    // Two definitions and three saved items merge by id into three items, so a table shorter than
    // the save loses no progress.
    ASSERT_EQ(reloaded->get_Items()->get_Count(), 3);
    EXPECT_EQ(reloaded->GetItem(0)->get_Definition(), (*table->definitions)[0]);
    EXPECT_EQ(reloaded->GetItem(0)->get_Level(), 4);
    EXPECT_EQ(reloaded->GetItem(1)->get_Definition(), (*table->definitions)[1]);
    EXPECT_EQ(reloaded->GetItem(1)->get_Level(), 0) << "a table item never saved starts unowned";
    EXPECT_EQ(reloaded->GetItem(2)->get_Level(), 1) << "a saved item beyond the table keeps its level";
    EXPECT_EQ(reloaded->GetItem(2)->get_Definition(), nullptr);

    // Nothing was saved to the local store, so here the items come from the table alone.
    auto* fresh = FeatureModel::Create<ItemCollection>(m_LocalStore, true);
    fresh->Load();
    ASSERT_EQ(fresh->get_Items()->get_Count(), 2) << "a new player gets one item per definition";
    // The second argument says whether the upgrade is paid for. Passing false raises the level
    // from 0 to 1 without any coins.
    EXPECT_TRUE(fresh->Upgrade(fresh->GetItem(1), false));
    EXPECT_EQ(fresh->GetItem(1)->get_Level(), 1);
}

TEST_F(ItemCollectionTest, SavedListsOfDifferentLengthsReadTheShorterAndSaySo)
{
    // Write stores three ids and three levels. Replacing the levels with a single entry leaves one
    // complete pair, id 0 with level 6; the other two ids are dropped and the mismatch is logged
    // once.
    m_Items->Write();
    auto* levels = System::Collections::Generic::List<int32_t>::New();
    levels->Add(6);
    m_ProgressStore->SetArray(corvane::String::New(ItemCollection::kLevelsKey), levels);
    auto* reloaded = FeatureModel::Create<ItemCollection>(m_ProgressStore, true);
    reloaded->Load();
    ASSERT_EQ(reloaded->get_Items()->get_Count(), 1);
    EXPECT_EQ(reloaded->GetItem(0)->get_Level(), 6);
    EXPECT_EQ(ErrorsContaining(ItemCollection::kMismatchMessage), 1);
}

TEST_F(ItemCollectionTest, UsingAnItemStartsItsModifierAndCountsOneDown)
{
    // The test clock stands still unless it is advanced, so the 30 second modifier is still
    // running at the second use.
    GameTime::SetClock(StatsTestClock::New(System::DateTime::Create(2026, 1, 1, 0, 0, 0, 0, System::DateTime::kUtc)));
    UpgradeItem* item = m_Items->GetItem(1);
    item->modifier =
        StatModifier::New(StatModifierDefinition::New(4, 2, 2.0f, false, System::TimeSpan::FromSeconds(30.0)));
    EXPECT_FALSE(item->TryUse()) << "none owned";
    item->set_Level(2);
    EXPECT_TRUE(item->TryUse());
    EXPECT_FALSE(item->TryUse()) << "its modifier is still running";
    EXPECT_EQ(item->get_Level(), 1);
    // Setting the level on the item itself raises "level" but no "changed", which comes from the
    // collection's SetLevel. A use lowers the level before it raises "used", and the two refused
    // attempts leave no note.
    EXPECT_THAT(ItemListener::s_Notes, ElementsAre("level 1:2", "level 1:1", "used 1:1"));
}
}
