#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace System
{
class Action;
}

// Hands two animation events on to callbacks set by code.
class AnimationEventRelay : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnimationEventRelay, KestrumEngine::CorvaneBehaviour)

    void FireFirst();
    void FireSecond();

    System::Action* onFirstEvent = nullptr;
    System::Action* onSecondEvent = nullptr;
};
