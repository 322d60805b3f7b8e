/*
 * Loads the root design-data asset on first use and keeps it in a static field shared by later
 * readers. get_Instance checks that cached reference and calls Load when it no longer stands for a
 * live asset. Load fetches the asset by the path that class initialisation prepared, then walks
 * the registered fields to report tables left unassigned. A missing table is logged but does not
 * stop the load, so readers can still meet a null member.
 */
#include "Game/Model/GameData/GameData.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Common/DropTable.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Model/SceneFlow/CollectionItems.h"
#include "Game/Model/SceneFlow/LevelBonusTable.h"
#include "Game/Model/SceneFlow/ObjectiveTable.h"
#include "Game/Model/SceneFlow/RewardRuleTable.h"
#include "Game/Model/SceneFlow/StatFactorTable.h"
#include "Game/Model/Scenes/Currencies/CurrencyTables.h"
#include "Game/Model/Scenes/Progress/BoostItemTable.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Scenes/Progress/StageRangeTable.h"
#include "Game/Model/Scenes/Progress/TimedEventTable.h"
#include "Game/Model/Scenes/Rewards/CatalogueItemTable.h"
#include "Game/Model/Scenes/Rewards/CatalogueLinkTable.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/GoalTable.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/TapLoop/BonusItemTable.h"
#include "Game/Model/TapLoop/ItemDefinitionTable.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Model/TapLoop/UpgradeItemTable.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Resources/Resources.h"

#include <string>

// Runs as the class initialiser, because the path is a runtime string and has to be created before
// Load reads it.
void GameData::InitializeClass()
{
    resourcePath = corvane::String::New(kResourcePath);
}

GameData* GameData::get_Instance()
{
    // The engine's equality also treats a destroyed object as null, which a plain pointer
    // comparison would miss: the stale pointer would then be handed out.
    if (KestrumEngine::Object::op_Equality(instance, nullptr))
        instance = Load();
    return instance;
}

// Leaves the cache alone; storing the result is up to get_Instance.
GameData* GameData::Load()
{
    // Load can be the first use of the class, and without this step resourcePath could still be
    // null.
    corvane::EnsureClassInitialized(corvane::ClassOf<GameData>());
    GameData* loaded = KestrumEngine::Resources::Load<GameData>(resourcePath);
    // Leaves before the field walk, which reads memory inside the loaded object.
    if (loaded == nullptr)
        return nullptr;
    // Going through the class metadata spares a separate null test for each table.
    for (const corvane::Field& member : corvane::ClassOf<GameData>().GetFields())
    {
        // Static fields such as instance and resourcePath do not live inside the object, so their
        // offsets must not be applied to it; inherited fields are not tables.
        if (member.IsStatic() || member.declaringClass != &corvane::ClassOf<GameData>())
            continue;
        const auto* address = reinterpret_cast<const char*>(loaded) + member.offset;
        // Reads the field's memory as an object pointer. This holds while every registered
        // instance field is a reference; a number or other value field would be misread here.
        if (*reinterpret_cast<corvane::Object* const*>(address) == nullptr)
        {
            const std::string text = std::string("The game data has no ") + member.name + ".";
            KestrumEngine::Debug::LogError(corvane::String::New(text.c_str()));
        }
    }
    return loaded;
}

// Load's check sees the fields registered here, so a new table member has to be added to this list
// too for its absence to be logged.
CORVANE_DEFINE_CLASS(
    GameData, GameAssembly, "", "GameData", corvane::kClassPublic, CORVANE_FIELD(heroTable, corvane::kFieldPublic),
    CORVANE_FIELD(rowTable, corvane::kFieldPublic), CORVANE_FIELD(bonusItemTable, corvane::kFieldPublic),
    CORVANE_FIELD(catalogueItemTable, corvane::kFieldPublic), CORVANE_FIELD(rewardRuleTable, corvane::kFieldPublic),
    CORVANE_FIELD(encounterTable, corvane::kFieldPublic), CORVANE_FIELD(stageTable, corvane::kFieldPublic),
    CORVANE_FIELD(catalogueLinkTable, corvane::kFieldPublic), CORVANE_FIELD(tuningTable, corvane::kFieldPublic),
    CORVANE_FIELD(upgradeItemTable, corvane::kFieldPublic), CORVANE_FIELD(statFactorTable, corvane::kFieldPublic),
    CORVANE_FIELD(stageRangeTable, corvane::kFieldPublic), CORVANE_FIELD(randomPickTable, corvane::kFieldPublic),
    CORVANE_FIELD(levelBonusTable, corvane::kFieldPublic), CORVANE_FIELD(goalTable, corvane::kFieldPublic),
    CORVANE_FIELD(dropTable, corvane::kFieldPublic), CORVANE_FIELD(dropEntryTable, corvane::kFieldPublic),
    CORVANE_FIELD(objectiveTable, corvane::kFieldPublic), CORVANE_FIELD(timedEventTable, corvane::kFieldPublic),
    CORVANE_FIELD(currencyTable, corvane::kFieldPublic), CORVANE_FIELD(itemTable, corvane::kFieldPublic),
    CORVANE_FIELD(zoneTable, corvane::kFieldPublic), CORVANE_FIELD(taskTable, corvane::kFieldPublic),
    CORVANE_FIELD(levelledEntryTable, corvane::kFieldPublic), CORVANE_FIELD(boostItemTable, corvane::kFieldPublic),
    CORVANE_FIELD(collectionTable, corvane::kFieldPublic), CORVANE_FIELD(itemDefinitionTable, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(resourcePath, corvane::kFieldPrivate),
    corvane::WithInitializer(&GameData::InitializeClass), CORVANE_METHOD(get_Instance), CORVANE_METHOD(Load))
