#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

class StageRef;

// The special encounters, in the order of their rows.
enum class EncounterId : int32_t
{
    Treasure = 0,
    Ambush = 1,
    Merchant = 2,
};
CORVANE_DECLARE_ENUM(EncounterId)

// One enemy encounter: its look, how many bodies it has, how its health and reward scale, and
// whether the rare roll may bring it (enabled: a rare enemy, whose reward also grows with the
// rare stat; spawnValue above 0; from firstStage on; repeatGap stages apart, 0 for no gap).
class EncounterDefinition : public corvane::Object
{
    CORVANE_CLASS(EncounterDefinition, corvane::Object)
    EncounterId id = EncounterId::Treasure;
    // The key of the enemy's look in the visual registry.
    corvane::String* visualKey = nullptr;
    // The number of bodies; 0 makes an encounter without any.
    int32_t partCount = 0;
    bool enabled = false;
    float spawnValue = 0.0f;
    // Multiplies the reward; rounded, it is also the number of coins dropped.
    double rewardFactor = 1.0;
    // Multiplies both the health and the reward.
    double healthScale = 1.0;
    int32_t firstStage = 0;
    int32_t repeatGap = 0;
    // Text keys of the enemy's lines.
    corvane::Array<corvane::String*>* textKeys = nullptr;
};

// What the pick of an encounter reads of the player: a player stat, and the stage numbers kept in
// the player's progress under text keys. By default they are the running game's stats and named
// flags; tests install others.
struct EncounterPickServices
{
    float (*playerStat)(int32_t stat);
    int32_t (*readProgress)(corvane::String* key);
    void (*writeProgress)(corvane::String* key, int32_t value);
};
// Returns the services installed before.
EncounterPickServices SetEncounterPickServices(const EncounterPickServices& services);

class EncounterTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(EncounterTable, KestrumEngine::ScriptableObject)
    // The player stat that scales the chance of a special encounter.
    static constexpr int32_t kChanceStat = 37;
    // The progress key of an encounter is this prefix followed by its id as a decimal number.
    static constexpr char kLastStageKeyPrefix[] = "encounter_last_stage_";

    corvane::Array<EncounterDefinition*>* rows = nullptr;
    corvane::Array<float>* weights = nullptr;
    float chance = 0.0f;

    // Row index; an index outside the rows raises the index exception.
    EncounterDefinition* GetByIndex(int32_t index);
    // The special encounter of the stage, or null (see the source for the rules).
    EncounterDefinition* PickFor(StageRef* stage);
    // The row of the id named so; an unknown name logs a warning and gives null.
    EncounterDefinition* Find(corvane::String* name);

    static constexpr char kUnknownNameOpening[] = "No encounter is named '";
    static constexpr char kUnknownNameClosing[] = "'; nothing is found.";
};
