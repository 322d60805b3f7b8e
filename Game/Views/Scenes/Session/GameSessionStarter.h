#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Starts the game session when the first scene wakes, before any code reads the progress.
class GameSessionStarter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GameSessionStarter, KestrumEngine::CorvaneBehaviour)

    void Awake();
};
