/*
 * Turns script calls on Animation and AnimationState objects into calls on their native
 * counterparts. Each native resolves its receiver, through Receiver for a component or
 * StateReceiver for a state record, converts its arguments and forwards them; nothing is kept here
 * between calls. States found by name, by index or by queueing go out through
 * GetAnimationStateScriptObject and come back as the receivers of the State_ functions. Two macros
 * build the table from the function names, so renaming a function also changes the name it is
 * registered under.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationEventScripting.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/InternalCalls/ScriptReferenceResolution.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <string>

// The script API's legacy Animation component and its AnimationState records. A null or destroyed
// receiver or object argument raises the null-reference exception; a state whose record is gone
// raises it with "GetRef". States reach scripts as tracked references, the same object while it
// lives.
namespace animation_natives
{
// Callers use the result without a null test, because a null or destroyed component raises here
// instead of returning.
Animation* Receiver(ScriptingObjectPtr self)
{
    return RequireNativeObject<Animation>(self);
}

// A state is looked up as a record, not as an engine object like the component, and comes back
// untyped. The cast holds only for script objects that wrap an AnimationState, so use this for the
// State_ functions alone.
AnimationState* StateReceiver(ScriptingObjectPtr self)
{
    return static_cast<AnimationState*>(RequireNativeRecord(self, kMissingRecordMessage));
}

// Returns a string of its own, so the native call that receives it does not depend on the script
// string's storage.
std::string Text(ScriptingStringPtr text)
{
    return ScriptStringArg(text).ToUTF8();
}

// Animation.

ScriptingObjectPtr get_clip(ScriptingObjectPtr self)
{
    return GetScriptingWrapper(Receiver(self)->GetClip());
}

void set_clip(ScriptingObjectPtr self, ScriptingObjectPtr clip)
{
    // Only the instance ID counts: a destroyed clip is stored as what it was.
    Receiver(self)->SetClip(ScriptingObjectGetInstanceID(clip));
}

bool get_playAutomatically(ScriptingObjectPtr self)
{
    return Receiver(self)->GetPlayAutomatically();
}

void set_playAutomatically(ScriptingObjectPtr self, bool play)
{
    Receiver(self)->SetPlayAutomatically(play);
}

int32_t get_wrapMode(ScriptingObjectPtr self)
{
    return Receiver(self)->GetWrapMode();
}

void set_wrapMode(ScriptingObjectPtr self, int32_t mode)
{
    Receiver(self)->SetWrapMode(mode);
}

// Takes no name and so calls the overload for the whole component; Internal_StopByName calls the
// one for a single name. The two rewind natives are split in the same way.
void INTERNAL_CALL_Stop(ScriptingObjectPtr self)
{
    Receiver(self)->Stop();
}

void Internal_StopByName(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Receiver(self)->Stop(Text(name));
}

void Internal_RewindByName(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Receiver(self)->Rewind(Text(name));
}

void INTERNAL_CALL_Rewind(ScriptingObjectPtr self)
{
    Receiver(self)->Rewind();
}

void INTERNAL_CALL_Sample(ScriptingObjectPtr self)
{
    Receiver(self)->Sample();
}

bool get_isPlaying(ScriptingObjectPtr self)
{
    return Receiver(self)->IsPlaying();
}

// Asks about one named animation, where get_isPlaying asks about the component as a whole.
bool IsPlaying(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    return Receiver(self)->IsPlaying(Text(name));
}

bool Play(ScriptingObjectPtr self, ScriptingStringPtr name, int32_t mode)
{
    return Receiver(self)->Play(Text(name), mode);
}

void CrossFade(ScriptingObjectPtr self, ScriptingStringPtr name, float fadeLength, int32_t mode)
{
    Receiver(self)->CrossFade(Text(name), fadeLength, mode);
}

void Blend(ScriptingObjectPtr self, ScriptingStringPtr name, float targetWeight, float fadeLength)
{
    Receiver(self)->Blend(Text(name), targetWeight, fadeLength);
}

// The script order puts the fade length before the two modes, while QueueCrossFade takes it last.
// Numbers convert implicitly between these types, so a mix-up here could compile without an error.
ScriptingObjectPtr CrossFadeQueued(ScriptingObjectPtr self, ScriptingStringPtr name, float fadeLength,
                                   int32_t queueMode, int32_t playMode)
{
    return GetAnimationStateScriptObject(Receiver(self)->QueueCrossFade(Text(name), queueMode, playMode, fadeLength));
}

// A queued play is a queued cross-fade with a fade length of zero, so both natives share one path
// in the component.
ScriptingObjectPtr PlayQueued(ScriptingObjectPtr self, ScriptingStringPtr name, int32_t queueMode, int32_t playMode)
{
    return GetAnimationStateScriptObject(Receiver(self)->QueueCrossFade(Text(name), queueMode, playMode, 0.0f));
}

void AddClip(ScriptingObjectPtr self, ScriptingObjectPtr clip, ScriptingStringPtr newName, int32_t firstFrame,
             int32_t lastFrame, bool addLoopFrame)
{
    // Resolving the receiver in its own statement fixes the order of the checks: a bad component
    // raises before the clip is looked at.
    Animation* animation = Receiver(self);
    // The clip is passed by reference, which needs a live object; RequireNativeObject raises on a
    // null or destroyed one before the dereference matters.
    animation->AddClip(*RequireNativeObject<AnimationClip>(clip), Text(newName), firstFrame, lastFrame, addLoopFrame);
}

void RemoveClip(ScriptingObjectPtr self, ScriptingObjectPtr clip)
{
    // Receiver first, then clip, as in AddClip, so that with both invalid it is the component that
    // raises.
    Animation* animation = Receiver(self);
    animation->RemoveClip(*RequireNativeObject<AnimationClip>(clip));
}

int32_t GetClipCount(ScriptingObjectPtr self)
{
    return Receiver(self)->GetClipCount();
}

bool PlayDefaultAnimation(ScriptingObjectPtr self, int32_t mode)
{
    return Receiver(self)->PlayDefaultAnimation(mode);
}

void INTERNAL_CALL_SyncLayer(ScriptingObjectPtr self, int32_t layer)
{
    Receiver(self)->SyncLayer(layer);
}

ScriptingObjectPtr GetState(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    return GetAnimationStateScriptObject(Receiver(self)->GetState(Text(name)));
}

ScriptingObjectPtr GetStateAtIndex(ScriptingObjectPtr self, int32_t index)
{
    // Held by reference, so the bounds check and the access below use the same list without
    // copying it.
    Animation::States& states = Receiver(self)->GetStates();
    // The size is cast to a signed type so that a negative index compares as negative. With three
    // states, 0 to 2 pass, while -1 and 3 raise; with no states every index raises.
    if (index < 0 || index >= static_cast<int32_t>(states.size()))
        RaiseKestrumException("Animation State out of bounds!");
    // The access relies on the raise above leaving the function: the cast to size_t would turn -1
    // into a huge index.
    return GetAnimationStateScriptObject(states[static_cast<size_t>(index)]);
}

int32_t GetStateCount(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Receiver(self)->GetStates().size());
}

bool get_animatePhysics(ScriptingObjectPtr self)
{
    return Receiver(self)->GetAnimatePhysics();
}

void set_animatePhysics(ScriptingObjectPtr self, bool animatePhysics)
{
    Receiver(self)->SetAnimatePhysics(animatePhysics);
}

int32_t get_cullingType(ScriptingObjectPtr self)
{
    return Receiver(self)->GetCullingType();
}

void set_cullingType(ScriptingObjectPtr self, int32_t type)
{
    Receiver(self)->SetCullingType(type);
}

// The box goes out through the pointer rather than as a result. It does not depend on the
// component, so Receiver is called only for its check: a destroyed component still raises.
void INTERNAL_get_localBounds(ScriptingObjectPtr self, AABB* bounds)
{
    Receiver(self);
    *bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
}

// The receiver is checked but the box is not stored, so a later read still gives the zero box.
void INTERNAL_set_localBounds(ScriptingObjectPtr self, const AABB*)
{
    Receiver(self);
}

// AnimationState.

bool State_get_enabled(ScriptingObjectPtr self)
{
    return StateReceiver(self)->GetEnabled();
}

void State_set_enabled(ScriptingObjectPtr self, bool enabled)
{
    StateReceiver(self)->SetEnabled(enabled);
}

float State_get_weight(ScriptingObjectPtr self)
{
    return StateReceiver(self)->GetWeight();
}

void State_set_weight(ScriptingObjectPtr self, float weight)
{
    StateReceiver(self)->SetWeight(weight);
}

int32_t State_get_wrapMode(ScriptingObjectPtr self)
{
    return StateReceiver(self)->GetWrapMode();
}

void State_set_wrapMode(ScriptingObjectPtr self, int32_t mode)
{
    StateReceiver(self)->SetWrapMode(mode);
}

float State_get_time(ScriptingObjectPtr self)
{
    return static_cast<float>(StateReceiver(self)->GetTime());
}

void State_set_time(ScriptingObjectPtr self, float time)
{
    StateReceiver(self)->SetTime(time);
}

float State_get_normalizedTime(ScriptingObjectPtr self)
{
    return StateReceiver(self)->GetNormalizedTime();
}

// Scales a fraction of the clip range to seconds. With a range stop of 2, 0.25 sets the time to
// 0.5 and 1.5 sets it to 3; nothing is clamped here, so values past 1 reach SetTime as they are.
void State_set_normalizedTime(ScriptingObjectPtr self, float time)
{
    AnimationState* state = StateReceiver(self);
    state->SetTime(state->GetClipRangeStop() * time);
}

float State_get_speed(ScriptingObjectPtr self)
{
    return StateReceiver(self)->GetSpeed();
}

void State_set_speed(ScriptingObjectPtr self, float speed)
{
    StateReceiver(self)->SetSpeed(speed);
}

// Expresses the speed in clip ranges per second: a speed of 1 over a range stop of 2 gives 0.5.
float State_get_normalizedSpeed(ScriptingObjectPtr self)
{
    const AnimationState* state = StateReceiver(self);
    // Read once, so the value tested against zero is the value divided by. Without the test a zero
    // length would give an infinity or a NaN.
    const float length = state->GetClipRangeStop();
    // A clip of no length has no normalised speed.
    return length != 0.0f ? state->GetSpeed() / length : 0.0f;
}

// The inverse of the getter: 0.5 over a range stop of 2 sets a speed of 1. With a zero range stop
// any finite value sets a speed of 0.
void State_set_normalizedSpeed(ScriptingObjectPtr self, float speed)
{
    AnimationState* state = StateReceiver(self);
    // This is SetSpeedOnly, not the SetSpeed that State_set_speed calls; they are separate
    // setters, so do not swap one for the other as a tidy-up.
    state->SetSpeedOnly(state->GetClipRangeStop() * speed);
}

// The same range stop that the normalised setters multiply by, so a script can convert between
// seconds and fractions with this value.
float State_get_length(ScriptingObjectPtr self)
{
    return StateReceiver(self)->GetClipRangeStop();
}

int32_t State_get_layer(ScriptingObjectPtr self)
{
    return StateReceiver(self)->GetLayer();
}

void State_set_layer(ScriptingObjectPtr self, int32_t layer)
{
    StateReceiver(self)->SetLayer(layer);
}

ScriptingObjectPtr State_get_clip(ScriptingObjectPtr self)
{
    return GetScriptingWrapper(StateReceiver(self)->GetClip());
}

void State_AddMixingTransform(ScriptingObjectPtr self, ScriptingObjectPtr transform, bool recursive)
{
    // The state is resolved before the transform, so an invalid state raises first whatever the
    // transform is.
    AnimationState* state = StateReceiver(self);
    state->AddMixingTransform(*ResolveNativeTransform(transform), recursive);
}

void State_RemoveMixingTransform(ScriptingObjectPtr self, ScriptingObjectPtr transform)
{
    AnimationState* state = StateReceiver(self);
    state->RemoveMixingTransform(*ResolveNativeTransform(transform));
}

// Builds a new script string on each read.
ScriptingStringPtr State_get_name(ScriptingObjectPtr self)
{
    return ScriptingStringNew(StateReceiver(self)->GetName());
}

void State_set_name(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    StateReceiver(self)->SetName(Text(name));
}

int32_t State_get_blendMode(ScriptingObjectPtr self)
{
    return StateReceiver(self)->GetBlendMode();
}

void State_set_blendMode(ScriptingObjectPtr self, int32_t mode)
{
    StateReceiver(self)->SetBlendMode(mode);
}

// Makes both halves of an entry from one word: get_clip gives "KestrumEngine.Animation::get_clip"
// and the address of get_clip. The function must not be overloaded, since the cast could not
// choose which address to take.
#define KS_ANIMATION_NATIVE(name)                                                                                      \
    {                                                                                                                  \
        "KestrumEngine.Animation::" #name, reinterpret_cast<const void*>(&name)                                        \
    }
// The State_ prefix keeps apart names that both classes have: get_wrapMode here registers
// "KestrumEngine.AnimationState::get_wrapMode" but points to State_get_wrapMode.
#define KS_ANIMATION_STATE_NATIVE(name)                                                                                \
    {                                                                                                                  \
        "KestrumEngine.AnimationState::" #name, reinterpret_cast<const void*>(&State_##name)                           \
    }
// A new native needs a line here as well as its function. The functions are in a named namespace
// and have external linkage, so compilers do not usually warn about one left out of the table.
const InternalCallEntry kAnimationNatives[] = {
    KS_ANIMATION_NATIVE(get_clip),
    KS_ANIMATION_NATIVE(set_clip),
    KS_ANIMATION_NATIVE(get_playAutomatically),
    KS_ANIMATION_NATIVE(set_playAutomatically),
    KS_ANIMATION_NATIVE(get_wrapMode),
    KS_ANIMATION_NATIVE(set_wrapMode),
    KS_ANIMATION_NATIVE(INTERNAL_CALL_Stop),
    KS_ANIMATION_NATIVE(Internal_StopByName),
    KS_ANIMATION_NATIVE(Internal_RewindByName),
    KS_ANIMATION_NATIVE(INTERNAL_CALL_Rewind),
    KS_ANIMATION_NATIVE(INTERNAL_CALL_Sample),
    KS_ANIMATION_NATIVE(get_isPlaying),
    KS_ANIMATION_NATIVE(IsPlaying),
    KS_ANIMATION_NATIVE(Play),
    KS_ANIMATION_NATIVE(CrossFade),
    KS_ANIMATION_NATIVE(Blend),
    KS_ANIMATION_NATIVE(CrossFadeQueued),
    KS_ANIMATION_NATIVE(PlayQueued),
    KS_ANIMATION_NATIVE(AddClip),
    KS_ANIMATION_NATIVE(RemoveClip),
    KS_ANIMATION_NATIVE(GetClipCount),
    KS_ANIMATION_NATIVE(PlayDefaultAnimation),
    KS_ANIMATION_NATIVE(INTERNAL_CALL_SyncLayer),
    KS_ANIMATION_NATIVE(GetState),
    KS_ANIMATION_NATIVE(GetStateAtIndex),
    KS_ANIMATION_NATIVE(GetStateCount),
    KS_ANIMATION_NATIVE(get_animatePhysics),
    KS_ANIMATION_NATIVE(set_animatePhysics),
    KS_ANIMATION_NATIVE(get_cullingType),
    KS_ANIMATION_NATIVE(set_cullingType),
    KS_ANIMATION_NATIVE(INTERNAL_get_localBounds),
    KS_ANIMATION_NATIVE(INTERNAL_set_localBounds),
    KS_ANIMATION_STATE_NATIVE(get_enabled),
    KS_ANIMATION_STATE_NATIVE(set_enabled),
    KS_ANIMATION_STATE_NATIVE(get_weight),
    KS_ANIMATION_STATE_NATIVE(set_weight),
    KS_ANIMATION_STATE_NATIVE(get_wrapMode),
    KS_ANIMATION_STATE_NATIVE(set_wrapMode),
    KS_ANIMATION_STATE_NATIVE(get_time),
    KS_ANIMATION_STATE_NATIVE(set_time),
    KS_ANIMATION_STATE_NATIVE(get_normalizedTime),
    KS_ANIMATION_STATE_NATIVE(set_normalizedTime),
    KS_ANIMATION_STATE_NATIVE(get_speed),
    KS_ANIMATION_STATE_NATIVE(set_speed),
    KS_ANIMATION_STATE_NATIVE(get_normalizedSpeed),
    KS_ANIMATION_STATE_NATIVE(set_normalizedSpeed),
    KS_ANIMATION_STATE_NATIVE(get_length),
    KS_ANIMATION_STATE_NATIVE(get_layer),
    KS_ANIMATION_STATE_NATIVE(set_layer),
    KS_ANIMATION_STATE_NATIVE(get_clip),
    KS_ANIMATION_STATE_NATIVE(AddMixingTransform),
    KS_ANIMATION_STATE_NATIVE(RemoveMixingTransform),
    KS_ANIMATION_STATE_NATIVE(get_name),
    KS_ANIMATION_STATE_NATIVE(set_name),
    KS_ANIMATION_STATE_NATIVE(get_blendMode),
    KS_ANIMATION_STATE_NATIVE(set_blendMode),
};
#undef KS_ANIMATION_NATIVE
#undef KS_ANIMATION_STATE_NATIVE
}

// Defined outside the namespace, hence the qualified table name.
InternalCallFamily GetAnimationNatives()
{
    return MakeInternalCallFamily(animation_natives::kAnimationNatives);
}
