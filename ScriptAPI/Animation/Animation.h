#pragma once

#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/TrackedNativeReference.h"

#include <cstdint>

namespace KestrumEngine
{
class AnimationClip;
class Transform;

// What a play stops: the states of the clip's layer, or every state.
enum class PlayMode : int32_t
{
    StopSameLayer = 0,
    StopAll = 4
};
CORVANE_DECLARE_ENUM(PlayMode)

// When a queued clip starts: once the others have ended, or at once.
enum class QueueMode : int32_t
{
    CompleteOthers = 0,
    PlayNow = 2
};
CORVANE_DECLARE_ENUM(QueueMode)

// One clip as a legacy animation component plays it; null once the component dropped it.
class AnimationState : public TrackedNativeReference
{
    CORVANE_CLASS(AnimationState, TrackedNativeReference)
    bool get_enabled();
    float get_weight();
    float get_time();
    corvane::String* get_name();

    // The rest of the state's members, each the engine's.
    void set_enabled(bool value);
    void set_weight(float value);
    int32_t get_wrapMode();
    void set_wrapMode(int32_t value);
    void set_time(float value);
    float get_normalizedTime();
    void set_normalizedTime(float value);
    float get_speed();
    void set_speed(float value);
    float get_normalizedSpeed();
    void set_normalizedSpeed(float value);
    float get_length();
    int32_t get_layer();
    void set_layer(int32_t value);
    AnimationClip* get_clip();
    void AddMixingTransform(Transform* mix) { AddMixingTransform(mix, true); }
    void AddMixingTransform(Transform* mix, bool recursive);
    void RemoveMixingTransform(Transform* mix);
    void set_name(corvane::String* value);
    int32_t get_blendMode();
    void set_blendMode(int32_t value);
};

// The legacy animation component. Play modes: 0 stops the states of the same layer, 4 all states;
// names without a state are reported by the engine. It enumerates its states in order.
class Animation : public Behaviour
{
    CORVANE_CLASS(Animation, Behaviour)
    class StateEnumerator;

    // The overloads give the engine's calls their defaults: the same layer stopped, a fade of
    // kDefaultFadeLength, the others completed first, the whole clip without a loop frame.
    static constexpr float kDefaultFadeLength = 0.3f;
    bool Play() { return Play(0); }
    bool Play(corvane::String* name) { return Play(name, 0); }
    bool Play(corvane::String* name, int32_t mode);
    void CrossFade(corvane::String* name) { CrossFade(name, kDefaultFadeLength, 0); }
    void CrossFade(corvane::String* name, float fadeLength) { CrossFade(name, fadeLength, 0); }
    void CrossFade(corvane::String* name, float fadeLength, int32_t mode);
    void Blend(corvane::String* name) { Blend(name, 1.0f, kDefaultFadeLength); }
    void Blend(corvane::String* name, float targetWeight) { Blend(name, targetWeight, kDefaultFadeLength); }
    AnimationState* CrossFadeQueued(corvane::String* name) { return CrossFadeQueued(name, kDefaultFadeLength, 0, 0); }
    AnimationState* CrossFadeQueued(corvane::String* name, float fadeLength)
    {
        return CrossFadeQueued(name, fadeLength, 0, 0);
    }
    AnimationState* CrossFadeQueued(corvane::String* name, float fadeLength, int32_t queueMode)
    {
        return CrossFadeQueued(name, fadeLength, queueMode, 0);
    }
    AnimationState* PlayQueued(corvane::String* name) { return PlayQueued(name, 0, 0); }
    AnimationState* PlayQueued(corvane::String* name, int32_t queueMode) { return PlayQueued(name, queueMode, 0); }
    void AddClip(AnimationClip* clip, corvane::String* newName);
    void AddClip(AnimationClip* clip, corvane::String* newName, int32_t firstFrame, int32_t lastFrame)
    {
        AddClip(clip, newName, firstFrame, lastFrame, false);
    }
    // The clip of the state of that name; null without a live state.
    AnimationClip* GetClip(corvane::String* name);
    // The state of that name, or null.
    AnimationState* get_Item(corvane::String* name) { return GetState(name); }
    StateEnumerator* GetEnumerator();
    bool get_isPlaying();
    bool IsPlaying(corvane::String* name);
    // Null for a name without a state.
    AnimationState* GetState(corvane::String* name);
    // The states in the component's order; an index outside 0..count-1 raises.
    AnimationState* GetStateAtIndex(int32_t index);
    int32_t GetStateCount();

    // The name of a queued copy of a state is the state's name followed by this.
    static constexpr char kQueuedCloneSuffix[] = " - Queued Clone";

    // The rest of the component's playback, each the engine's. Queue modes: 0 after the others
    // end, 2 at once; the queued forms give the queued copy's state.
    AnimationClip* get_clip();
    void set_clip(AnimationClip* value);
    bool get_playAutomatically();
    void set_playAutomatically(bool value);
    int32_t get_wrapMode();
    void set_wrapMode(int32_t value);
    bool get_animatePhysics();
    void set_animatePhysics(bool value);
    int32_t get_cullingType();
    void set_cullingType(int32_t value);
    // The default clip.
    bool Play(int32_t mode);
    void Stop();
    void Stop(corvane::String* name);
    void Rewind();
    void Rewind(corvane::String* name);
    void Sample();
    void Blend(corvane::String* name, float targetWeight, float fadeLength);
    AnimationState* CrossFadeQueued(corvane::String* name, float fadeLength, int32_t queueMode, int32_t playMode);
    AnimationState* PlayQueued(corvane::String* name, int32_t queueMode, int32_t playMode);
    void AddClip(AnimationClip* clip, corvane::String* newName, int32_t firstFrame, int32_t lastFrame,
                 bool addLoopFrame);
    void RemoveClip(AnimationClip* clip);
    int32_t GetClipCount();
    void SyncLayer(int32_t layer);
    // The engine keeps no bounds of its own for the component: it reads zero bounds and takes a
    // set without storing it.
    Bounds get_localBounds();
    void set_localBounds(Bounds value);
};

// Walks an animation's states by index; re-reads the state count on every step.
class Animation::StateEnumerator : public corvane::Object
{
    CORVANE_CLASS(StateEnumerator, corvane::Object)
    Animation* m_Outer = nullptr;
    int32_t m_CurrentIndex = -1;

    corvane::Object* get_Current();
    bool MoveNext();
    void Reset() { m_CurrentIndex = -1; }
};
}
