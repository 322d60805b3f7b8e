#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The colour a piece of scene content lends the scene around it.
class ColourSource : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ColourSource, KestrumEngine::CorvaneBehaviour)

    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
};
