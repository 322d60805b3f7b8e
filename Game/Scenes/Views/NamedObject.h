#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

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

    corvane::String* objectName = nullptr;
};
}
using Views::NamedObject;
