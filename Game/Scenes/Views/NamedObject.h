#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Makes its game object findable by name from any loaded scene while the component is enabled.
class NamedObject : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(NamedObject, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    void OnDisable();

    corvane::String* objectName = nullptr;
};
