#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AnimatorBoolFlag;
class RunProgress;
class Slider;
class Text;

// Shows the current run's remainder as a text and as a slider filling up towards the run's end,
// and flags the finished run to its animator (the label goes then).
class RunProgressPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RunProgressPanel, KestrumEngine::CorvaneBehaviour)

public:
    // The panel shows what is current from its first frame, a run or none.
    void Start();
    // Rewrites the panel when another run is current than the one shown.
    void Update();
    // The run panel's continue: the running play's action.
    static void ContinueRun();
    // The scene context's current run, or null.
    static RunProgress* FindCurrentRun();
    // How much of the run is beaten, 0 to 1.
    static float FilledShare(RunProgress* run);

    // Takes the remainder as {0}.
    static constexpr char kRemainingKey[] = "run.remaining";

    ::Text* label = nullptr;
    ::Slider* progress = nullptr;
    AnimatorBoolFlag* doneFlag = nullptr;
    RunProgress* shown = nullptr;

private:
    void Show(RunProgress* run);
};
