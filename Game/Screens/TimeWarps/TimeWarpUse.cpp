/*
 * Decides whether a time warp can be used by asking the claim counter kept under the warp's id in
 * the player's progress.
 */
#include "Game/Screens/TimeWarps/TimeWarpUse.h"

#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Scenes/Progress/ClaimCounters.h"
#include "Game/Shop/ShopRows.h"
#include "Platform/Corvane/Exceptions.h"

bool TimeWarpUse::IsUsable(TimeWarpDef* warp)
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(progress.get_ClaimCounters()).Get(warp->Id)->get_CanClaim();
}
