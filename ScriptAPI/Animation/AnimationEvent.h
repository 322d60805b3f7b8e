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
// are the block the engine fills when it builds one. It holds an object reference, so it cannot
// cross a native call as a marshalled record.
class AnimationEvent : public corvane::Object
{
    CORVANE_CLASS(AnimationEvent, corvane::Object)

    // An event at time 0 with empty texts and no sender.
    static AnimationEvent* New();
    void Construct();

    float get_time() { return time; }
    void set_time(float value) { time = value; }
    corvane::String* get_functionName() { return functionName; }
    void set_functionName(corvane::String* value) { functionName = value; }
    corvane::String* get_stringParameter() { return stringParameter; }
    void set_stringParameter(corvane::String* value) { stringParameter = value; }
    // The older name of stringParameter.
    corvane::String* get_data() { return stringParameter; }
    void set_data(corvane::String* value) { stringParameter = value; }
    KestrumEngine::Object* get_objectReferenceParameter() { return m_ObjectReferenceParameter; }
    void set_objectReferenceParameter(KestrumEngine::Object* value) { m_ObjectReferenceParameter = value; }
    float get_floatParameter() { return floatParameter; }
    void set_floatParameter(float value) { floatParameter = value; }
    int32_t get_intParameter() { return intParameter; }
    void set_intParameter(int32_t value) { intParameter = value; }
    SendMessageOptions get_messageOptions() { return messageOptions; }
    void set_messageOptions(SendMessageOptions value) { messageOptions = value; }
    bool get_fromLegacyAnimation() { return source == kFiredByLegacy; }
    bool get_fromAnimator() { return source == kFiredByAnimator; }
    // The state that fired it; an event not fired by a legacy state logs an error (and gives null).
    AnimationState* get_sourceState();
    // The animator's records of the firing; an event not fired by an animator logs an error.
    AnimatorStateInfo get_sourceStateInfo();
    AnimatorClipInfo get_sourceClipInfo();
    // 33 times the function name's hash plus the time's, wrapping; a null name raises.
    int32_t GetHash();

    static constexpr int32_t kFiredByLegacy = 1;
    static constexpr int32_t kFiredByAnimator = 2;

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
