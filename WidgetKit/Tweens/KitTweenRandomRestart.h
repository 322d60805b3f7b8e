#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Replays every tween of its object from the beginning after random pauses, for as long as the
// component lives.
class KitTweenRandomRestart : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitTweenRandomRestart, KestrumEngine::CorvaneBehaviour)

    void Start();
    corvane::Enumerator ReplayAfterPauses();

    float minDelay = 0.0f;
    float maxDelay = 0.0f;
};
