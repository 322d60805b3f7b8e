#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class AudioClip;
class AudioSource;
}

namespace Showcase
{
// Plays its clip as a one-shot on its source for every finger that touches the screen, logging
// "TouchSound: one-shot at frame N" with the frame it was played in: the sound sample's witness.
class TouchSound : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TouchSound, KestrumEngine::CorvaneBehaviour)

    void Update();

    KestrumEngine::AudioSource* source = nullptr;
    KestrumEngine::AudioClip* clip = nullptr;
};
}
