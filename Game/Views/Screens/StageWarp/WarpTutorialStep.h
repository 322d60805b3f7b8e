#pragma once

#include "Game/Views/Screens/StepBehaviour.h"

class StageWarp;
class WarpButton;
namespace System
{
class MulticastDelegate;
}

// The guided step the warp button starts the first time a warp is possible: it locks gameplay,
// points at the button until the player arms warps, then follows the warp to its end with three
// dialog lines. Destroyed early, it lets go of its lock like every step.
class WarpTutorialStep : public StepBehaviour
{
    CORVANE_CLASS(WarpTutorialStep, StepBehaviour)

public:
    static StepKind get_StaticKind() { return kKind; }
    StepKind get_Kind() override { return kKind; }
    corvane::Enumerator Run() override;
    void OnDestroy();
    void Complete() override;
    void OnWarpStarted(StageWarp* warp);
    void OnWarpFinished(StageWarp* warp);

    static constexpr StepKind kKind = StepKind::WarpTutorial;
    static constexpr float kFocusDelaySeconds = 1.0f;
    static constexpr float kPressedSeconds = 1.0f;
    static constexpr float kDialogDelaySeconds = 0.5f;
    static constexpr float kPointerY = -20.0f;
    static constexpr double kPointerAngle = 270.0;
    static constexpr char kButtonKey[] = "warp.tutorial.button";
    static constexpr char kButtonCountKey[] = "warp.tutorial.buttonCount";
    static constexpr char kArmedKey[] = "warp.tutorial.armed";
    static constexpr char kRunningKey[] = "warp.tutorial.running";
    static constexpr char kDoneKey[] = "warp.tutorial.done";
    static constexpr char kSpeakerKey[] = "warp.tutorial.speaker";
    static constexpr char kNoSpeaker[] = "";

    WarpButton* button = nullptr;
    bool warpStarted = false;
    bool warpFinished = false;

private:
    // A dialog line shown until dismissed, driven inside the body: the body waits for it as for a
    // coroutine of its own.
    static corvane::IteratorBlock* DialogLine(const char* speakerKey, const char* lineKey);
    // A closed line's screen unloads its scene at the end of the frame: the next line waits until it
    // has gone, or it would be shown on the screen on its way out and never close.
    static bool DialogLeaving();
    void Disconnect();
    System::MulticastDelegate* startedHandler = nullptr;
    System::MulticastDelegate* finishedHandler = nullptr;
};
