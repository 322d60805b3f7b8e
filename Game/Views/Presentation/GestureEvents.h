#pragma once

#include "Game/Model/Presentation/GestureRecords.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Input/Touch.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

// One handler type per gesture event, each taking the event's one argument.
#define KS_GESTURE_HANDLER(HandlerName, ArgumentType)                                                                  \
    class HandlerName final : public System::MulticastDelegate                                                         \
    {                                                                                                                  \
        CORVANE_CLASS(HandlerName, System::MulticastDelegate)                                                          \
        void Invoke(ArgumentType value);                                                                               \
    };

KS_GESTURE_HANDLER(TapHandler, TapGesture*)
KS_GESTURE_HANDLER(LongTapHandler, TapGesture*)
KS_GESTURE_HANDLER(HoldStartedHandler, HoldGesture*)
KS_GESTURE_HANDLER(HoldProgressHandler, HoldGesture*)
KS_GESTURE_HANDLER(HoldEndedHandler, HoldGesture*)
KS_GESTURE_HANDLER(MultiFingerTapHandler, TapGesture*)
KS_GESTURE_HANDLER(MultiFingerLongTapHandler, TapGesture*)
KS_GESTURE_HANDLER(MultiFingerHoldStartedHandler, HoldGesture*)
KS_GESTURE_HANDLER(MultiFingerHoldProgressHandler, HoldGesture*)
KS_GESTURE_HANDLER(MultiFingerHoldEndedHandler, HoldGesture*)
KS_GESTURE_HANDLER(DragStartedHandler, DragGesture*)
KS_GESTURE_HANDLER(DragHandler, DragGesture*)
KS_GESTURE_HANDLER(DragEndedHandler, DragGesture*)
KS_GESTURE_HANDLER(MultiFingerDragStartedHandler, DragGesture*)
KS_GESTURE_HANDLER(MultiFingerDragHandler, DragGesture*)
KS_GESTURE_HANDLER(MultiFingerDragEndedHandler, DragGesture*)
KS_GESTURE_HANDLER(SwipeStartedHandler, SwipeGesture*)
KS_GESTURE_HANDLER(SwipeMovedHandler, SwipeGesture*)
KS_GESTURE_HANDLER(SwipeEndedHandler, SwipeGesture*)
KS_GESTURE_HANDLER(SwipeHandler, SwipeGesture*)
KS_GESTURE_HANDLER(PinchHandler, PinchGesture*)
KS_GESTURE_HANDLER(TwistHandler, TwistGesture*)
KS_GESTURE_HANDLER(TouchBeganHandler, KestrumEngine::Vector2)
KS_GESTURE_HANDLER(TouchEndedHandler, KestrumEngine::Vector2)
KS_GESTURE_HANDLER(TouchHeldHandler, KestrumEngine::Vector2)
KS_GESTURE_HANDLER(TapAtHandler, KestrumEngine::Vector2)
KS_GESTURE_HANDLER(DoubleTapAtHandler, KestrumEngine::Vector2)
KS_GESTURE_HANDLER(TwoFingerTapAtHandler, KestrumEngine::Vector2)
KS_GESTURE_HANDLER(TwoFingerLongTapAtHandler, KestrumEngine::Vector2)
KS_GESTURE_HANDLER(TwoFingerDoubleTapAtHandler, KestrumEngine::Vector2)
KS_GESTURE_HANDLER(TwoFingerHoldProgressHandler, HoldGesture*)
KS_GESTURE_HANDLER(TwoFingerHoldEndedHandler, HoldGesture*)
KS_GESTURE_HANDLER(TwoFingerDragHandler, DragGesture*)
KS_GESTURE_HANDLER(TwoFingerDragEndedAtHandler, KestrumEngine::Vector2)

#undef KS_GESTURE_HANDLER

// The gesture kit's public face: the static events recognizers raise through, and the multi-tap
// wait that holds single taps back while a double tap may still follow. One instance lives in the
// scene and registers itself when it wakes; tap dispatch and the option setters need it.
class GestureEvents : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GestureEvents, KestrumEngine::CorvaneBehaviour)

