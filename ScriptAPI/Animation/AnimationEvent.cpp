#include "ScriptAPI/Animation/AnimationEvent.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
AnimationEvent* AnimationEvent::New()
{
    auto* event = static_cast<AnimationEvent*>(corvane::NewObject(CorvaneStaticClass()));
    event->functionName = corvane::String::Empty();
    event->stringParameter = corvane::String::Empty();
    return event;
}

using corvane::kFieldPrivate;
CORVANE_DEFINE_CLASS(AnimationEvent, KestrumEngineAssembly, "KestrumEngine", "AnimationEvent",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(time, kFieldPrivate),
                     CORVANE_FIELD(functionName, kFieldPrivate), CORVANE_FIELD(stringParameter, kFieldPrivate),
                     CORVANE_FIELD(m_ObjectReferenceParameter, kFieldPrivate),
                     CORVANE_FIELD(floatParameter, kFieldPrivate), CORVANE_FIELD(intParameter, kFieldPrivate),
                     CORVANE_FIELD(messageOptions, kFieldPrivate), CORVANE_FIELD(source, kFieldPrivate),
                     CORVANE_FIELD(sendingState, kFieldPrivate), CORVANE_FIELD(sourceStateInfo, kFieldPrivate),
                     CORVANE_FIELD(sourceClipInfo, kFieldPrivate))
}
