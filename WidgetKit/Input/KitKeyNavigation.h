#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// Moves the event camera's selection between objects with the arrow and tab keys. So far it holds
// its explicit links, which the text input field sets from its old tab target.
class KitKeyNavigation : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitKeyNavigation, KestrumEngine::CorvaneBehaviour)

    KestrumEngine::GameObject* upTarget = nullptr;
    KestrumEngine::GameObject* downTarget = nullptr;
    KestrumEngine::GameObject* leftTarget = nullptr;
    KestrumEngine::GameObject* rightTarget = nullptr;
};
