#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

class HeroTable;
class RowTable;
class BonusItemTable;
class CatalogueItemTable;
class RewardRuleTable;
class EncounterTable;
class StageTable;
class CatalogueLinkTable;
class TuningTable;
class UpgradeItemTable;
class StatFactorTable;
class StageRangeTable;
class RandomPickTable;
class LevelBonusTable;
class GoalTable;
class DropTable;
class DropEntryTable;
class ObjectiveTable;
class TimedEventTable;
class CurrencyTable;
class ItemTable;
class ZoneTable;
class TaskTable;
class LevelledEntryTable;
class BoostItemTable;
class CollectionTable;
class ItemDefinitionTable;

// The root of the game's design data: one script asset in the packaged resources whose fields are
// the member table assets. Readers reach it through get_Instance at each use and read the members
// directly; it has no lookups of its own.
class GameData : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(GameData, KestrumEngine::ScriptableObject)
    // The asset's path in the packaged resources.
    static constexpr char kResourcePath[] = "GameData";

    HeroTable* heroTable = nullptr;
    RowTable* rowTable = nullptr;
    BonusItemTable* bonusItemTable = nullptr;
    CatalogueItemTable* catalogueItemTable = nullptr;
    RewardRuleTable* rewardRuleTable = nullptr;
    EncounterTable* encounterTable = nullptr;
    StageTable* stageTable = nullptr;
    CatalogueLinkTable* catalogueLinkTable = nullptr;
    TuningTable* tuningTable = nullptr;
    UpgradeItemTable* upgradeItemTable = nullptr;
    StatFactorTable* statFactorTable = nullptr;
    StageRangeTable* stageRangeTable = nullptr;
    RandomPickTable* randomPickTable = nullptr;
    LevelBonusTable* levelBonusTable = nullptr;
    GoalTable* goalTable = nullptr;
    DropTable* dropTable = nullptr;
    DropEntryTable* dropEntryTable = nullptr;
    ObjectiveTable* objectiveTable = nullptr;
    TimedEventTable* timedEventTable = nullptr;
    CurrencyTable* currencyTable = nullptr;
    ItemTable* itemTable = nullptr;
    ZoneTable* zoneTable = nullptr;
    TaskTable* taskTable = nullptr;
    LevelledEntryTable* levelledEntryTable = nullptr;
    BoostItemTable* boostItemTable = nullptr;
    CollectionTable* collectionTable = nullptr;
    ItemDefinitionTable* itemDefinitionTable = nullptr;

    // The cached asset, loaded when it was never loaded or has been destroyed since; null when no
    // asset could be loaded (the next call tries again).
    static GameData* get_Instance();
    // The asset stored under resourcePath, or null. Every member the asset lacks is logged as an
    // error, one line each; the asset is still returned.
    static GameData* Load();

    static void InitializeClass();
    static inline GameData* instance = nullptr;
    static inline corvane::String* resourcePath = nullptr;
};
