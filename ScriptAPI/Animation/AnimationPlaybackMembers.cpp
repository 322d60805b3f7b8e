/*
 * Forwards the script-facing members of AnimationState and Animation to the engine. Each method
 * names one internal call, states its C++ signature and passes this first, followed by its own
 * arguments. Nothing is cached or validated on the way, so getters ask the engine again at every
 * use and setters deliver their value unchanged. Bounds is the exception in form: it travels by
 * address instead of by value.
 */
#include "ScriptAPI/Animation/Animation.h"

#include "ScriptAPI/Animation/AnimationClip.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Objects/Transform.h"

// The members of the legacy animation component and its states beyond the first few: each
// reaches the engine through its internal call.
namespace KestrumEngine
{
void AnimationState::set_enabled(bool value)
{
    // The string identifies the engine call and the signature beside it fixes how the arguments
    // are passed, so the two must be changed together. The compiler cannot check the text against
    // the engine.
    KS_INTERNAL_CALL("KestrumEngine.AnimationState::set_enabled", void(AnimationState*, bool))(this, value);
}

void AnimationState::set_weight(float value)
{
    KS_INTERNAL_CALL("KestrumEngine.AnimationState::set_weight", void(AnimationState*, float))(this, value);
}

void AnimationState::set_time(float value)
{
    KS_INTERNAL_CALL("KestrumEngine.AnimationState::set_time", void(AnimationState*, float))(this, value);
}

int32_t AnimationState::get_wrapMode()
{
    // The mode crosses as a plain int32_t in both directions, without a range check here. The same
    // goes for blendMode, cullingType and the play and queue modes further down.
    return KS_INTERNAL_CALL("KestrumEngine.AnimationState::get_wrapMode()", int32_t(AnimationState*))(this);
}

void AnimationState::set_wrapMode(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.AnimationState::set_wrapMode", void(AnimationState*, int32_t))(this, value);
}

float AnimationState::get_normalizedTime()
{
    return KS_INTERNAL_CALL("KestrumEngine.AnimationState::get_normalizedTime()", float(AnimationState*))(this);
}

void AnimationState::set_normalizedTime(float value)
{
    // The value is not clamped or wrapped on this side: 1.25 is sent as 1.25.
    KS_INTERNAL_CALL("KestrumEngine.AnimationState::set_normalizedTime", void(AnimationState*, float))(this, value);
}

float AnimationState::get_speed()
{
    return KS_INTERNAL_CALL("KestrumEngine.AnimationState::get_speed()", float(AnimationState*))(this);
}

void AnimationState::set_speed(float value)
{
    KS_INTERNAL_CALL("KestrumEngine.AnimationState::set_speed", void(AnimationState*, float))(this, value);
}

float AnimationState::get_normalizedSpeed()
{
    return KS_INTERNAL_CALL("KestrumEngine.AnimationState::get_normalizedSpeed()", float(AnimationState*))(this);
}

void AnimationState::set_normalizedSpeed(float value)
{
    KS_INTERNAL_CALL("KestrumEngine.AnimationState::set_normalizedSpeed", void(AnimationState*, float))(this, value);
}

int32_t AnimationState::get_layer()
{
    return KS_INTERNAL_CALL("KestrumEngine.AnimationState::get_layer()", int32_t(AnimationState*))(this);
}

void AnimationState::set_layer(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.AnimationState::set_layer", void(AnimationState*, int32_t))(this, value);
}

int32_t AnimationState::get_blendMode()
{
    return KS_INTERNAL_CALL("KestrumEngine.AnimationState::get_blendMode()", int32_t(AnimationState*))(this);
}

void AnimationState::set_blendMode(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.AnimationState::set_blendMode", void(AnimationState*, int32_t))(this, value);
}

float AnimationState::get_length()
{
    return KS_INTERNAL_CALL("KestrumEngine.AnimationState::get_length()", float(AnimationState*))(this);
}

AnimationClip* AnimationState::get_clip()
{
    // The pointer is returned as received, with no null check here.
    return KS_INTERNAL_CALL("KestrumEngine.AnimationState::get_clip()", AnimationClip * (AnimationState*))(this);
}

void AnimationState::set_name(corvane::String* value)
{
    KS_INTERNAL_CALL("KestrumEngine.AnimationState::set_name", void(AnimationState*, corvane::String*))(this, value);
}

void AnimationState::AddMixingTransform(Transform* mix, bool recursive)
{
    // Neither the transform nor the flag is examined here; mix is passed on as a pointer and not
    // dereferenced.
    KS_INTERNAL_CALL("KestrumEngine.AnimationState::AddMixingTransform", void(AnimationState*, Transform*, bool))
    (this, mix, recursive);
}

void AnimationState::RemoveMixingTransform(Transform* mix)
{
    // Takes no recursive flag, unlike AddMixingTransform, so the caller cannot state here whether
    // children are meant.
    KS_INTERNAL_CALL("KestrumEngine.AnimationState::RemoveMixingTransform", void(AnimationState*, Transform*))
    (this, mix);
}

AnimationClip* Animation::get_clip()
{
    // AnimationState has a get_clip of its own under a different call name; this one asks the
    // component, not a state.
    return KS_INTERNAL_CALL("KestrumEngine.Animation::get_clip()", AnimationClip * (Animation*))(this);
}

void Animation::set_clip(AnimationClip* value)
{
    KS_INTERNAL_CALL("KestrumEngine.Animation::set_clip", void(Animation*, AnimationClip*))(this, value);
}

bool Animation::get_playAutomatically()
{
    return KS_INTERNAL_CALL("KestrumEngine.Animation::get_playAutomatically()", bool(Animation*))(this);
}

void Animation::set_playAutomatically(bool value)
{
    KS_INTERNAL_CALL("KestrumEngine.Animation::set_playAutomatically", void(Animation*, bool))(this, value);
}

int32_t Animation::get_wrapMode()
{
    return KS_INTERNAL_CALL("KestrumEngine.Animation::get_wrapMode()", int32_t(Animation*))(this);
}

void Animation::set_wrapMode(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.Animation::set_wrapMode", void(Animation*, int32_t))(this, value);
}

bool Animation::get_animatePhysics()
{
    return KS_INTERNAL_CALL("KestrumEngine.Animation::get_animatePhysics()", bool(Animation*))(this);
}

void Animation::set_animatePhysics(bool value)
{
    KS_INTERNAL_CALL("KestrumEngine.Animation::set_animatePhysics", void(Animation*, bool))(this, value);
}

int32_t Animation::get_cullingType()
{
    return KS_INTERNAL_CALL("KestrumEngine.Animation::get_cullingType()", int32_t(Animation*))(this);
}

void Animation::set_cullingType(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.Animation::set_cullingType", void(Animation*, int32_t))(this, value);
}

bool Animation::Play(int32_t mode)
{
    // The engine call has a different name from the method: Play without a clip name is bound to
    // PlayDefaultAnimation. The bool is the engine's answer, passed through.
    return KS_INTERNAL_CALL("KestrumEngine.Animation::PlayDefaultAnimation", bool(Animation*, int32_t))(this, mode);
}

void Animation::Stop()
{
    // The two Stop overloads reach separate engine calls. This one takes no name and so applies to
    // the component as a whole.
    KS_INTERNAL_CALL("KestrumEngine.Animation::INTERNAL_CALL_Stop", void(Animation*))(this);
}

void Animation::Stop(corvane::String* name)
{
    // Passing null here does not switch to the overload without a name; the null goes to the
    // by-name call.
    KS_INTERNAL_CALL("KestrumEngine.Animation::Internal_StopByName", void(Animation*, corvane::String*))(this, name);
}

void Animation::Rewind()
{
    // Rewind is split like Stop, with one engine call for the component and another for a name.
    KS_INTERNAL_CALL("KestrumEngine.Animation::INTERNAL_CALL_Rewind", void(Animation*))(this);
}

void Animation::Rewind(corvane::String* name)
{
    KS_INTERNAL_CALL("KestrumEngine.Animation::Internal_RewindByName", void(Animation*, corvane::String*))(this, name);
}

void Animation::Sample()
{
    KS_INTERNAL_CALL("KestrumEngine.Animation::INTERNAL_CALL_Sample", void(Animation*))(this);
}

void Animation::Blend(corvane::String* name, float targetWeight, float fadeLength)
{
    // targetWeight comes before fadeLength. Both are floats, so swapped arguments would compile
    // unnoticed.
    KS_INTERNAL_CALL("KestrumEngine.Animation::Blend", void(Animation*, corvane::String*, float, float))
    (this, name, targetWeight, fadeLength);
}

AnimationState* Animation::CrossFadeQueued(corvane::String* name, float fadeLength, int32_t queueMode, int32_t playMode)
{
    // queueMode precedes playMode here and in PlayQueued. Both are int32_t, so the compiler does
    // not catch a swap. The returned state is whatever the engine hands back.
    return KS_INTERNAL_CALL("KestrumEngine.Animation::CrossFadeQueued",
                            AnimationState * (Animation*, corvane::String*, float, int32_t, int32_t))(
        this, name, fadeLength, queueMode, playMode);
}

AnimationState* Animation::PlayQueued(corvane::String* name, int32_t queueMode, int32_t playMode)
{
    // The same order as CrossFadeQueued without the fadeLength.
    return KS_INTERNAL_CALL("KestrumEngine.Animation::PlayQueued",
                            AnimationState * (Animation*, corvane::String*, int32_t, int32_t))(this, name, queueMode,
                                                                                               playMode);
}

void Animation::AddClip(AnimationClip* clip, corvane::String* newName, int32_t firstFrame, int32_t lastFrame,
                        bool addLoopFrame)
{
    // firstFrame and lastFrame are passed as given; their order and range are not checked here.
    KS_INTERNAL_CALL("KestrumEngine.Animation::AddClip",
                     void(Animation*, AnimationClip*, corvane::String*, int32_t, int32_t, bool))
    (this, clip, newName, firstFrame, lastFrame, addLoopFrame);
}

void Animation::RemoveClip(AnimationClip* clip)
{
    // The clip is identified by its object, not by the name given to AddClip.
    KS_INTERNAL_CALL("KestrumEngine.Animation::RemoveClip", void(Animation*, AnimationClip*))(this, clip);
}

int32_t Animation::GetClipCount()
{
    return KS_INTERNAL_CALL("KestrumEngine.Animation::GetClipCount", int32_t(Animation*))(this);
}

void Animation::SyncLayer(int32_t layer)
{
    KS_INTERNAL_CALL("KestrumEngine.Animation::INTERNAL_CALL_SyncLayer", void(Animation*, int32_t))(this, layer);
}

Bounds Animation::get_localBounds()
{
    // The engine writes its answer through the pointer, so this local has to exist before the call
    // and is copied out afterwards.
    Bounds bounds;
    KS_INTERNAL_CALL("KestrumEngine.Animation::INTERNAL_get_localBounds(KestrumEngine.Bounds&)",
                     void(Animation*, Bounds*))
    (this, &bounds);
    return bounds;
}

void Animation::set_localBounds(Bounds value)
{
    // value is this method's own copy, so its address is valid only during the call, and a write
    // through it would not reach the caller's Bounds.
    KS_INTERNAL_CALL("KestrumEngine.Animation::INTERNAL_set_localBounds(KestrumEngine.Bounds&)",
                     void(Animation*, Bounds*))
    (this, &value);
}
}