public:
    // Registers the instance and gives the three raw touch events one empty handler each.
    void Awake();
    void RegisterInstance();
    static void ResetTouchHandlers();

    // F = the record's finger count, T = its tap count. One finger: TapAt (T 1) or DoubleTapAt
    // (T 2), then Tap at once or through the wait. Two fingers: TwoFingerTapAt or
    // TwoFingerDoubleTapAt. Any count but one: then MultiFingerTap at once or through the wait.
    static void RaiseTap(TapGesture* gesture);
    static void RaiseLongTap(TapGesture* gesture);
    static void RaiseHoldStarted(HoldGesture* gesture);
    static void RaiseHoldProgress(HoldGesture* gesture);
    static void RaiseHoldEnded(HoldGesture* gesture);
    static void RaiseDragStarted(DragGesture* gesture);
    static void RaiseDrag(DragGesture* gesture);
    static void RaiseDragEnded(DragGesture* gesture);
    static void RaiseSwipeStarted(SwipeGesture* gesture);
    static void RaiseSwipeMoved(SwipeGesture* gesture);
    static void RaiseSwipeEnded(SwipeGesture* gesture);
    static void RaiseSwipe(SwipeGesture* gesture);
    static void RaisePinch(PinchGesture* gesture);
    static void RaiseTwist(TwistGesture* gesture);
    static void RaiseTouchBegan(KestrumEngine::Vector2 position);
    static void RaiseTouchEnded(KestrumEngine::Vector2 position);
    static void RaiseTouchHeld(KestrumEngine::Vector2 position);
    static void RaiseTapAt(KestrumEngine::Vector2 position);
    static void RaiseDoubleTapAt(KestrumEngine::Vector2 position);
    static void RaiseTwoFingerTapAt(KestrumEngine::Vector2 position);
    static void RaiseTwoFingerDoubleTapAt(KestrumEngine::Vector2 position);
    static void RaiseTwoFingerLongTapAt(KestrumEngine::Vector2 position);
    static void RaiseTwoFingerHoldProgress(HoldGesture* gesture);
    static void RaiseTwoFingerHoldEnded(HoldGesture* gesture);
    static void RaiseTwoFingerDrag(DragGesture* gesture);
    static void RaiseTwoFingerDragEndedAt(DragGesture* gesture);

    // Each acts only while a live instance exists.
    static void SetWaitForMultiTap(bool wait);
    static void SetMultiTapCount(int32_t count);
    static void SetMultiTapWindow(float seconds);

    // The current touch with the finger id, or a zero-filled touch when none has it.
    static KestrumEngine::Touch GetTouchByFingerId(int32_t fingerId);
    // Scales screen pixels to the current resolution, each axis truncated toward zero.
    static KestrumEngine::Vector2 ScreenToResolution(KestrumEngine::Vector2 position);

    // The multi-tap waits. A tap whose count is the expected count is raised at once; any other
    // waits MultiTapCount x MultiTapWindow seconds and is raised then if no newer tap arrived in
    // the meantime and the counter matches its count. A wait that ends without raising, with no
    // newer tap, starts the count afresh.
    void QueueTap(TapGesture* gesture);
    void QueueMultiFingerTap(TapGesture* gesture);

    bool WaitForMultiTap = false;
    int32_t TapCounter = 0;
    int32_t MultiFingerTapCounter = 0;
    int32_t MultiTapCount = 2;
    float MultiTapWindow = 0.35f;
    // Bumped by every tap handed to a wait, so that a wait can tell whether a newer tap came.
    int32_t tapGeneration = 0;
    int32_t multiFingerTapGeneration = 0;

    static inline GestureEvents* instance = nullptr;
    static inline TapHandler* Tap = nullptr;
    static inline LongTapHandler* LongTap = nullptr;
    static inline HoldStartedHandler* HoldStarted = nullptr;
    static inline HoldProgressHandler* HoldProgress = nullptr;
    static inline HoldEndedHandler* HoldEnded = nullptr;
    static inline MultiFingerTapHandler* MultiFingerTap = nullptr;
    static inline MultiFingerLongTapHandler* MultiFingerLongTap = nullptr;
    static inline MultiFingerHoldStartedHandler* MultiFingerHoldStarted = nullptr;
    static inline MultiFingerHoldProgressHandler* MultiFingerHoldProgress = nullptr;
    static inline MultiFingerHoldEndedHandler* MultiFingerHoldEnded = nullptr;
    static inline DragStartedHandler* DragStarted = nullptr;
    static inline DragHandler* Drag = nullptr;
    static inline DragEndedHandler* DragEnded = nullptr;
    static inline MultiFingerDragStartedHandler* MultiFingerDragStarted = nullptr;
    static inline MultiFingerDragHandler* MultiFingerDrag = nullptr;
    static inline MultiFingerDragEndedHandler* MultiFingerDragEnded = nullptr;
    static inline SwipeStartedHandler* SwipeStarted = nullptr;
    static inline SwipeMovedHandler* SwipeMoved = nullptr;
    static inline SwipeEndedHandler* SwipeEnded = nullptr;
    static inline SwipeHandler* Swipe = nullptr;
    static inline PinchHandler* Pinch = nullptr;
    static inline TwistHandler* Twist = nullptr;
    static inline TouchBeganHandler* TouchBegan = nullptr;
    static inline TouchEndedHandler* TouchEnded = nullptr;
    static inline TouchHeldHandler* TouchHeld = nullptr;
    static inline TapAtHandler* TapAt = nullptr;
    static inline DoubleTapAtHandler* DoubleTapAt = nullptr;
    static inline TwoFingerTapAtHandler* TwoFingerTapAt = nullptr;
    static inline TwoFingerLongTapAtHandler* TwoFingerLongTapAt = nullptr;
    static inline TwoFingerDoubleTapAtHandler* TwoFingerDoubleTapAt = nullptr;
    static inline TwoFingerHoldProgressHandler* TwoFingerHoldProgress = nullptr;
    static inline TwoFingerHoldEndedHandler* TwoFingerHoldEnded = nullptr;
    static inline TwoFingerDragHandler* TwoFingerDrag = nullptr;
    static inline TwoFingerDragEndedAtHandler* TwoFingerDragEndedAt = nullptr;

    // What the empty raw-touch handlers run.
    static void IgnoreTouch(KestrumEngine::Vector2) {}

private:
    static GestureEvents* LiveInstance();
    corvane::Enumerator WaitThenRaiseTap(TapGesture* gesture, int32_t generation, float seconds);
    corvane::Enumerator WaitThenRaiseMultiFingerTap(TapGesture* gesture, int32_t generation, float seconds);
};
