#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Refreshes the canvas on its own object by switching it off for one frame (the canvas lays itself
// out again when it comes back). The engine invokes the routine as a behaviour message.
class RefreshToggle : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RefreshToggle, KestrumEngine::CorvaneBehaviour)

public:
    // A coroutine, run by the engine as the start message; a missing canvas raises the
    // null-reference error in its first step.
    corvane::Object* Start();
};

// The same refresh, started when asked.
class RefreshToggleOnDemand : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RefreshToggleOnDemand, KestrumEngine::CorvaneBehaviour)

public:
    void Refresh();
};
