/*
 * Checks which enemies, prizes and bosses the encounter factory makes for a stage and where it
 * stands them. Each test edits a stage row, then makes a location and a play of that stage, and
 * passes the play, the location and the play's pool to the factory; what comes back is compared by
 * pointer with the rows of the encounter table. The row is filled in before the play is made,
 * because the pool comes from it. The configuration, the running progress and the prize signals
 * are static state shared with the tested code, so the fixture installs them before a test and
 * clears them after it.
 */
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Configuration/PresentationConfig.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/EncounterTimer.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroPrize.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Screens/AmountPrize.h"
#include "Game/Model/Screens/EncounterFactory.h"
#include "Game/Model/Screens/ItemPrize.h"
#include "Game/Model/Screens/PortalEncounter.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Screens/EncounterHolder.h"
#include "Game/Views/Screens/Locations/LocationView.h"
#include "Game/Views/Screens/Locations/LocationWave.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace encounter_factory_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Transform;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// A running game over twelve stages and an encounter table of 17 rows (row 16 is the prize portal),
// a configuration with a boss time of 45 s, and a location whose spawn anchors, waves and holder
// the test chooses. Every scene object made is destroyed at the end.
class EncounterFactoryTest : public kestrum::test::GameFixture
{
protected:
    // The base fixture comes first because the stores given to the progress are its members. The
    // data and the configuration are in place before the progress is created and made the running
    // one, so nothing created here meets a half-installed game.
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Installed->values->stage1EnemyHealths = ArrayOf({5, 6, 7});
        m_Installed->values->stage1BossTime = 20;
        auto* table = KestrumEngine::ScriptableObject::CreateInstance<EncounterTable>();
        // Each of the 17 rows gets its own definition object. That lets a test tell by pointer
        // alone which row the factory drew, without giving the definitions ids or names.
        table->rows = corvane::Array<EncounterDefinition*>::New(17);
        for (int32_t i = 0; i < 17; ++i)
        {
            auto* definition =
                static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
            definition->partCount = 1;
            (*table->rows)[i] = definition;
        }
        m_Installed->data->encounterTable = table;
        m_Config = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
        m_Config->gameplaySettings = KestrumEngine::ScriptableObject::CreateInstance<GameplaySettings>();
        m_Config->gameplaySettings->bossTime = 45;
        m_Config->presentationConfig = KestrumEngine::ScriptableObject::CreateInstance<PresentationConfig>();
        GameConfig::instance = m_Config;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // The fixed seed makes the draws the same in each run. The assertions still avoid
        // depending on a particular order: they compare sets, or check only that two draws differ.
        KestrumEngine::Random::set_seed(136);
    }
    // Takes things down roughly in the reverse order of SetUp. The scene objects go while the data
    // and the progress are still installed, and the tap model is released through the progress
    // before the running game is set to null. The base fixture goes last.
    void TearDown() override
    {
        for (GameObject* made : m_Made)
            KestrumEngine::Object::DestroyImmediate(made);
        m_Progress->get_TapModel()->Release();
        // These signals are static and outlive the test, so a handler left on one of them would
        // still be called in the tests that follow.
        OneShotSignal::Fired = nullptr;
        AmountPrize::Granted = nullptr;
        ItemPrize::Granted = nullptr;
        GameConfig::instance = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }

    // Copies a braced list into a managed array of the same length. An empty list gives an array
    // of length zero, not null, and the tests use that for a stage without ids and for an empty
    // preferred list.
    static corvane::Array<int32_t>* ArrayOf(std::initializer_list<int32_t> values)
    {
        auto* array = corvane::Array<int32_t>::New(static_cast<int64_t>(values.size()));
        size_t i = 0;
        for (int32_t value : values)
            (*array)[i++] = value;
        return array;
    }
    // Takes the row index as it is, counted from zero, so Definition(3) is the fourth row.
    EncounterDefinition* Definition(int32_t row) { return (*m_Installed->data->encounterTable->rows)[row]; }
    // Takes a stage number counted from one: Row(4) reads rows[3]. Zero would index before the
    // start of the array.
    StageRow* Row(int32_t number) { return (*m_Installed->data->stageTable->rows)[number - 1]; }
    // Creates a scene object and records it for TearDown. An object created without this helper
    // would stay in the scene after the test.
    GameObject* Made(const char* name)
    {
        GameObject* made = GameObject::New(Str(name));
        m_Made.push_back(made);
        return made;
    }
    // A location of `anchors` spawn anchors, with a holder whose container holds one old child.
    LocationView* NewView(int32_t anchors)
    {
        auto* view = Made("Location")->AddComponent<LocationView>();
        view->spawnAnchors = LocationView::AnchorList::New();
        for (int32_t i = 0; i < anchors; ++i)
        {
            Transform* anchor = Made("Spawn")->get_transform();
            // Anchors start inactive, so an anchor found active later must have been switched on
            // by the factory. The tests use this to see which anchors were taken.
            anchor->get_gameObject()->SetActive(false);
            view->spawnAnchors->Add(anchor);
        }
        view->activeWaves = LocationView::WaveList::New();
        GameObject* holderObject = Made("Holder");
        EncounterHolder* holder = holderObject->AddComponent<EncounterHolder>();
        holder->animator = holderObject->AddComponent<KestrumEngine::Animator>();
        holder->container = Made("Container")->get_transform();
        // This child stands for an appearance left in the holder. The boss test counts the
        // container's children to learn whether it was kept (1) or removed (0).
        Made("Old boss")->get_transform()->SetParent(holder->container);
        view->encounterHolder = holder;
        return view;
    }
    // The play of the stage, its pool taken from the stage's row.
    static StageRun* Play(int32_t group, int32_t number, int32_t mode)
    {
        StageRun* play = StageRun::New(StageRef::New(group, number), 1);
        // The requested mode is written after construction, so New gets the same 1 for each play
        // and the mode under test takes effect only from here.
        play->Mode = mode;
        return play;
    }

    // Owns the installed data for the length of one test. Definition and Row read through it, so
    // neither may be called once TearDown has reset it.
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    GameConfig* m_Config = nullptr;
    PlayerProgress* m_Progress = nullptr;
    corvane::RootedVector<GameObject*> m_Made;
};

