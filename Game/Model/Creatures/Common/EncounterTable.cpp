/*
 * Draws a special encounter for a stage, first by chance and then by weight, and looks rows up by
 * index or name. The pick reads the player's stat and the last recorded stages through the
 * replaceable functions in s_Services. Picking a row with a repeat gap also records the stage,
 * which later picks read back.
 */
#include "Game/Model/Creatures/Common/EncounterTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Scenes/Progress/NamedFlagsModel.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"

#include <string>

namespace
{
// Each call asks Game for its progress anew, so no progress object is held here.
EncounterPickServices s_Services = {
    [](int32_t stat) { return Game::get_Progress()->get_Stats()->GetStat(stat); },
    [](corvane::String* key) { return Game::get_Progress()->get_NamedFlags()->GetFlag(key); },
    [](corvane::String* key, int32_t value) { Game::get_Progress()->get_NamedFlags()->SetFlag(key, value); },
};
}

// The replacement holds for the whole process; pass the returned set back in to restore it.
EncounterPickServices SetEncounterPickServices(const EncounterPickServices& services)
{
    const EncounterPickServices previous = s_Services;
    s_Services = services;
    return previous;
}

EncounterDefinition* EncounterTable::GetByIndex(int32_t index)
{
    return GameDataLookup::RowOrRaise(rows, index);
}

// Only main-sequence stages have special encounters, and only when the chance, scaled by the
// player's stat, wins the draw. The row picked by weight must be enabled, able to spawn and
// reached; one with a repeat gap stays away for that many stages after it last appeared.
EncounterDefinition* EncounterTable::PickFor(StageRef* stage)
{
    if (corvane::Required(stage).group != 0)
        return nullptr;
    // With a chance of 0.01 and a stat of 2 the limit is 0.02: a draw of 0.015 goes on, 0.5 ends
    // here. The weights then get a second draw of their own.
    if (GameDataLookup::NextRandomValue() > chance * s_Services.playerStat(kChanceStat))
        return nullptr;
    const int32_t position = GameDataLookup::PickWeightedPosition(weights, GameDataLookup::NextRandomValue());
    // weights and rows are separate arrays, so a position found in one may lie past the end of the
    // other; UncheckedAt relies on this test.
    if (position < 0 || position >= GameDataLookup::RowCount(rows))
        return nullptr;
    EncounterDefinition* row = rows->UncheckedAt(static_cast<size_t>(position));
    if (row == nullptr || !row->enabled || !(row->spawnValue > 0.0f) || stage->number < row->firstStage)
        return nullptr;
    if (row->repeatGap > 0)
    {
        // Built from the id, not the position: Ambush gives encounter_last_stage_1.
        const std::string key = kLastStageKeyPrefix + std::to_string(static_cast<int32_t>(row->id));
        corvane::String* keyText = corvane::String::New(key.c_str());
        // Held in 64 bits so that adding the gap cannot overflow.
        const int64_t last = s_Services.readProgress(keyText);
        // 0 stands for no record. With last 40 and a gap of 10, stages 40 to 49 are refused and 50
        // is allowed; so is a stage below 40.
        if (last != 0 && stage->number >= last && stage->number < last + row->repeatGap)
            return nullptr;
        // From here on this row is refused for the same stage, so a caller must keep the result
        // rather than pick again.
        s_Services.writeProgress(keyText, stage->number);
    }
    return row;
}

EncounterDefinition* EncounterTable::Find(corvane::String* name)
{
    int64_t value = 0;
    if (name == nullptr || !System::EnumServices::TryParse(corvane::ClassOf<EncounterId>(), name, false, value))
    {
        const std::string text =
            std::string(kUnknownNameOpening) + (name != nullptr ? name->ToUtf8() : "") + kUnknownNameClosing;
        GameLog::Warning(corvane::String::New(text.c_str()));
        return nullptr;
    }
    // The enum value serves as the row index, so rows must keep the order of EncounterId: Merchant
    // reads row 2. A known name without a row raises instead of giving null.
    return GameDataLookup::RowOrRaise(rows, value);
}

CORVANE_DEFINE_ENUM(EncounterId, GameAssembly, "", "EncounterId", corvane::kClassPublic, CORVANE_ENUM_VALUE(Treasure),
                    CORVANE_ENUM_VALUE(Ambush), CORVANE_ENUM_VALUE(Merchant))
CORVANE_DEFINE_CLASS(EncounterDefinition, GameAssembly, "", "EncounterDefinition",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(id, corvane::kFieldPublic),
                     CORVANE_FIELD(visualKey, corvane::kFieldPublic), CORVANE_FIELD(partCount, corvane::kFieldPublic),
                     CORVANE_FIELD(enabled, corvane::kFieldPublic), CORVANE_FIELD(spawnValue, corvane::kFieldPublic),
                     CORVANE_FIELD(rewardFactor, corvane::kFieldPublic),
                     CORVANE_FIELD(healthScale, corvane::kFieldPublic),
                     CORVANE_FIELD(firstStage, corvane::kFieldPublic), CORVANE_FIELD(repeatGap, corvane::kFieldPublic),
                     CORVANE_FIELD(textKeys, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(EncounterTable, GameAssembly, "", "EncounterTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic), CORVANE_FIELD(weights, corvane::kFieldPublic),
                     CORVANE_FIELD(chance, corvane::kFieldPublic))
