#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The overlay the guided steps show their hints on: made once from the game configuration's prefab
// and kept across scene loads.
class GuideOverlay : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GuideOverlay, KestrumEngine::CorvaneBehaviour)

public:
    // The live overlay, made from the prefab the first time (and again after it was destroyed);
    // null when the configuration has no overlay prefab.
    static GuideOverlay* get_Instance();

    static inline GuideOverlay* s_Instance = nullptr;
};