// Five anchors draw from a pool of three. Slots 0 to 2 must use up 3, 4 and 5 in some order, and
// slots 3 and 4 come from a refilled deck and so must differ from each other. Slot 3 may equal
// slot 2, since a refill lies between them, and for that reason the pair is not compared.
TEST_F(EncounterFactoryTest, ThePoolIsUsedUpBeforeADefinitionRepeatsAndEachEnemyStandsAtItsAnchor)
{
    Row(4)->encounterIds = ArrayOf({3, 4, 5});
    LocationView* view = NewView(5);
    StageRun* play = Play(0, 4, 1);
    EncounterFactory::EncounterArray* placed = EncounterFactory::BuildStage(play, *view, play->Encounters);
    ASSERT_EQ(placed->get_Length(), 5);
    const std::set<EncounterDefinition*> pool = {Definition(3), Definition(4), Definition(5)};
    std::set<EncounterDefinition*> firstThree;
    for (int32_t i = 0; i < 5; ++i)
    {
        Encounter* encounter = (*placed)[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(encounter->GetClass().GetName(), std::string("Encounter"));
        EXPECT_EQ(encounter->anchor, view->spawnAnchors->get_Item(i));
        EXPECT_TRUE(view->spawnAnchors->get_Item(i)->get_gameObject()->get_activeSelf());
        EXPECT_EQ(encounter->indexInStage, i);
        EXPECT_FALSE(encounter->waveMember);
        // The health depends on the stage number, here 4, and not on the slot or the drawn
        // definition, so the same value is expected five times.
        EXPECT_DOUBLE_EQ(encounter->totalHealth, Progression::GetLevelValue(4));
        EXPECT_EQ(pool.count(encounter->definition), 1u);
        if (i < 3)
            firstThree.insert(encounter->definition);
    }
    EXPECT_EQ(firstThree, pool) << "three different definitions before the deck is refilled";
    EXPECT_NE((*placed)[3]->definition, (*placed)[4]->definition) << "the refilled deck does not repeat either";
    EXPECT_EQ(ErrorsContaining(EncounterFactory::kEmptyPoolMessage), 0);
    EXPECT_EQ(ErrorsContaining(StageTable::kUnknownEncounterMessage), 0);
}

// With the list {9, 7} and four anchors, slot 0 takes 9, slot 1 takes 7, and slots 2 and 3 lie
// past the end and take the last id again. The pool holds only row 3, so a slot that ignored the
// list would show up at once, and the case without a list has just one possible result.
TEST_F(EncounterFactoryTest, TheFirstStageFollowsThePreferredListAndRepeatsItsLastId)
{
    Row(1)->encounterIds = ArrayOf({3});
    // An empty rows list means that nothing is placed. It serves as the expected length as well,
    // so the loop over the slots then does not run.
    const struct
    {
        int32_t group;
        std::initializer_list<int32_t> preferred;
        std::vector<int32_t> rows;
    } cases[] = {
        {0, {9, 7}, {9, 7, 7, 7}},
        // Without a list, or in another group, the pool decides.
        {0, {}, {3, 3, 3, 3}},
        {2, {9, 7}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.group);
        m_Config->presentationConfig->preferredEnemyIds = ArrayOf(c.preferred);
        StageRun* play = Play(c.group, 1, 1);
        EncounterFactory::EncounterArray* placed = EncounterFactory::BuildStage(play, *NewView(4), play->Encounters);
        ASSERT_EQ(placed->get_Length(), static_cast<int32_t>(c.rows.size()));
        // The first stage's fixed healths, the last one repeated.
        const double healths[] = {5, 6, 7, 7};
        for (size_t i = 0; i < c.rows.size(); ++i)
        {
            EXPECT_EQ((*placed)[i]->definition, Definition(c.rows[i])) << i;
            EXPECT_DOUBLE_EQ((*placed)[i]->totalHealth, healths[i]);
        }
    }
    // Group 2 has no rows: its pool is empty, which is logged, and nothing is placed.
    EXPECT_EQ(ErrorsContaining(EncounterFactory::kEmptyPoolMessage), 1);
}

// Calls MakeSlotPrize directly with rows that belong to no stage. Where a hero or an item cannot
// be given, because the row names no hero or the item is already owned, the prize becomes an
// amount of 1 instead of nothing. The kinds 0 and 4 give no prize.
TEST_F(EncounterFactoryTest, SlotPrizesByKindOwnershipAndSlot)
{
    auto* definitions = corvane::Array<ItemDefinition*>::New(3);
    for (int32_t i = 0; i < 3; ++i)
        (*definitions)[i] = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
    ItemCollection* items = m_Progress->get_OwnedItems();
    items->SetDefinitions(definitions);
    // Level 1 makes item 2 an owned one, so its case expects the amount of 1. Item 1 is left as it
    // is and its case expects the item itself.
    items->SetLevel(items->GetItem(2), 1);
    HeroDefinition* hero = kestrum::test::NewHeroDefinition("Wanderer");
    enum Expected
    {
        None,
        Amount,
        Item,
        Hero
    };
    const struct
    {
        int32_t kind;
        int32_t itemId;
        bool withHero;
        bool flag;
        int32_t slot;
        bool special;
        Expected expected;
        int32_t amount;
    } cases[] = {
        {0, 0, false, true, 2, false, None, 0},
        {3, 0, false, false, 2, false, Amount, 7},
        {3, 0, false, false, 1, false, None, 0},
        {2, 1, false, false, 2, false, Item, 0},
        {2, 2, false, false, 2, false, Amount, 1},
        {1, 0, true, false, 2, false, Hero, 0},
        {1, 0, false, false, 2, false, Amount, 1},
        {4, 0, false, false, 2, false, None, 0},
        // Special stages carry the prize on slot 1, and only with the flag.
        {3, 0, false, true, 1, true, Amount, 7},
        {3, 0, false, false, 1, true, None, 0},
        {3, 0, false, true, 2, true, None, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " slot " << c.slot << " special " << c.special);
        auto* row = static_cast<StageRow*>(corvane::NewObject(corvane::ClassOf<StageRow>()));
        row->prizeKind = c.kind;
        row->prizeItemId = c.itemId;
        row->unlocksHero = c.withHero ? hero : nullptr;
        row->flag = c.flag;
        // The prize slot is 2 in each case, which decides the ordinary stages: slot 2 gets the
        // prize and slot 1 gets none. The special cases expect the opposite with the same row, so
        // there the row's own slot has no say.
        row->prizeSlot = 2;
        row->prizeAmount = 7;
        SlotPrize* prize = EncounterFactory::MakeSlotPrize(row, c.slot, c.special);
        switch (c.expected)
        {
        case None: EXPECT_EQ(prize, nullptr); break;
        case Amount:
            // The class name is checked before the cast. A fatal assertion leaves the test
            // function, so a null or a prize of another class never reaches the casts below.
            ASSERT_TRUE(prize != nullptr && prize->GetClass().GetName() == std::string("AmountPrize"));
            EXPECT_EQ(static_cast<AmountPrize*>(prize)->amount, c.amount);
            EXPECT_FALSE(static_cast<AmountPrize*>(prize)->claimed);
            break;
        case Item:
            ASSERT_TRUE(prize != nullptr && prize->GetClass().GetName() == std::string("ItemPrize"));
            EXPECT_EQ(static_cast<ItemPrize*>(prize)->Item, items->GetItem(c.itemId));
            break;
        case Hero:
            ASSERT_TRUE(prize != nullptr && prize->GetClass().GetName() == std::string("HeroPrize"));
            EXPECT_EQ(static_cast<HeroPrize*>(prize)->hero, hero);
            break;
        }
    }
    // A stage without a row is a valid input and simply has no prize.
    EXPECT_EQ(EncounterFactory::MakeSlotPrize(nullptr, 2, false), nullptr);
}

// Slots count from zero, so prize slot 1 of three is the middle one. The portal replaces the
// ordinary enemy there instead of being added, and the stage still has three encounters with each
// index matching its place.
TEST_F(EncounterFactoryTest, APrizeSlotHoldsAPortalOfThePrizeAmongOrdinaryEnemies)
{
    Row(5)->encounterIds = ArrayOf({3, 4});
    Row(5)->prizeKind = StageRow::kAmountPrize;
    Row(5)->prizeSlot = 1;
    StageRun* play = Play(0, 5, 1);
    EncounterFactory::EncounterArray* placed = EncounterFactory::BuildStage(play, *NewView(3), play->Encounters);
    ASSERT_EQ(placed->get_Length(), 3);
    auto* portal = static_cast<PortalEncounter*>((*placed)[1]);
    ASSERT_EQ(portal->GetClass().GetName(), std::string("PortalEncounter"));
    EXPECT_EQ(portal->get_Kind(), 3);
    EXPECT_EQ(portal->definition, Definition(SlotPrize::kPortalDefinitionIndex));
    EXPECT_EQ(portal->indexInStage, 1);
    // The portal takes its taps even when a tap does less than one point of damage.
    const double damage = m_Progress->get_TapModel()->get_Damage();
    // With a damage of 0.5 the factor is raised to 1, so the health is not below kPortalTapCount.
    // With a damage of 2.5 it is two and a half times that count, rounded up.
    EXPECT_DOUBLE_EQ(portal->totalHealth, std::ceil(SlotPrize::kPortalTapCount * std::max(damage, 1.0)));
    EXPECT_GE(portal->totalHealth, SlotPrize::kPortalTapCount);
    EXPECT_EQ((*placed)[0]->GetClass().GetName(), std::string("Encounter"));
    EXPECT_EQ((*placed)[2]->GetClass().GetName(), std::string("Encounter"));
}

// The final enemy is the last id of the row, here 8, and it takes slot 0. A special stage needs a
// second slot only when it carries a prize. Two slots with one anchor place one enemy and log one
// error; one slot with no anchor places nothing and logs one error; spare anchors are no error.
TEST_F(EncounterFactoryTest, ASpecialStageUsesItsFinalEnemyAndLogsALocationWithTooFewAnchors)
{
    Row(6)->encounterIds = ArrayOf({3, 4, 8});
    const struct
    {
        bool twoSlots;
        int32_t anchors;
        int32_t placed;
        int32_t errors;
    } cases[] = {
        {true, 1, 1, 1},
        {true, 3, 2, 0},
        {false, 3, 1, 0},
        {false, 0, 0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "two slots " << c.twoSlots << " anchors " << c.anchors);
        // The kind and the flag are set together because a special stage gives its prize only when
        // both are present. With either one missing there would be no second slot.
        Row(6)->prizeKind = c.twoSlots ? StageRow::kAmountPrize : StageRow::kNoPrize;
        Row(6)->flag = c.twoSlots;
        // Logged errors add up over the cases of a test, so each case compares the count with the
        // one taken before it.
        const int errorsBefore = ErrorsContaining(EncounterFactory::kTooFewAnchorsOpening);
        StageRun* play = Play(0, 6, EncounterFactory::kSpecialMode);
        LocationView* view = NewView(c.anchors);
        EncounterFactory::EncounterArray* placed = EncounterFactory::BuildStage(play, *view, play->Encounters);
        ASSERT_EQ(placed->get_Length(), c.placed);
        EXPECT_EQ(ErrorsContaining(EncounterFactory::kTooFewAnchorsOpening) - errorsBefore, c.errors);
        // When nothing was placed there is no first element to read, and the expected definition
        // is compared with itself so that the line still holds.
        EXPECT_EQ((*placed).get_Length() > 0 ? (*placed)[0]->definition : Definition(8), Definition(8));
        if (c.placed == 2)
        {
            EXPECT_EQ((*placed)[1]->GetClass().GetName(), std::string("PortalEncounter"));
        }
        // Only the anchors in use are switched on. With three anchors and two encounters, the
        // third stays inactive.
        for (int32_t i = 0; i < c.anchors; ++i)
            EXPECT_EQ(view->spawnAnchors->get_Item(i)->get_gameObject()->get_activeSelf(), i < c.placed);
    }
}

// Four anchors and three ids make the first three draws distinct and force a refill for the
// fourth. The index starts at zero within the wave, and the member flag tells these enemies from
// those placed by BuildStage, which leave it false.
TEST_F(EncounterFactoryTest, EachWaveGetsOneEnemyPerAnchorFromOneDeck)
{
    Row(7)->encounterIds = ArrayOf({3, 4, 5});
    // The location has no spawn anchors of its own, so the four enemies can only have been placed
    // from the wave's anchors.
    LocationView* view = NewView(0);
    auto* wave = static_cast<LocationWave*>(corvane::NewObject(corvane::ClassOf<LocationWave>()));
    wave->anchors = corvane::Array<Transform*>::New(4);
    for (int32_t i = 0; i < 4; ++i)
        (*wave->anchors)[i] = Made("Wave anchor")->get_transform();
    view->waves = corvane::Array<LocationWave*>::New(1);
    (*view->waves)[0] = wave;
    view->activeWaves->Add(wave);
    StageRun* play = Play(0, 7, 1);
    EncounterFactory::WaveEncounters* waves = EncounterFactory::BuildWaveEncounters(play, *view, play->Encounters);
    ASSERT_EQ(waves->get_Count(), 1);
    EncounterFactory::EncounterArray* placed = waves->get_Item(0);
    ASSERT_EQ(placed->get_Length(), 4);
    std::set<EncounterDefinition*> firstThree;
    for (int32_t j = 0; j < 4; ++j)
    {
        EXPECT_TRUE((*placed)[j]->waveMember);
        EXPECT_EQ((*placed)[j]->anchor, (*wave->anchors)[j]);
        EXPECT_EQ((*placed)[j]->indexInStage, j);
        if (j < 3)
            firstThree.insert((*placed)[j]->definition);
    }
    EXPECT_EQ(firstThree.size(), 3u);
}

// The boss stands at the holder's container and not at one of the two spawn anchors. The pool has
// the single id 6, so the definition is certain. The two passes differ only in the appearance flag
// and use a new location each, so the second does not see a holder already emptied or marked.
TEST_F(EncounterFactoryTest, TheBossStandsInTheHolderWhichAnAlternateAppearanceEmptiesFirst)
{
    Row(10)->encounterIds = ArrayOf({6});
    for (bool alternate : {false, true})
    {
        SCOPED_TRACE(alternate);
        LocationView* view = NewView(2);
        EncounterHolder* holder = view->encounterHolder;
        StageRun* play = Play(0, 10, EncounterFactory::kBossMode);
        EncounterFactory::EncounterArray* placed =
            EncounterFactory::BuildBoss(play, play->Encounters, *view, alternate);
        // The frame runs before the children are counted, so a removal that is put off until the
        // end of the frame is included in the count.
        m_Loop->RunFrame();
        ASSERT_EQ(placed->get_Length(), 1);
        EXPECT_EQ((*placed)[0]->definition, Definition(6));
        EXPECT_EQ((*placed)[0]->anchor, holder->container);
        EXPECT_DOUBLE_EQ((*placed)[0]->totalHealth, Progression::GetLevelValue(10));
        EXPECT_TRUE((*placed)[0]->get_IsBoss());
        ASSERT_NE((*placed)[0]->get_Timer(), nullptr) << "a boss has a time limit";
        // The expected limit takes the base time of stage 10 through the player's stats, as a
        // plain base time would leave out whatever the stats add to it.
        EXPECT_DOUBLE_EQ((*placed)[0]->get_Timer()->get_Duration(),
                         m_Progress->get_Stats()->GetTimeLimit(Progression::GetBaseBossTime(10)));
        EXPECT_EQ(holder->container->get_childCount(), alternate ? 0 : 1);
        EXPECT_EQ(holder->presented, !alternate) << "only the plain appearance marks the holder presented";
    }
}

// The pool keeps the order of the row and drops ids outside the 17 rows, logging one error for
// each dropped id. The final definition follows the last id even when that id is unknown: {4, -1}
// gives the pool {4} and no final definition, and does not fall back to 4.
TEST_F(EncounterFactoryTest, TheStagePoolSkipsIdsTheTableDoesNotHave)
{
    const struct
    {
        std::initializer_list<int32_t> ids;
        std::vector<int32_t> rows;
        int32_t finalRow;
        int32_t errors;
    } cases[] = {
        {{3, 99, 5}, {3, 5}, 5, 1},
        {{4, -1}, {4}, -1, 1},
        {{}, {}, -1, 0},
    };
    for (const auto& c : cases)
    {
        const int errorsBefore = ErrorsContaining(StageTable::kUnknownEncounterMessage);
        Row(2)->encounterIds = ArrayOf(c.ids);
        // The same stage is looked up in each pass after its ids were replaced. The result must
        // follow the new ids, so a pool kept from an earlier call would fail here.
        StageEncounters* pool = StageTable::GetEncounters(StageRef::New(0, 2));
        EXPECT_EQ(pool->Entry, Row(2));
        ASSERT_EQ(pool->Definitions->get_Length(), static_cast<int32_t>(c.rows.size()));
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ((*pool->Definitions)[i], Definition(c.rows[i]));
        EXPECT_EQ(pool->FinalDefinition, c.finalRow >= 0 ? Definition(c.finalRow) : nullptr);
        EXPECT_EQ(ErrorsContaining(StageTable::kUnknownEncounterMessage) - errorsBefore, c.errors);
    }
    // For a group without rows the result is an object with a null entry and an empty array. A
    // caller can read the length without testing for null, but must test the entry.
    StageEncounters* none = StageTable::GetEncounters(StageRef::New(2, 1));
    EXPECT_EQ(none->Entry, nullptr);
    EXPECT_EQ(none->Definitions->get_Length(), 0);
}
}
