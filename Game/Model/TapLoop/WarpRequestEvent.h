#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace System
{
class Action;
}

// The player asked for a stage warp (the warp button armed warps): the tap loop answers it by
// changing the stage, which the armed warp then carries out.
class WarpRequestEvent : public corvane::Object
{
    CORVANE_CLASS(WarpRequestEvent, corvane::Object)

    // Raises Requested when it has subscribers.
    static void Raise();

    static inline System::Action* Requested = nullptr;
};
