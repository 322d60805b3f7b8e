#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Animation/AnimatorInfo.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
class AnimationState;
class Object;

// The record the engine hands a script method when a clip's event fires. Its fields, in this order,
// are the block the engine fills when it builds one.
class AnimationEvent : public corvane::Object
{
    CORVANE_CLASS(AnimationEvent, corvane::Object)

    // An event at time 0 with empty texts and no sender.
    static AnimationEvent* New();

    float time = 0.0f;
    corvane::String* functionName = nullptr;
    // Also reached under the older name data.
    corvane::String* stringParameter = nullptr;
    KestrumEngine::Object* m_ObjectReferenceParameter = nullptr;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    SendMessageOptions messageOptions = SendMessageOptions::RequireReceiver;
    // 0 not fired, 1 fired by a legacy animation state, 2 fired by an animator.
    int32_t source = 0;
    AnimationState* sendingState = nullptr;
    AnimatorStateInfo sourceStateInfo{};
    AnimatorClipInfo sourceClipInfo{};
};
}
