#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

// What a main-track stage unlocks once the player stands on it: every hero that a stage behind it
// gives as its prize, for a player who passed that stage without winning the hero (a warp jumps over
// the stages between), so that no prize is lost on the way.
class StageUnlockPass : public corvane::Object
{
    CORVANE_CLASS(StageUnlockPass, corvane::Object)

public:
    // Over the player's current stage; nothing without game data or a progress.
    static void Run();
    // The heroes of the prizes of stages 1 to stage - 1 that the player does not own, given free.
    static void UnlockBefore(int32_t stage);
};
