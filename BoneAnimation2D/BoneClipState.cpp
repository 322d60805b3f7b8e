/*
 * Presents an engine animation state, whose clock runs in frames, through accessors in seconds,
 * frames and relative speed. No playback value is cached: each accessor reads or writes the
 * wrapped state directly, so the different views of time and speed cannot drift apart. Reads in
 * seconds divide by frameRate and the matching writes multiply by it, while the frame and raw
 * accessors skip that step. The enumerator walks an array of these wrappers and starts before the
 * first one, so MoveNext has to be called before get_Current.
 */
#include "BoneAnimation2D/BoneClipState.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "Platform/Corvane/System/CollectionErrors.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Animation/AnimationClip.h"
#include "ScriptAPI/Objects/Transform.h"

#include <cmath>

using KestrumEngine::AnimationState;

// Both fields have to be filled here, because a new object starts with a null state and a frame
// rate of 0. The accessors use state without a null test, and the ones in seconds divide by
// frameRate, so callers must supply a real state and a nonzero rate.
BoneClipState* BoneClipState::New(AnimationState* state, float frameRate)
{
    auto* made = static_cast<BoneClipState*>(corvane::NewObject(corvane::ClassOf<BoneClipState>()));
    made->state = state;
    made->frameRate = frameRate;
    return made;
}

bool BoneClipState::get_enabled()
{
    return state->get_enabled();
}

void BoneClipState::set_enabled(bool value)
{
    state->set_enabled(value);
}

float BoneClipState::get_weight()
{
    return state->get_weight();
}

void BoneClipState::set_weight(float value)
{
    state->set_weight(value);
}

int32_t BoneClipState::get_wrapMode()
{
    return state->get_wrapMode();
}

void BoneClipState::set_wrapMode(int32_t value)
{
    state->set_wrapMode(value);
}

// Passed through unscaled: frameRate plays no part in the normalized time or the normalized speed,
// unlike in get_time and get_speed.
float BoneClipState::get_normalizedTime()
{
    return state->get_normalizedTime();
}

void BoneClipState::set_normalizedTime(float value)
{
    state->set_normalizedTime(value);
}

float BoneClipState::get_normalizedSpeed()
{
    return state->get_normalizedSpeed();
}

void BoneClipState::set_normalizedSpeed(float value)
{
    state->set_normalizedSpeed(value);
}

int32_t BoneClipState::get_layer()
{
    return state->get_layer();
}

void BoneClipState::set_layer(int32_t value)
{
    state->set_layer(value);
}

corvane::String* BoneClipState::get_name()
{
    return state->get_name();
}

void BoneClipState::set_name(corvane::String* value)
{
    state->set_name(value);
}

int32_t BoneClipState::get_blendMode()
{
    return state->get_blendMode();
}

void BoneClipState::set_blendMode(int32_t value)
{
    state->set_blendMode(value);
}

KestrumEngine::AnimationClip* BoneClipState::get_clip()
{
    return state->get_clip();
}

// Frames divided by frames per second give seconds: a state time of 45 at a frame rate of 30 reads
// as 1.5.
float BoneClipState::get_time()
{
    return state->get_time() / frameRate;
}

// The inverse of get_time: 1.5 seconds at a frame rate of 30 stores 45. It writes the same clock
// as set_frameTime and set_frame, so the last call among the three wins.
void BoneClipState::set_time(float value)
{
    state->set_time(frameRate * value);
}

// The state's own time with its fraction kept, for callers that need a position between two
// frames.
float BoneClipState::get_frameTime()
{
    return state->get_time();
}

void BoneClipState::set_frameTime(float value)
{
    state->set_time(value);
}

// Floor rather than a bare cast, which would round toward zero: 12.9 gives frame 12 either way,
// but -0.5 gives -1 here where a cast would give 0.
int32_t BoneClipState::get_frame()
{
    return static_cast<int32_t>(std::floor(state->get_time()));
}

// Lands exactly on the start of the frame. Writing back the result of get_frame therefore loses
// the fraction: 12.9 becomes 12.0.
void BoneClipState::set_frame(int32_t value)
{
    state->set_time(static_cast<float>(value));
}

// A state speed of 60 at a frame rate of 30 reads as 2, twice the authored pace.
float BoneClipState::get_speed()
{
    return state->get_speed() / frameRate;
}

// Scales back to the state's unit: 0.5 at a frame rate of 30 stores 15. A negative value keeps its
// sign.
void BoneClipState::set_speed(float value)
{
    state->set_speed(frameRate * value);
}

float BoneClipState::get_rawSpeed()
{
    return state->get_speed();
}

