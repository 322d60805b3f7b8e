/*
 * Sets up and takes down a small game for tests of stage locations. InstallStages fills the data
 * tables, StartGame puts a config and the player's progress on top of them, and TearDown removes
 * both, so a test needs both calls, in that order. The helpers that make objects and runs note
 * them in m_Made and m_Runs, which is how TearDown finds what to destroy or end.
 */
#include "Tests/Support/StageLocationFixture.h"

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Screens/Locations/LocationEntry.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Screens/EncounterHolder.h"
#include "Game/Views/Screens/Locations/LocationView.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"

namespace kestrum::test
{
using KestrumEngine::GameObject;
using KestrumEngine::ScriptableObject;
using KestrumEngine::Transform;

// Runs the base set-up itself, before it creates the first object.
void StageLocationFixture::InstallStages(int32_t stages)
{
    GameFixture::SetUp();
    m_Installed = std::make_unique<InstalledGameData>(stages);
    m_Installed->values->stage1EnemyHealths = corvane::Array<int32_t>::New(3);
    for (int32_t i = 0; i < 3; ++i)
        (*m_Installed->values->stage1EnemyHealths)[i] = 5;
    auto* table = ScriptableObject::CreateInstance<EncounterTable>();
    table->rows = corvane::Array<EncounterDefinition*>::New(6);
    for (int32_t i = 0; i < 6; ++i)
    {
        // Every table row gets a definition of its own, so changing one leaves the other five
        // alone.
        auto* definition =
            static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
        definition->partCount = 1;
        (*table->rows)[i] = definition;
    }
    m_Installed->data->encounterTable = table;
    for (StageRow* row : *m_Installed->data->stageTable->rows)
    {
        // The ids are 3, 4 and 5, all below the table's six rows. Each stage has its own array, so
        // a test can change one stage's ids alone.
        row->encounterIds = corvane::Array<int32_t>::New(3);
        for (int32_t i = 0; i < 3; ++i)
            (*row->encounterIds)[i] = 3 + i;
    }
}

void StageLocationFixture::StartGame(int32_t seed)
{
    m_Config = ScriptableObject::CreateInstance<GameConfig>();
    m_Config->gameplaySettings = ScriptableObject::CreateInstance<GameplaySettings>();
    m_Config->gameplaySettings->bossTime = 30;
    // The config is in place before the progress is created and run, for whatever code those calls
    // reach.
    GameConfig::instance = m_Config;
    m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    InstalledGameData::Run(m_Progress);
    KestrumEngine::Random::set_seed(seed);
}

void StageLocationFixture::TearDown()
{
    // Runs end first, while the objects, progress, config and data they were made with still
    // exist.
    EndRuns();
    corvane::ClearClockForTests();
    for (GameObject* made : m_Made)
        KestrumEngine::Object::DestroyImmediate(made);
    // These are static members that outlive the fixture, so a value left here would carry over
    // into the next test.
    StagePlay::StateChanged = nullptr;
    GameConfig::instance = nullptr;
    m_Progress->get_TapModel()->Release();
    TapModel::HitDelivered = nullptr;
    GameplayLocks::Changed = nullptr;
    // The progress is detached before the data it runs on is freed.
    InstalledGameData::Run(nullptr);
    m_Installed.reset();
    GameFixture::TearDown();
}

// Only an object without a parent is recorded, because a child goes when its root is destroyed.
GameObject* StageLocationFixture::Made(const char* name, Transform* parent)
{
    GameObject* made = GameObject::New(corvane::String::New(name));
    if (parent != nullptr)
        made->get_transform()->SetParent(parent);
    else
        m_Made.push_back(made);
    return made;
}

LocationEntry* StageLocationFixture::NewLocation(std::initializer_list<const char*> markers)
{
    GameObject* root = Made("Location");
    for (const char* marker : markers)
        Made(marker, root->get_transform());
    GameObject* holderTemplate = Made("Holder", root->get_transform());
    holderTemplate->AddComponent<EncounterHolder>()->container = holderTemplate->get_transform();
    auto* view = root->AddComponent<LocationView>();
    // The template is assigned before Initialize, so the view already has it there. For two
    // markers the root has three children by then: the markers in the given order, then the
    // holder.
    view->encounterHolderPrefab = holderTemplate;
    view->Initialize();
    LocationEntry* entry = LocationEntry::New(corvane::String::New("Location"));
    entry->view = view;
    return entry;
}

LocationEntry* StageLocationFixture::NewThreeSpawnLocation()
{
    return NewLocation({"spawn_left", "spawn_middle", "spawn_right", "boss_point"});
}

StageRun* StageLocationFixture::Run(int32_t number, int32_t mode)
{
    StageRun* run = StageRun::New(StageRef::New(0, number), mode);
    m_Runs.push_back(run);
    return run;
}

void StageLocationFixture::EndRuns()
{
    // This also calls End on a listed run that the test has ended itself. Clearing the list
    // afterwards keeps a later call from ending the same runs again.
    for (StageRun* run : m_Runs)
        run->End();
    m_Runs.clear();
}

// The index counts from zero and is not range-checked here. The row is the installed one, so edits
// to it change the game data.
StageRow* StageLocationFixture::Row(int32_t index)
{
    return (*m_Installed->data->stageTable->rows)[index];
}
}
