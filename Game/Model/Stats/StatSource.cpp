/*
 * Resolves a displayed stat number from the player's current progress on each call and tells which
 * bonuses affect it. Both methods branch on the same kind, so a new kind needs a case in each.
 */
#include "Game/Model/Stats/StatSource.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Stats/PlayerStats.h"

float StatSource::GetValue()
{
    if (kind == 0)
        return corvane::Required(Game::get_Progress()->get_Stats()).GetBaseValue(kBaseStat);
    if (kind == 1)
        return corvane::Required(Game::get_Progress()->get_Stats()).GetEntryValue(id);
    return 1.0f;
}

bool StatSource::Matches(int32_t bonusType, int32_t bonusId)
{
    // The id counts here: with id 7, bonus (15, 7) matches and (15, 8) does not.
    if (kind == 1)
        return bonusType == kEntryBonusType && bonusId == id;
    // For the base stat bonusId is ignored; a constant source matches no bonus.
    return kind == 0 && bonusType == kBaseBonusType;
}

CORVANE_DEFINE_CLASS(StatSource, GameAssembly, "", "StatSource", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(kind, corvane::kFieldPublic), CORVANE_FIELD(id, corvane::kFieldPublic),
                     CORVANE_METHOD(GetValue), CORVANE_METHOD(Matches))