void BoneClipState::set_rawSpeed(float value)
{
    state->set_speed(value);
}

// The state's length is in frames as well, so 90 at a frame rate of 30 reads as 3 seconds.
float BoneClipState::get_length()
{
    return state->get_length() / frameRate;
}

// Counts whole frames only: a length of 24.5 gives 24.
int32_t BoneClipState::get_frameCount()
{
    return static_cast<int32_t>(std::floor(state->get_length()));
}

// Without the second argument the mix is recursive.
void BoneClipState::AddMixingTransform(KestrumEngine::Transform* mix)
{
    AddMixingTransform(mix, true);
}

void BoneClipState::AddMixingTransform(KestrumEngine::Transform* mix, bool recursive)
{
    state->AddMixingTransform(mix, recursive);
}

void BoneClipState::RemoveMixingTransform(KestrumEngine::Transform* mix)
{
    state->RemoveMixingTransform(mix);
}

// Keeps the array itself rather than a copy, so elements replaced during the walk are seen. The
// position needs no setting, as a new object starts at -1.
BoneClipStateEnumerator* BoneClipStateEnumerator::New(corvane::Array<BoneClipState*>* states)
{
    auto* made = static_cast<BoneClipStateEnumerator*>(corvane::NewObject(corvane::ClassOf<BoneClipStateEnumerator>()));
    made->states = states;
    return made;
}

// Steps first and tests afterwards. With two states the calls return true, true, false and leave
// the position at 2, which get_Current rejects. A null array counts as empty.
bool BoneClipStateEnumerator::MoveNext()
{
    ++position;
    return states != nullptr && position < states->get_Length();
}

BoneClipState* BoneClipStateEnumerator::get_Current()
{
    // Catches a read before the first MoveNext (position -1), one after the end, and one with no
    // array at all.
    if (states == nullptr || position < 0 || position >= states->get_Length())
        System::Collections::Generic::detail::RaiseInvalidOperation("The enumerator is not on a clip state.");
    return (*states)[position];
}

// AddMixingTransform is overloaded, so its bare address would be ambiguous. The casts pick each
// overload, and both are registered under the same name.
CORVANE_DEFINE_CLASS(
    BoneClipState, BoneAnimation2DAssembly, "", "BoneClipState", corvane::kClassPublic,
    CORVANE_FIELD(state, corvane::kFieldPrivate), CORVANE_FIELD(frameRate, corvane::kFieldPrivate),
    CORVANE_METHOD(get_time), CORVANE_METHOD(set_time), CORVANE_METHOD(get_frame), CORVANE_METHOD(set_frame),
    CORVANE_METHOD(get_speed), CORVANE_METHOD(set_speed), CORVANE_METHOD(get_length), CORVANE_METHOD(get_frameCount),
    CORVANE_METHOD(get_enabled), CORVANE_METHOD(set_enabled), CORVANE_METHOD(get_weight), CORVANE_METHOD(set_weight),
    CORVANE_METHOD(get_wrapMode), CORVANE_METHOD(set_wrapMode), CORVANE_METHOD(get_normalizedTime),
    CORVANE_METHOD(set_normalizedTime), CORVANE_METHOD(get_normalizedSpeed), CORVANE_METHOD(set_normalizedSpeed),
    CORVANE_METHOD(get_layer), CORVANE_METHOD(set_layer), CORVANE_METHOD(get_name), CORVANE_METHOD(set_name),
    CORVANE_METHOD(get_blendMode), CORVANE_METHOD(set_blendMode), CORVANE_METHOD(get_clip),
    CORVANE_METHOD(get_frameTime), CORVANE_METHOD(set_frameTime), CORVANE_METHOD(get_rawSpeed),
    CORVANE_METHOD(set_rawSpeed),
    CORVANE_METHOD_NAMED("AddMixingTransform", static_cast<void (BoneClipState::*)(KestrumEngine::Transform*)>(
                                                   &BoneClipState::AddMixingTransform)),
    CORVANE_METHOD_NAMED("AddMixingTransform", static_cast<void (BoneClipState::*)(KestrumEngine::Transform*, bool)>(
                                                   &BoneClipState::AddMixingTransform)),
    CORVANE_METHOD(RemoveMixingTransform))
CORVANE_DEFINE_CLASS(BoneClipStateEnumerator, BoneAnimation2DAssembly, "", "BoneClipStateEnumerator",
                     corvane::kClassPublic, CORVANE_FIELD(states, corvane::kFieldPrivate),
                     CORVANE_FIELD(position, corvane::kFieldPrivate), CORVANE_METHOD(MoveNext), CORVANE_METHOD(Reset),
                     CORVANE_METHOD(get_Current))
