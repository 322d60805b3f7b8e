#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

// Marks its game object with the kit's marker tag, and carries the settings of the tools that look
// for such marked objects.
class KitTagMarker : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitTagMarker, KestrumEngine::CorvaneBehaviour)

    // A tag the engine knows from its start.
    static constexpr char kMarkerTag[] = "GameController";

    void Start();

    bool markerFlag = true;
    float lowerBound = -100.0f;
    float upperBound = 100.0f;
    int32_t countSetting = 35;
    float sizeSetting = 30.0f;
};
