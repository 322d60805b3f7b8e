#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Tip;
class TipOverlay;

// A tip placed in a scene.
class TipSource : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TipSource, KestrumEngine::CorvaneBehaviour)

    // Whether the overlay put the tip on screen.
    bool TryShow(TipOverlay* overlay);

    Tip* tip = nullptr;
};
