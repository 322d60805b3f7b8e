#pragma once

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Vector2.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
}

// The listener types of the event camera's class-wide lists. Each list is one multicast delegate
// (none while empty), called in the order its entries were added.

// (object)
class ObjectCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(ObjectCallback, System::MulticastDelegate)
    void Invoke(KestrumEngine::GameObject* object);
};

// (object, bool)
class ObjectFlagCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(ObjectFlagCallback, System::MulticastDelegate)
    void Invoke(KestrumEngine::GameObject* object, bool state);
};

// (object, float)
class ObjectFloatCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(ObjectFloatCallback, System::MulticastDelegate)
    void Invoke(KestrumEngine::GameObject* object, float value);
};

// (object, movement)
class ObjectVectorCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(ObjectVectorCallback, System::MulticastDelegate)
    void Invoke(KestrumEngine::GameObject* object, KestrumEngine::Vector2 value);
};

// (object, the dragged object)
class ObjectPairCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(ObjectPairCallback, System::MulticastDelegate)
    void Invoke(KestrumEngine::GameObject* object, KestrumEngine::GameObject* other);
};

// (object, key code)
class ObjectKeyCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(ObjectKeyCallback, System::MulticastDelegate)
    void Invoke(KestrumEngine::GameObject* object, int32_t key);
};

// (movement)
class MoveCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(MoveCallback, System::MulticastDelegate)
    void Invoke(KestrumEngine::Vector2 delta);
};

// ()
class SimpleCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(SimpleCallback, System::MulticastDelegate)
    void Invoke();
};

// A touch as a touch query hook hands it to the event camera instead of the engine's.
struct InjectedTouch
{
    CORVANE_VALUE_TYPE(InjectedTouch)
    int32_t finger;
    // The engine's touch phase: 0 began, 3 ended, 4 cancelled, others moving or held.
    int32_t stage;
    KestrumEngine::Vector2 screenPosition;
    int32_t taps;
};

// The replaceable queries of the event camera; each answers from its single target (the last one
// when several were combined).

// (key code) -> whether it went down, went up or is held.
class KeyStateQuery : public System::MulticastDelegate
{
    CORVANE_CLASS(KeyStateQuery, System::MulticastDelegate)
    bool Invoke(int32_t key);
};

// (axis name) -> its value.
class AxisQuery : public System::MulticastDelegate
{
    CORVANE_CLASS(AxisQuery, System::MulticastDelegate)
    float Invoke(corvane::String* axis);
};

// () -> the number of touches this frame.
class TouchCountQuery : public System::MulticastDelegate
{
    CORVANE_CLASS(TouchCountQuery, System::MulticastDelegate)
    int32_t Invoke();
};

// (index) -> the touch.
class TouchQuery : public System::MulticastDelegate
{
    CORVANE_CLASS(TouchQuery, System::MulticastDelegate)
    InjectedTouch Invoke(int32_t index);
};
