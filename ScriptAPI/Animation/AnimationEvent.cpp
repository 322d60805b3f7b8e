/*
 * Implements the event object a script method receives, apart from the plain accessors in the
 * header. New allocates it and Construct puts it in an unsent state; the engine can also fill the
 * fields itself. The source field says which kind of sender fired the event, and the three sender
 * getters check it before they return their stored record. A mismatch is logged but does not stop
 * the getter.
 */
#include "ScriptAPI/Animation/AnimationEvent.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/ValueHashing.h"

namespace KestrumEngine
{
namespace
{
constexpr char kNotFromLegacyState[] =
    "AnimationEvent was not fired by a legacy animation state: it has no source state";
constexpr char kNotFromAnimatorState[] = "AnimationEvent was not fired by an animator: it has no source state info";
constexpr char kNotFromAnimatorClip[] = "AnimationEvent was not fired by an animator: it has no source clip info";

// Reports a mismatch and returns normally, so the calling getter still hands back its field. With
// source 2 and expected 1 the message is logged; with source 1 nothing happens.
void LogUnlessFiredBy(int32_t source, int32_t expected, const char* message)
{
    if (source != expected)
        Debug::LogError(corvane::String::New(message));
}
}

AnimationEvent* AnimationEvent::New()
{
    auto* event = static_cast<AnimationEvent*>(corvane::NewObject(CorvaneStaticClass()));
    event->Construct();
    return event;
}

// Assigns every field, so the result does not depend on the member initialisers. It is registered
// as ".ctor", which lets the runtime call it without going through New.
void AnimationEvent::Construct()
{
    time = 0.0f;
    // Empty text rather than null keeps GetHash usable on a fresh event, because a null name
    // raises there.
    functionName = corvane::String::Empty();
    stringParameter = corvane::String::Empty();
    m_ObjectReferenceParameter = nullptr;
    floatParameter = 0.0f;
    intParameter = 0;
    messageOptions = static_cast<SendMessageOptions>(0);
    // 0 equals neither kFiredByLegacy nor kFiredByAnimator, so both from-queries give false and
    // each sender getter logs.
    source = 0;
    sendingState = nullptr;
    sourceStateInfo = {};
    sourceClipInfo = {};
}

AnimationState* AnimationEvent::get_sourceState()
{
    LogUnlessFiredBy(source, kFiredByLegacy, kNotFromLegacyState);
    return sendingState;
}

AnimatorStateInfo AnimationEvent::get_sourceStateInfo()
{
    LogUnlessFiredBy(source, kFiredByAnimator, kNotFromAnimatorState);
    return sourceStateInfo;
}

AnimatorClipInfo AnimationEvent::get_sourceClipInfo()
{
    LogUnlessFiredBy(source, kFiredByAnimator, kNotFromAnimatorClip);
    return sourceClipInfo;
}

int32_t AnimationEvent::GetHash()
{
    // The sum is done in unsigned arithmetic, where overflow wraps by definition. A name hash of
    // -1 and a time hash of 5 give -33 + 5 = -28 after the cast back.
    const uint32_t name = static_cast<uint32_t>(corvane::Required(functionName).GetHashCode());
    return static_cast<int32_t>(33u * name + static_cast<uint32_t>(FloatHash(time)));
}

using corvane::kFieldPrivate;
// The fields are listed in their declaration order, which is the layout the engine fills; a new or
// moved field must be changed in both places.
CORVANE_DEFINE_CLASS(AnimationEvent, KestrumEngineAssembly, "KestrumEngine", "AnimationEvent",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(time, kFieldPrivate),
                     CORVANE_FIELD(functionName, kFieldPrivate), CORVANE_FIELD(stringParameter, kFieldPrivate),
                     CORVANE_FIELD(m_ObjectReferenceParameter, kFieldPrivate),
                     CORVANE_FIELD(floatParameter, kFieldPrivate), CORVANE_FIELD(intParameter, kFieldPrivate),
                     CORVANE_FIELD(messageOptions, kFieldPrivate), CORVANE_FIELD(source, kFieldPrivate),
                     CORVANE_FIELD(sendingState, kFieldPrivate), CORVANE_FIELD(sourceStateInfo, kFieldPrivate),
                     CORVANE_FIELD(sourceClipInfo, kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &AnimationEvent::Construct), CORVANE_METHOD(get_time),
                     CORVANE_METHOD(set_time), CORVANE_METHOD(get_functionName), CORVANE_METHOD(set_functionName),
                     CORVANE_METHOD(get_stringParameter), CORVANE_METHOD(set_stringParameter), CORVANE_METHOD(get_data),
                     CORVANE_METHOD(set_data), CORVANE_METHOD(get_objectReferenceParameter),
                     CORVANE_METHOD(set_objectReferenceParameter), CORVANE_METHOD(get_floatParameter),
                     CORVANE_METHOD(set_floatParameter), CORVANE_METHOD(get_intParameter),
                     CORVANE_METHOD(set_intParameter), CORVANE_METHOD(get_messageOptions),
                     CORVANE_METHOD(set_messageOptions), CORVANE_METHOD(get_fromLegacyAnimation),
                     CORVANE_METHOD(get_fromAnimator), CORVANE_METHOD(get_sourceState),
                     CORVANE_METHOD(get_sourceStateInfo), CORVANE_METHOD(get_sourceClipInfo), CORVANE_METHOD(GetHash))
}
