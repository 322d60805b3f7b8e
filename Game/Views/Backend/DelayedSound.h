#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class SoundDefinition;

// Plays its sound when asked: at once with a delay of -1, otherwise after a wait of the delay in
// seconds (a delay of 0 still waits for a later frame).
class DelayedSound : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DelayedSound, KestrumEngine::CorvaneBehaviour)

public:
    void Play();
    // The game audio is made first when it does not exist yet.
    void PlayNow();

    SoundDefinition* sound = nullptr;
    float delay = -1.0f;
};
