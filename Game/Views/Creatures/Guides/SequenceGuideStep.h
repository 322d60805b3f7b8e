#pragma once

#include "Game/Views/Screens/StepBehaviour.h"

class SceneFlowState;

// The guided step that plays a named scripted sequence once: when the scene flow enters a state
// numbered 0 or below, one frame later, and recorded done when the sequence has finished. A
// sequence that is not known aborts the step, which stays to run later.
class SequenceGuideStep : public StepBehaviour
{
    CORVANE_CLASS(SequenceGuideStep, StepBehaviour)

public:
    StepKind get_Kind() override { return kKind; }
    static StepKind get_StepKind() { return kKind; }
    corvane::Enumerator Run() override { return SequenceRoutine(); }

    // True when the step is done already; otherwise the trigger is listened to (once) and false.
    bool Prepare();
    void Unsubscribe();
    void Finish();

    // Prepared once every object of the scene is awake (the game session among them), and again
    // whenever the step is enabled after that.
    void Start();
    void OnEnable();
    void OnDisable() { Unsubscribe(); }
    void OnDestroy();
    void OnStateChanged(SceneFlowState* state);

    corvane::Enumerator SequenceRoutine();

    static constexpr StepKind kKind = StepKind::Tutorial;
    static constexpr char kSequenceName[] = "tutorial";

    bool subscribed = false;
    bool started = false;
    System::MulticastDelegate* stateHandler = nullptr;
};
