#pragma once

#include "Game/Views/Screens/StepBehaviour.h"

class ScrollSnap;
namespace KestrumEngine
{
class GameObject;
}

// The guided step that walks the player from the shop along the map route to the route's target
// screen, once: when a scene-flow screen reports three list elements and the player may still
// claim claim counter 0, it locks gameplay, points at the step's target, then at the route's
// target button and at the confirm button of the target screen, and records the step done when
// the player confirms there. Each pointed-at object takes the input focus in turn, so only it can
// be tapped; each wait checks once a frame.
class RouteGuideStep : public StepBehaviour
{
    CORVANE_CLASS(RouteGuideStep, StepBehaviour)

public:
    StepKind get_Kind() override { return kKind; }
    static StepKind get_StepKind() { return kKind; }
    corvane::Enumerator Run() override { return RouteRoutine(); }

    // True when the step is done already; otherwise the trigger is listened to (once) and false.
    bool Prepare();
    void Unsubscribe();
    void Finish();
    // The base's teardown, and what a run stopped part-way holds is let go: the input lock, the
    // lookup flag, the stopped paging, the confirm listener, the hint and the focus.
    void Complete() override;
    static bool IsAlreadyDone();
    // The running progress's claim counter 0 can still be claimed.
    static bool CanRun();

    // Prepared once every object of the scene is awake (the game session among them), and again
    // whenever the step is enabled after that.
    void Start();
    void OnEnable();
    void OnDisable() { Unsubscribe(); }
    void OnDestroy();
    // The scene-flow screen's event: three list elements start the step.
    void OnScreenEvent(int32_t value, int32_t elementCount);
    void OnConfirmed() { triggered = true; }

    corvane::Enumerator RouteRoutine();

    static constexpr StepKind kKind = StepKind::RouteGuide;
    static constexpr int32_t kTriggerElementCount = 3;
    static constexpr int32_t kClaimCounterId = 0;
    static constexpr char kRoute[] = "map";
    static constexpr char kRouteSegment[] = "portal";
    // The map object lit up while the route runs, the target screen's confirm button and the
    // shop's button the player returns to.
    static constexpr char kHighlightName[] = "RouteHighlight";
    static constexpr char kConfirmName[] = "RouteTargetConfirm";
    static constexpr char kReturnName[] = "ShopReturnButton";
    static constexpr float kPointerSize = 300.0f;
    static constexpr float kReturnPointerSize = 200.0f;

    // Set in the scene: the object the first hint points at.
    KestrumEngine::GameObject* target = nullptr;

    bool subscribed = false;
    bool started = false;
    System::MulticastDelegate* screenHandler = nullptr;
    // What the run holds: the lock key taken, the paging it stopped, and the confirm listener.
    corvane::String* heldLockKey = nullptr;
    ScrollSnap* stoppedScroller = nullptr;
    bool triggered = false;
    System::MulticastDelegate* confirmHandler = nullptr;
    bool lockedInput = false;
    bool lookupFlagSet = false;

private:
    void StopListeningForConfirm();
    void ResumeScroller();
};
