/*
 * Describes the reward rule row and its table to the runtime by class and field name, with no
 * logic of its own.
 */
#include "Game/Model/SceneFlow/RewardRuleTable.h"

#include "Game/Base/GameAssembly.h"

// The row is marked serializable and the table is not; a field added to the row needs its own
// entry here.
CORVANE_DEFINE_CLASS(RewardRuleRow, GameAssembly, "", "RewardRuleRow",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(catalogueId, corvane::kFieldPublic),
                     CORVANE_FIELD(skipLookup, corvane::kFieldPublic), CORVANE_FIELD(amount, corvane::kFieldPublic),
                     CORVANE_FIELD(count, corvane::kFieldPublic), CORVANE_FIELD(repeatable, corvane::kFieldPublic),
                     CORVANE_FIELD(announced, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(RewardRuleTable, GameAssembly, "", "RewardRuleTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
