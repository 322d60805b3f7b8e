#pragma once

#include "Runtime/Animation/AnimationEvent.h"

namespace Kestrum
{
class Component;
}

// Calls the event's method on every script behaviour of the sender's game object, enabled or not,
// with the one argument its parameter asks for. False when the game object is not active in the
// hierarchy (nothing is called). A handler's exception is logged and stops nothing.
bool DispatchAnimationEvent(AnimationEvent& event, Kestrum::Component& sender, AnimationState* state,
                            const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo);
