#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"

namespace KestrumEngine
{
class Object;
}

// A serializable reference to a scene by name, taken from a referenced object's name.
class SceneNameRef : public corvane::Object
{
    CORVANE_CLASS(SceneNameRef, corvane::Object)

public:
    // The referenced object's name when it exists; otherwise the name stays.
    void CaptureName();
    corvane::String* get_SceneName() { return sceneName; }

    KestrumEngine::Object* referencedObject = nullptr;
    corvane::String* sceneName = nullptr;
};
