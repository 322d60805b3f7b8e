#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// One sound of the game: its clip, where it plays and how.
class SoundDefinition : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(SoundDefinition, KestrumEngine::ScriptableObject)

    // Where it plays: a one-shot on the shared effect source, the shared music source, or a
    // source of its own made for each play. Other values play nothing.
    static constexpr int32_t kEffect = 0;
    static constexpr int32_t kMusic = 1;
    static constexpr int32_t kOwnSource = 2;

    // The audio clip; a definition without one plays nothing.
    KestrumEngine::Object* clip = nullptr;
    int32_t channel = kEffect;
    // The one-shot volume scale (effect), or a factor of the channel's volume.
    float volume = 1.0f;
    // At most one play per frame.
    bool oncePerFrame = false;
    // Music and own source: the base pitch and the width of a random variation around it.
    float pitch = 1.0f;
    float pitchSpread = 0.0f;
    // Own source: no new play while a source of this definition exists.
    bool singleInstance = false;
    // Music and own source.
    bool loop = false;
    // Own source.
    int32_t priority = 128;
    // Music: start again even when the music source holds this clip.
    bool restart = false;
};
