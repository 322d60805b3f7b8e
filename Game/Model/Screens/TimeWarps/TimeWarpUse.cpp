/*
 * Tells whether a time warp can still be claimed by asking the claim counter kept under the warp's
 * Id in the running game's progress.
 */
#include "Game/Model/Screens/TimeWarps/TimeWarpUse.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/ClaimCounters.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Platform/Corvane/Exceptions.h"

bool TimeWarpUse::IsUsable(TimeWarpDef* warp)
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(progress.get_ClaimCounters()).Get(warp->Id)->get_CanClaim();
}
