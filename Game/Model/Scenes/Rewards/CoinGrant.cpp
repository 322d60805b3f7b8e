/*
 * Registers the grant and its record with the runtime's type system, with their data as public
 * fields; the classes hold no logic, and working out what a grant pays is left to the code that
 * reads them.
 */
#include "Game/Model/Scenes/Rewards/CoinGrant.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(CoinGrantRecord, GameAssembly, "", "CoinGrantRecord",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(fixedAmount, corvane::kFieldPublic),
                     CORVANE_FIELD(stageDivisor, corvane::kFieldPublic), CORVANE_FIELD(kind, corvane::kFieldPublic),
                     CORVANE_FIELD(count, corvane::kFieldPublic), CORVANE_FIELD(definitionKey, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CoinGrant, GameAssembly, "", "CoinGrant", corvane::kClassPublic,
                     CORVANE_FIELD(record, corvane::kFieldPublic), CORVANE_FIELD(stageNumber, corvane::kFieldPublic),
                     CORVANE_FIELD(multiplier, corvane::kFieldPublic))
