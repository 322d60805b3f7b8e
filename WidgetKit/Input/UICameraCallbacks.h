#pragma once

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
