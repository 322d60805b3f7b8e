#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The first-run guide sample's witness: it logs the step flags stored when it starts
// ("GuidedStepsProbe: flags at start 1,2"), each flag the guide marks ("GuidedStepsProbe: flag
// N"), and confirms the welcome dialog as the player would once it is open.
class GuidedStepsProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GuidedStepsProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    int32_t flagsLogged = 0;
    bool dialogClosed = false;
};
}
