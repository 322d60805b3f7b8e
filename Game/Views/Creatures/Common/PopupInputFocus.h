#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// A panel the player opens over the battle keeps taking taps while it is shown, whoever holds the
// input focus. It opens only through a button the focus let through, and a guided step that points
// at a button of the battle meanwhile must not leave the open panel unusable and unclosable.
class PopupInputFocus : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PopupInputFocus, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
};
