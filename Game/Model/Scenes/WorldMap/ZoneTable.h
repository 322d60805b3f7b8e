#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class BonusItemRow;
class CurrencyDefinition;
class HeroUnlock;

// The zones in table order; a zone's id is its index.
enum class ZoneId : int32_t
{
    Meadows = 0,
    Woods = 1,
    Hills = 2,
    Marsh = 3,
    Caves = 4,
    Desert = 5,
    Glacier = 6,
    Volcano = 7,
    Ruins = 8,
    Skyreach = 9,
};
CORVANE_DECLARE_ENUM(ZoneId)

// One zone of the map: a run of consecutive stages with its name texts and its currency.
class ZoneDefinition : public corvane::Object
{
    CORVANE_CLASS(ZoneDefinition, corvane::Object)

    // A zone of zero or one stages ends at its first stage.
    int32_t get_LastStage();
    // The number players see: index + 1.
    int32_t get_Number();
    corvane::String* get_DisplayName();
    // The localized name, led by the zone's number when withNumber is set.
    corvane::String* FormatName(bool withNumber);
    corvane::String* get_Description();
    // The stage table's featured stages of the zone (its hero prizes), each with its stage number;
    // empty without game data.
    System::Collections::Generic::List<HeroUnlock*>* get_FeaturedStages();
    // The stage items of the game data whose stage lies in the zone, in table order; empty without
    // game data.
    System::Collections::Generic::List<BonusItemRow*>* get_StageItems();
    // Null for an empty key or one without a definition.
    CurrencyDefinition* get_Currency();
    corvane::String* get_IdName();
    // 0 before the zone, stageCount after it.
    int32_t IndexInZone(int32_t stage);
    bool IsUnlocked(int32_t stage);
    bool IsCompleted(int32_t stage);
    bool Contains(int32_t stage);
    // The location scene a stage of the zone is played in: the other location in mode 3, and in
    // mode 2 when the zone plays its bosses there too; the main location otherwise.
    corvane::String* LocationSceneFor(int32_t mode);

    static constexpr int32_t kAltLocationMode = 3;
    static constexpr int32_t kBossLocationMode = 2;
    static constexpr char kNumberedNameFormat[] = "{0}. {1}";
    static constexpr char kNameFormat[] = "{1}";

    int32_t index = 0;
    corvane::String* nameKey = nullptr;
    corvane::String* descriptionKey = nullptr;
    int32_t stageCount = 0;
    int32_t firstStage = 0;
    corvane::String* currencyKey = nullptr;
    corvane::String* mainLocation = nullptr;
    corvane::String* altLocation = nullptr;
    bool altForBoss = false;
};

// All zones, sorted by first stage, each starting where the one before ends.
class ZoneTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(ZoneTable, KestrumEngine::ScriptableObject)

    // zones[index]; outside the zones a warning and null.
    ZoneDefinition* Get(int32_t index);
    // The zone the ZoneId member name names; for a text that names none, a warning and null.
    ZoneDefinition* GetByName(corvane::String* name);
    // The last zone starting at or before the stage; zone 0 for a stage before every zone, null
    // for a table without zones.
    ZoneDefinition* FindByStage(int32_t stage);
    // The zone with the smallest first stage at or after the stage (the earlier on a tie), or null.
    ZoneDefinition* FindFirstStartingAtOrAfter(int32_t stage);
    ZoneDefinition* GetNext(ZoneDefinition* zone);
    ZoneDefinition* GetPrevious(ZoneDefinition* zone);
    bool IsLastIndex(int32_t index);
    // Null, and a max stage of 0, for a table without zones.
    ZoneDefinition* get_Last();
    int32_t get_MaxStage();

    static constexpr char kTableText[] = "No zone ";
    static constexpr char kUnknownNamePrefix[] = "No zone is named \"";
    static constexpr char kUnknownNameSuffix[] = "\" in the zone table.";

    corvane::Array<ZoneDefinition*>* zones = nullptr;
};
