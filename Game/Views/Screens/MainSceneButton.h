#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// A button's way into one of the two main scenes through the scene transition service: the world
// map's way into the stage.
class MainSceneButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MainSceneButton, KestrumEngine::CorvaneBehaviour)

public:
    void Open();

    // The second main scene (the stage); otherwise the first.
    bool second = true;
};
