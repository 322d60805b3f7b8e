#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The scripted-sequence step's sample: it gives the game the "tutorial" sequence (a second long,
// logging its start and end), logs whether step 9 is done when it starts ("SequenceGuideProbe:
// done at start no"), enters scene-flow state 0 `stateFrame` frames in, and logs the step's record
// once it is made ("SequenceGuideProbe: step 9 recorded").
class SequenceGuideProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SequenceGuideProbe, KestrumEngine::CorvaneBehaviour)

    void Awake();
    void Start();
    void Update();
    void OnDestroy();

    int32_t stateFrame = 10;
    int32_t frames = 0;
    bool doneAtStart = false;
    bool recordLogged = false;
};
}
