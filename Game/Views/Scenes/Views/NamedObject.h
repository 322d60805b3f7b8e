#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// The engine has a native class of the same name, so the game's is kept in a namespace of its own
// (its script name is NamedObject all the same).
namespace Views
{
// Makes its game object findable by name from any loaded scene while the component is enabled.
class NamedObject : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(NamedObject, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    void OnDisable();
    // Tags the object under the name (its own component or a new one) and answers the component:
    // an active object is switched off while its tag is added or found and named, so that it is
    // listed under the new name only when it is switched on again. A null object raises the
    // null-reference exception.
    static NamedObject* Attach(KestrumEngine::GameObject* object, corvane::String* name);

    corvane::String* objectName = nullptr;
};
}
using Views::NamedObject;
