#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Canvas;
}

// A canvas of a scene's own, not a screen's, that the game's one interface camera draws, so that
// the sprite renderers placed in it sort with its graphics (an overlay canvas draws none). Without
// that camera it stays drawn over the scene, without them.
class UiCameraCanvas : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UiCameraCanvas, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kNoUiCameraMessage[] =
        "A canvas drawn by the interface camera found no interface camera; it is drawn over the scene.";

    // Takes the canvas of its own game object when none is set.
    void Awake();
    void Start();

    KestrumEngine::Canvas* canvas = nullptr;
};
