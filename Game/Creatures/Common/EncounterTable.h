#pragma once

#include "Game/Creatures/Common/StageRef.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

// The special encounters, in the order of their rows.
enum class EncounterId : int32_t
{
    Treasure = 0,
    Ambush = 1,
    Merchant = 2,
};
CORVANE_DECLARE_ENUM(EncounterId)

// One special encounter: whether it may appear, its spawn value, the first stage it appears on
// and how many stages must pass before it appears again (0: no gap).
class EncounterDefinition : public corvane::Object
{
    CORVANE_CLASS(EncounterDefinition, corvane::Object)
    EncounterId id = EncounterId::Treasure;
    bool enabled = false;
    float spawnValue = 0.0f;
    int32_t firstStage = 0;
    int32_t repeatGap = 0;
};

// What the pick of an encounter reads of the player: a player stat, and the stage numbers kept in
// the player's progress under text keys. The progression code installs them; until it does, every
// stat reads 0 and nothing is kept.
struct EncounterPickServices
{
    float (*playerStat)(int32_t stat);
    int32_t (*readProgress)(corvane::String* key);
    void (*writeProgress)(corvane::String* key, int32_t value);
};
void SetEncounterPickServices(const EncounterPickServices& services);

class EncounterTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(EncounterTable, KestrumEngine::ScriptableObject)
    // The player stat that scales the chance of a special encounter.
    static constexpr int32_t kChanceStat = 37;
    // The progress key of an encounter is this prefix followed by its id name.
    static constexpr char kLastStageKeyPrefix[] = "encounter_last_stage_";

    corvane::Array<EncounterDefinition*>* rows = nullptr;
    corvane::Array<float>* weights = nullptr;
    float chance = 0.0f;

    // Row index; an index outside the rows raises the index exception.
    EncounterDefinition* GetByIndex(int32_t index);
    // The special encounter of the stage, or null (see the source for the rules).
    EncounterDefinition* PickFor(StageRef stage);
};
