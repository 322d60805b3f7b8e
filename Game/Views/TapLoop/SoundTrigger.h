#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class SoundDefinition;

// Sounds placed in a scene and played from its own wiring (animation events, buttons).
class SoundTrigger : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SoundTrigger, KestrumEngine::CorvaneBehaviour)

    void Play();
    // Nothing for an index outside the list.
    void PlayAt(int32_t index);

    SoundDefinition* Sound = nullptr;
    corvane::Array<SoundDefinition*>* Sounds = nullptr;
};
