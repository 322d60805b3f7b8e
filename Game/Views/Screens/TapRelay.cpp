/*
 * Forwards a tap to the target and returns its answer unchanged.
 */
#include "Game/Views/Screens/TapRelay.h"

#include "Game/Base/GameAssembly.h"

bool TapRelay::TryHandleTap(float x, float y)
{
    // A plain null check would let a destroyed target through, as its pointer stays set.
    if (!Object::op_Implicit(target))
        return false;
    return target->HandleTap(x, y);
}

CORVANE_DEFINE_CLASS(TapRelayTarget, GameAssembly, "", "TapRelayTarget",
                     corvane::kClassPublic | corvane::kClassAbstract,
                     corvane::AbstractMethod<bool(float, float)>("HandleTap"))
CORVANE_DEFINE_CLASS(TapRelay, GameAssembly, "", "TapRelay", corvane::kClassPublic,
                     CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_METHOD(TryHandleTap))
