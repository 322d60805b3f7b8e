#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

// The tap loop's answer to a warp request: the stage being played ends and the next stage is
// asked for, which the armed warp turns into the warp's stage change.
class StageWarpRequest : public corvane::Object
{
    CORVANE_CLASS(StageWarpRequest, corvane::Object)

    // Nothing while warps are not armed, a warp runs already, no stage play is current or the
    // next stage has no warp to offer (then logged): the stage is not given up for nothing.
    static void Answer();

    static constexpr char kNoWarpMessage[] = "A stage warp was asked for, but the next stage offers none";
};
