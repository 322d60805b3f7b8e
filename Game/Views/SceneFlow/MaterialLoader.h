#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace System
{
class Action;
}

// Tells when its object's materials are ready: here they come with the scene, so it reports them
// loaded as it starts; Loaded is raised once then.
class MaterialLoader : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MaterialLoader, KestrumEngine::CorvaneBehaviour)

    void Start() { MarkLoaded(); }
    void MarkLoaded();
    bool get_IsLoaded() { return loaded; }

    bool loaded = false;
    System::Action* Loaded = nullptr;
};
