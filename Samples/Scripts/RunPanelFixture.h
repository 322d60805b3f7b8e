#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class RunProgressPanel;

namespace Showcase
{
// The run panel sample's fixture and witness: on waking it gives the scene a context whose run model
// (on the running game's progress store) holds the run of kind 1 with `remaining` enemies left, made
// current; then it logs the panel's state whenever it changes, as
// "RunPanelProbe: label TEXT (shown|hidden), slider S".
class RunPanelFixture : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RunPanelFixture, KestrumEngine::CorvaneBehaviour)

    void Awake();
    void LateUpdate();

    RunProgressPanel* panel = nullptr;
    int32_t remaining = 30;
    corvane::String* lastLine = nullptr;
};
}
