#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// An int32 that may be absent.
struct OptionalInt
{
    CORVANE_VALUE_TYPE(OptionalInt)
    int32_t value;
    bool hasValue;
};

// A reward display anchored in the scene (a floating amount, a granted reward): refreshed with
// the count it shows, after a delay its readers wait for.
class AttachToAnchor : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AttachToAnchor, KestrumEngine::CorvaneBehaviour)

public:
    // Shows the display; a count given becomes the count it shows.
    void Refresh(OptionalInt count);

    // Seconds before the shown amount counts as arrived.
    float delay = 0.0f;
    bool shown = false;
    int32_t shownCount = 0;
};
