// The sample game data's stages placed at a location in process: every stage has enemies, stage 1
// draws its pool without repeats by the seeded generator, stage 3's prize stands in its slot and
// the boss of stage 5 stands in the holder.

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Configuration/PresentationConfig.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Screens/EncounterFactory.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Screens/EncounterHolder.h"
#include "Game/Views/Screens/Locations/LocationView.h"
#include "Game/Views/Screens/Locations/LocationWave.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Tools/SampleArt.h"
#include "Tools/kestrum-datagen/GameDataDescription.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace sample_encounter_placement_tests
{
using KestrumEngine::GameObject;

// SetUp turns the sample description into a GameData and publishes it, with a small config and a
// running PlayerProgress, so the tests can call the game's own tables and factory directly.
// NewView builds the location, PlaceStage runs one seeded placement on it, and Made records each
// object for TearDown. SetUp's order matters: installed data first, the sample over it, then the
// config, then the progress. TearDown lets go of the objects, the progress, the config and the
// installed data in turn.
class SampleEncounterPlacementTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The installed data's life cycle clears the game's caches; the sample replaces its tables.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        std::ifstream file(KESTRUM_SAMPLE_GAME_DATA, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        GameData* sample = static_cast<GameData*>(corvane::NewObject(corvane::ClassOf<GameData>()));
        std::string error;
        // A fatal failure here leaves SetUp early; gtest then skips the test body but still runs
        // TearDown, which is why m_Progress can be null there.
        ASSERT_TRUE(ReadGameDataDescription(
            text.str(), *sample, [](const corvane::Class& klass) { return corvane::NewObject(klass); }, error,
            kestrum::test::SpriteFinder(kestrum::test::SampleArtSpritePaths())))
            << error;
        sample->m_InstanceID = 8002;
        // The address of a fixture member is non-null and stays valid as long as the fixture, but
        // no engine object lies behind it.
        sample->m_CachedPtr = &m_NativeStandIn;
        GameData::instance = sample;
        m_Data = sample;
        auto* config = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
        config->gameplaySettings = KestrumEngine::ScriptableObject::CreateInstance<GameplaySettings>();
        config->gameplaySettings->bossTime = 30;
        config->presentationConfig = KestrumEngine::ScriptableObject::CreateInstance<PresentationConfig>();
        GameConfig::instance = config;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
    }
    void TearDown() override
    {
        // The objects go at once, while the progress, config and installed data still exist.
        // Components go with their object, so only the objects are recorded.
        for (GameObject* made : m_Made)
            KestrumEngine::Object::DestroyImmediate(made);
        if (m_Progress != nullptr)
            m_Progress->get_TapModel()->Release();
        GameConfig::instance = nullptr;
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // Tests create their objects through here; TearDown does not destroy one created another way.
    GameObject* Made(const char* name)
    {
        GameObject* made = GameObject::New(corvane::String::New(name));
        m_Made.push_back(made);
        return made;
    }
    // A location of five spawn anchors and a boss holder.
    LocationView* NewView()
    {
        auto* view = Made("Location")->AddComponent<LocationView>();
        view->spawnAnchors = LocationView::AnchorList::New();
        // The placement tests expect five encounters, the i-th on the i-th anchor, so both the
        // number and the order of the anchors matter.
        for (int32_t i = 0; i < 5; ++i)
            view->spawnAnchors->Add(Made("Spawn")->get_transform());
        view->activeWaves = LocationView::WaveList::New();
        GameObject* holderObject = Made("Holder");
        view->encounterHolder = holderObject->AddComponent<EncounterHolder>();
        view->encounterHolder->animator = holderObject->AddComponent<KestrumEngine::Animator>();
        // The container is an object of its own, apart from the holder's, and is the anchor the
        // boss is expected on.
        view->encounterHolder->container = Made("Container")->get_transform();
        return view;
    }
    EncounterDefinition* Row(int32_t index) { return (*m_Data->encounterTable->rows)[index]; }
    // Seeds the generator before the run is created and built, so a draw in either step follows
    // from the seed. Returns the definitions in anchor order and keeps the encounters themselves
    // in m_Last, which the next call overwrites; a test that needs their runtime class reads them
    // there.
    std::vector<EncounterDefinition*> PlaceStage(int32_t number, int32_t seed, LocationView* view)
    {
        KestrumEngine::Random::set_seed(seed);
        StageRun* play = StageRun::New(StageRef::New(0, number), 1);
        EncounterFactory::EncounterArray* placed = EncounterFactory::BuildStage(play, *view, play->Encounters);
        std::vector<EncounterDefinition*> definitions;
        for (int32_t i = 0; i < placed->get_Length(); ++i)
        {
            EXPECT_EQ((*placed)[i]->anchor, view->spawnAnchors->get_Item(i));
            definitions.push_back((*placed)[i]->definition);
        }
        m_Last = placed;
        return definitions;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    GameData* m_Data = nullptr;
    PlayerProgress* m_Progress = nullptr;
    EncounterFactory::EncounterArray* m_Last = nullptr;
    std::vector<GameObject*> m_Made;
    int m_NativeStandIn = 0;
};

TEST_F(SampleEncounterPlacementTest, EveryStageOfTheSampleHasEnemiesOfTheEncounterTable)
{
    StageTable* table = m_Data->stageTable;
    for (int32_t group : {0, 1})
    {
        // Numbers start at 1 and a group ends at its first missing entry; the count bounds the
        // loop should GetEntry go on answering.
        for (int32_t number = 1;
             table->GetEntry(StageRef::New(group, number)) != nullptr && number <= table->get_Count(); ++number)
        {
            SCOPED_TRACE(::testing::Message() << "group " << group << " stage " << number);
            StageEncounters* pool = StageTable::GetEncounters(StageRef::New(group, number));
            EXPECT_GT(pool->Definitions->get_Length(), 0);
            EXPECT_NE(pool->FinalDefinition, nullptr);
        }
    }
    // The pool checks alone would pass a stage that lost one of several enemies, so the logged
    // errors are counted too.
    EXPECT_EQ(ErrorsContaining(StageTable::kUnknownEncounterMessage), 0);
}

TEST_F(SampleEncounterPlacementTest, TheFirstStageDrawsItsPoolByTheSeededGenerator)
{
    LocationView* view = NewView();
    const std::vector<EncounterDefinition*> first = PlaceStage(1, 7, view);
    ASSERT_EQ(first.size(), 5u);
    // A set leaves the order of the draws free yet still catches a repeat: rows 3, 4, 4 would give
    // two members instead of three. The size assertion before it keeps begin() + 3 in range.
    EXPECT_EQ(std::set<EncounterDefinition*>(first.begin(), first.begin() + 3),
              (std::set<EncounterDefinition*>{Row(3), Row(4), Row(5)}));
    // Vectors compare slot by slot, so here the order of the draws counts as well.
    EXPECT_EQ(PlaceStage(1, 7, view), first) << "the same seed places the same enemies";
}

TEST_F(SampleEncounterPlacementTest, TheThirdStagesPrizeAndTheFifthStagesBoss)
{
    LocationView* view = NewView();
    PlaceStage(3, 11, view);
    ASSERT_EQ(m_Last->get_Length(), 5);
    // Index 2 is the third slot. The runtime class is compared by name, so a prize in another slot
    // fails there too.
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ((*m_Last)[i]->GetClass().GetName(), std::string(i == 2 ? "PortalEncounter" : "Encounter")) << i;

    StageRun* boss = StageRun::New(StageRef::New(0, 5), EncounterFactory::kBossMode);
    EncounterFactory::EncounterArray* placed = EncounterFactory::BuildBoss(boss, boss->Encounters, *view, false);
    ASSERT_EQ(placed->get_Length(), 1);
    // The meadow's boss stage names its slime, whom the bosses' names crown.
    EXPECT_EQ((*placed)[0]->definition, Row(3));
    // The boss takes the holder's container, not one of the five spawn anchors.
    EXPECT_EQ((*placed)[0]->anchor, view->encounterHolder->container);
    EXPECT_TRUE(view->encounterHolder->presented);
}

TEST_F(SampleEncounterPlacementTest, OnlyTheTenthStagesBossComesInSeveralParts)
{
    for (int32_t number = 1; number <= m_Data->stageTable->get_Count(); ++number)
    {
        SCOPED_TRACE(number);
        // One comparison checks both directions: true for stage 10, false for the others, stage 5
        // among them.
        EXPECT_EQ(StageRun::New(StageRef::New(0, number), StageRun::kBossMode)->IsMultiPartBoss(), number == 10);
    }
}
}
