#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ObjectSignal;

namespace Showcase
{
// The first-run guide sample's player and witness. In the guidance scene it stands for the
// intro's animation: `signalFrame` frames after it starts, it raises the intro's end through the
// scene's object signal. In the game scene it logs the step flags stored when it starts
// ("GuidedStepsProbe: flags at start 1,2"), each flag the guide marks ("GuidedStepsProbe: flag
// N"), and confirms the welcome dialog as the player would once it is open.
class GuidedStepsProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GuidedStepsProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    ObjectSignal* signal = nullptr;
    corvane::String* signalText = nullptr;
    int32_t signalFrame = 10;
    int32_t frames = 0;
    int32_t flagsLogged = 0;
    bool dialogClosed = false;
};
}
