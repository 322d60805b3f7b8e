#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The game's sound service: one persistent component, made once at the first scene switch and kept
// across scene loads.
class GameAudio : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GameAudio, KestrumEngine::CorvaneBehaviour)

public:
    // Whether the service exists (and has not been destroyed).
    static bool get_IsInitialized();
    // Makes the service when it does not exist; an existing one is kept.
    static void Initialize();

    static constexpr char kGameObjectName[] = "GameAudio";
    static inline GameAudio* s_Instance = nullptr;
};
