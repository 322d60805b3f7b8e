#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// Opens a scene of the build's list by name when it starts: added to the open scenes, or in their
// place, as a screen of its own is.
class SceneOpener : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SceneOpener, KestrumEngine::CorvaneBehaviour)

    void Start();

    corvane::String* sceneName = nullptr;
    bool additive = true;
};
}
