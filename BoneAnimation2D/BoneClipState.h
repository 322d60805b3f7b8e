#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

namespace KestrumEngine
{
class AnimationClip;
class AnimationState;
class Transform;
}

// One clip of a player as its animation component plays it. The engine clips are authored in
// frames and play at a speed of the frame rate, so one unit of the state's time is one frame;
// this reads and writes the state in seconds, in frames and in speed relative to the frame rate.
class BoneClipState : public corvane::Object
{
    CORVANE_CLASS(BoneClipState, corvane::Object)

public:
    static BoneClipState* New(KestrumEngine::AnimationState* state, float frameRate);

    bool get_enabled();
    void set_enabled(bool value);
    float get_weight();
    void set_weight(float value);
    int32_t get_wrapMode();
    void set_wrapMode(int32_t value);
    float get_normalizedTime();
    void set_normalizedTime(float value);
    float get_normalizedSpeed();
    void set_normalizedSpeed(float value);
    int32_t get_layer();
    void set_layer(int32_t value);
    corvane::String* get_name();
    void set_name(corvane::String* value);
    int32_t get_blendMode();
    void set_blendMode(int32_t value);
    KestrumEngine::AnimationClip* get_clip();

    // Seconds.
    float get_time();
    void set_time(float value);
    float get_frameTime();
    void set_frameTime(float value);
    int32_t get_frame();
    void set_frame(int32_t value);
    // Relative to the frame rate: 1 plays the clip as authored.
    float get_speed();
    void set_speed(float value);
    float get_rawSpeed();
    void set_rawSpeed(float value);
    // Seconds.
    float get_length();
    int32_t get_frameCount();

    void AddMixingTransform(KestrumEngine::Transform* mix);
    void AddMixingTransform(KestrumEngine::Transform* mix, bool recursive);
    void RemoveMixingTransform(KestrumEngine::Transform* mix);

    KestrumEngine::AnimationState* state = nullptr;
    float frameRate = 0.0f;
};

// Walks a player's clip states; reading outside them raises the invalid-operation error.
class BoneClipStateEnumerator : public corvane::Object
{
    CORVANE_CLASS(BoneClipStateEnumerator, corvane::Object)

public:
    static BoneClipStateEnumerator* New(corvane::Array<BoneClipState*>* states);

    bool MoveNext();
    void Reset() { position = -1; }
    BoneClipState* get_Current();

    corvane::Array<BoneClipState*>* states = nullptr;
    int32_t position = -1;
};
