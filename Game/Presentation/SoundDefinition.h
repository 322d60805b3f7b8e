#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// One sound of the game: its clip, how it is played and how loud.
class SoundDefinition : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(SoundDefinition, KestrumEngine::ScriptableObject)

    // Kinds of playback: a one-shot effect, the music track, the ambience track.
    static constexpr int32_t kOneShot = 0;
    static constexpr int32_t kMusic = 1;
    static constexpr int32_t kAmbience = 2;

    // The audio clip; a definition without one plays nothing.
    KestrumEngine::Object* clip = nullptr;
    int32_t kind = kOneShot;
    float volume = 1.0f;
};
