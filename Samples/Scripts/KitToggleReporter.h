#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The target of the kit toggles' change callbacks in the sample: logs which toggle changed to
// which state, in the order the notifications come.
class KitToggleReporter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitToggleReporter, KestrumEngine::CorvaneBehaviour)

    // "KitToggle NAME: on" or ": off" for the log.
    void Report();
};

// Shows the kit's tooltip with its text while its object is pressed, and hides it on release.
class KitTooltipSource : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitTooltipSource, KestrumEngine::CorvaneBehaviour)

    // The event camera's press notification.
    void OnPointerPress(bool pressed);

    corvane::String* tooltipText = nullptr;
};
}
