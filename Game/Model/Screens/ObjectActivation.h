#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace KestrumEngine
{
class GameObject;
}

// Showing and hiding that leaves an object alone when it already has the wanted state, so its
// enable and disable messages run only on a real change.
class ObjectActivation : public corvane::Object
{
    CORVANE_CLASS(ObjectActivation, corvane::Object)

    // Nothing for an object that is not alive.
    static void SetActiveIfChanged(KestrumEngine::GameObject* object, bool active);
};
