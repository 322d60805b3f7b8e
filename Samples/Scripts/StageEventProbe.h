#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The stage event sample's fixture and witness: at start it opens the stage event screen of the
// configured event that starts at its stage; it logs "StageEventProbe: screen open" once the screen
// is up and "StageEventProbe: closed with RESULT" (true or false) when the screen tells its opener.
class StageEventProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StageEventProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();
    void OnClosed(bool result);

    int32_t stage = 0;
    bool seenOpen = false;
};
}
