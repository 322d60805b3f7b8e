#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The error popup sample's fixture and witness: at start it raises its message as the game's
// errors are raised; it logs "ErrorPopupProbe: popup open" once the popup has come up with the
// message, and "ErrorPopupProbe: closed, input blocks 0" once it went and released its block.
class ErrorPopupProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ErrorPopupProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    corvane::String* message = nullptr;
    bool seenOpen = false;
    bool seenClosed = false;
};
}
