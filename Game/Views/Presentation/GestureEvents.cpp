/*
 * Passes recognized gestures to their subscribers. A recognizer calls a Raise method with a
 * gesture record or a position; where the number of fingers matters, the method picks the static
 * handler fields by it, then invokes them through RaiseRecord or RaisePosition, which skip an
 * empty field. Some two-finger gestures reach a handler of their own first and the general
 * multi-finger handler after it. With WaitForMultiTap set, the component instance holds tap
 * records back in coroutines, and a generation counter lets only the newest waiting tap through.
 */
#include "Game/Views/Presentation/GestureEvents.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Screen/Screen.h"

#include <cmath>

using KestrumEngine::Vector2;

namespace
{

// The argument slot holds the record pointer itself, as a record is a reference type.
// RaisePosition stores the address of its copy instead, because a position is a value; mixing up
// the two would make the handler read the wrong memory. The Invoke macros below keep to the same
// split.
template<class Handler>
void RaiseRecord(Handler* handler, corvane::Object* record)
{
    if (handler == nullptr)
        return;
    void* arguments[] = {record};
    handler->System::MulticastDelegate::InvokeInto(arguments, nullptr);
}

template<class Handler>
void RaisePosition(Handler* handler, Vector2 position)
{
    if (handler == nullptr)
        return;
    void* arguments[] = {&position};
    handler->System::MulticastDelegate::InvokeInto(arguments, nullptr);
}

// Makes a delegate with no target object, bound to the one-argument IgnoreTouch. The method is
// looked up by name at run time, so it has to stay in the class table at the end under that name.
// The lookup is done once for each handler type, as each template instance has its own static.
template<class Handler>
Handler* EmptyTouchHandler()
{
    static const corvane::Method* ignore = corvane::ClassOf<GestureEvents>().FindMethod("IgnoreTouch", 1);
    return static_cast<Handler*>(
        System::MulticastDelegate::New(corvane::ClassOf<Handler>(), nullptr, corvane::Required(ignore)));
}
}

#define KS_GESTURE_RECORD_INVOKE(HandlerName, ArgumentType)                                                            \
    void HandlerName::Invoke(ArgumentType value)                                                                       \
    {                                                                                                                  \
        void* arguments[] = {value};                                                                                   \
        MulticastDelegate::InvokeInto(arguments, nullptr);                                                             \
    }
#define KS_GESTURE_POSITION_INVOKE(HandlerName)                                                                        \
    void HandlerName::Invoke(Vector2 value)                                                                            \
    {                                                                                                                  \
        void* arguments[] = {&value};                                                                                  \
        MulticastDelegate::InvokeInto(arguments, nullptr);                                                             \
    }

// The macro used for a handler has to fit the argument type given for it in the
// KS_GESTURE_HANDLER_CLASS list below: the record form for pointers, the position form for
// Vector2. A new handler needs a line in both lists.
KS_GESTURE_RECORD_INVOKE(TapHandler, TapGesture*)
KS_GESTURE_RECORD_INVOKE(LongTapHandler, TapGesture*)
KS_GESTURE_RECORD_INVOKE(HoldStartedHandler, HoldGesture*)
KS_GESTURE_RECORD_INVOKE(HoldProgressHandler, HoldGesture*)
KS_GESTURE_RECORD_INVOKE(HoldEndedHandler, HoldGesture*)
KS_GESTURE_RECORD_INVOKE(MultiFingerTapHandler, TapGesture*)
KS_GESTURE_RECORD_INVOKE(MultiFingerLongTapHandler, TapGesture*)
KS_GESTURE_RECORD_INVOKE(MultiFingerHoldStartedHandler, HoldGesture*)
KS_GESTURE_RECORD_INVOKE(MultiFingerHoldProgressHandler, HoldGesture*)
KS_GESTURE_RECORD_INVOKE(MultiFingerHoldEndedHandler, HoldGesture*)
KS_GESTURE_RECORD_INVOKE(DragStartedHandler, DragGesture*)
KS_GESTURE_RECORD_INVOKE(DragHandler, DragGesture*)
KS_GESTURE_RECORD_INVOKE(DragEndedHandler, DragGesture*)
KS_GESTURE_RECORD_INVOKE(MultiFingerDragStartedHandler, DragGesture*)
KS_GESTURE_RECORD_INVOKE(MultiFingerDragHandler, DragGesture*)
KS_GESTURE_RECORD_INVOKE(MultiFingerDragEndedHandler, DragGesture*)
KS_GESTURE_RECORD_INVOKE(SwipeStartedHandler, SwipeGesture*)
KS_GESTURE_RECORD_INVOKE(SwipeMovedHandler, SwipeGesture*)
KS_GESTURE_RECORD_INVOKE(SwipeEndedHandler, SwipeGesture*)
KS_GESTURE_RECORD_INVOKE(SwipeHandler, SwipeGesture*)
KS_GESTURE_RECORD_INVOKE(PinchHandler, PinchGesture*)
KS_GESTURE_RECORD_INVOKE(TwistHandler, TwistGesture*)
KS_GESTURE_POSITION_INVOKE(TouchBeganHandler)
KS_GESTURE_POSITION_INVOKE(TouchEndedHandler)
KS_GESTURE_POSITION_INVOKE(TouchHeldHandler)
KS_GESTURE_POSITION_INVOKE(TapAtHandler)
KS_GESTURE_POSITION_INVOKE(DoubleTapAtHandler)
KS_GESTURE_POSITION_INVOKE(TwoFingerTapAtHandler)
KS_GESTURE_POSITION_INVOKE(TwoFingerLongTapAtHandler)
KS_GESTURE_POSITION_INVOKE(TwoFingerDoubleTapAtHandler)
KS_GESTURE_RECORD_INVOKE(TwoFingerHoldProgressHandler, HoldGesture*)
KS_GESTURE_RECORD_INVOKE(TwoFingerHoldEndedHandler, HoldGesture*)
KS_GESTURE_RECORD_INVOKE(TwoFingerDragHandler, DragGesture*)
KS_GESTURE_POSITION_INVOKE(TwoFingerDragEndedAtHandler)

#undef KS_GESTURE_RECORD_INVOKE
#undef KS_GESTURE_POSITION_INVOKE

GestureEvents* GestureEvents::LiveInstance()
{
    // A destroyed component leaves the pointer set, so it is tested for life and not just for
    // null.
    return KestrumEngine::Object::op_Implicit(instance) ? instance : nullptr;
}

void GestureEvents::Awake()
{
    RegisterInstance();
    ResetTouchHandlers();
}

void GestureEvents::RegisterInstance()
{
    // The component that registers last is the one that queues taps and takes the settings.
    instance = this;
}

// The three touch handlers are replaced, not added to, so anything subscribed to them before the
// component wakes is dropped. The other handlers are left as they are.
void GestureEvents::ResetTouchHandlers()
{
    TouchBegan = EmptyTouchHandler<TouchBeganHandler>();
    TouchEnded = EmptyTouchHandler<TouchEndedHandler>();
    TouchHeld = EmptyTouchHandler<TouchHeldHandler>();
}

void GestureEvents::RaiseTap(TapGesture* gesture)
{
    TapGesture& tap = corvane::Required(gesture);
    // Dispatch needs the scene's instance; without one this raises the null reference, as the
    // tap recognition runs only in scenes that hold the component.
    GestureEvents& events = corvane::Required(instance);
    // Position events go out at once, even when the tap record is queued. With the wait on and
    // MultiTapCount at 2, the first tap raises TapAt and starts waiting; the second raises
    // DoubleTapAt and, through QueueTap, Tap with a count of 2. A tap count of 3 or more raises no
    // position event.
    if (tap.FingerCount == 1)
    {
        if (tap.TapCount == 1)
            RaiseTapAt(tap.Position);
        else if (tap.TapCount == 2)
            RaiseDoubleTapAt(tap.Position);
        if (events.WaitForMultiTap)
            events.QueueTap(gesture);
        else
            RaiseRecord(Tap, gesture);
        return;
    }
    // Finger counts other than one get here and end in MultiFingerTap, at once or through the
    // queue; only two fingers have position events as well.
    if (tap.FingerCount == 2)
    {
        if (tap.TapCount == 1)
            RaiseTwoFingerTapAt(tap.Position);
        else if (tap.TapCount == 2)
            RaiseTwoFingerDoubleTapAt(tap.Position);
    }
    if (events.WaitForMultiTap)
        events.QueueMultiFingerTap(gesture);
    else
        RaiseRecord(MultiFingerTap, gesture);
}

// A tap that reaches the wanted count is raised straight away; another one waits to see whether
// more follow. With a count of 2 and a window of 0.25 seconds, a single tap is raised 0.5 seconds
// after it was queued. The test is for equality, so a tap count above MultiTapCount waits as well.
void GestureEvents::QueueTap(TapGesture* gesture)
{
    ++TapCounter;
    // Stepped on before the count test, so that a completing tap also outdates the wait of the tap
    // before it; otherwise that earlier tap would still be raised later.
    ++tapGeneration;
    if (corvane::Required(gesture).TapCount == MultiTapCount)
    {
        TapCounter = 0;
        RaiseRecord(Tap, gesture);
        return;
    }
    StartCoroutine(WaitThenRaiseTap(gesture, tapGeneration, static_cast<float>(MultiTapCount) * MultiTapWindow));
}

// Works as QueueTap does, with a counter and a generation of its own, so that one-finger and
// multi-finger taps cannot cancel each other. Taps of two, three or more fingers share this queue,
// and a newer one outdates an older one whatever their finger counts.
void GestureEvents::QueueMultiFingerTap(TapGesture* gesture)
{
    ++MultiFingerTapCounter;
    ++multiFingerTapGeneration;
    if (corvane::Required(gesture).TapCount == MultiTapCount)
    {
        MultiFingerTapCounter = 0;
        RaiseRecord(MultiFingerTap, gesture);
        return;
    }
    StartCoroutine(WaitThenRaiseMultiFingerTap(gesture, multiFingerTapGeneration,
                                               static_cast<float>(MultiTapCount) * MultiTapWindow));
}

// Only the newest tap's wait decides: an older one ends silently. The newest raises when the
// counter matches its count; two separate single taps in one wait leave the counter above the
// count, and then the last of them is raised and the count starts afresh, so no later tap is lost.
corvane::Enumerator GestureEvents::WaitThenRaiseTap(TapGesture* gesture, int32_t generation, float seconds)
{
    co_yield KestrumEngine::WaitForSeconds::New(seconds);
    // If the taps of generations 5 and 6 are both waiting, the wait of 5 finds the generation at 6
    // and stops; the wait of 6 finds it unchanged and raises its gesture.
    if (generation != tapGeneration)
        co_return;
    TapCounter = 0;
    RaiseRecord(Tap, gesture);
}

// The record is held by pointer through the wait, as in the one-finger case, so a caller that
// changed it in the meantime would change what the handlers get.
corvane::Enumerator GestureEvents::WaitThenRaiseMultiFingerTap(TapGesture* gesture, int32_t generation, float seconds)
{
    co_yield KestrumEngine::WaitForSeconds::New(seconds);
    if (generation != multiFingerTapGeneration)
        co_return;
    MultiFingerTapCounter = 0;
    RaiseRecord(MultiFingerTap, gesture);
}

// A finger count below 2, zero included, is treated as one finger. Two fingers raise the position
// event first and then the general multi-finger one, so a listener to both is called twice for one
// gesture.
void GestureEvents::RaiseLongTap(TapGesture* gesture)
{
    const int32_t fingers = corvane::Required(gesture).FingerCount;
    if (fingers < 2)
    {
        RaiseRecord(LongTap, gesture);
        return;
    }
    if (fingers == 2)
        RaiseTwoFingerLongTapAt(gesture->Position);
    RaiseRecord(MultiFingerLongTap, gesture);
}

// Two fingers have no start event of their own; a listener to the two-finger progress and end has
// to take the start from MultiFingerHoldStarted.
void GestureEvents::RaiseHoldStarted(HoldGesture* gesture)
{
    if (corvane::Required(gesture).FingerCount < 2)
        RaiseRecord(HoldStarted, gesture);
    else
        RaiseRecord(MultiFingerHoldStarted, gesture);
}

void GestureEvents::RaiseHoldProgress(HoldGesture* gesture)
{
    const int32_t fingers = corvane::Required(gesture).FingerCount;
    if (fingers < 2)
    {
        RaiseRecord(HoldProgress, gesture);
        return;
    }
    // Unlike the two-finger long tap, this event carries the whole record and not just a position.
    if (fingers == 2)
        RaiseTwoFingerHoldProgress(gesture);
    RaiseRecord(MultiFingerHoldProgress, gesture);
}

void GestureEvents::RaiseHoldEnded(HoldGesture* gesture)
{
    const int32_t fingers = corvane::Required(gesture).FingerCount;
    if (fingers < 2)
    {
        RaiseRecord(HoldEnded, gesture);
        return;
    }
    if (fingers == 2)
        RaiseTwoFingerHoldEnded(gesture);
    RaiseRecord(MultiFingerHoldEnded, gesture);
}

// Two fingers are not singled out at the start of a drag: a listener that wants only those has to
// check FingerCount in MultiFingerDragStarted.
void GestureEvents::RaiseDragStarted(DragGesture* gesture)
{
    if (corvane::Required(gesture).FingerCount < 2)
        RaiseRecord(DragStarted, gesture);
    else
        RaiseRecord(MultiFingerDragStarted, gesture);
}

void GestureEvents::RaiseDrag(DragGesture* gesture)
{
    const int32_t fingers = corvane::Required(gesture).FingerCount;
    if (fingers < 2)
    {
        RaiseRecord(Drag, gesture);
        return;
    }
    // A two-finger step raises TwoFingerDrag and then MultiFingerDrag; a three-finger step raises
    // only the second.
    if (fingers == 2)
        RaiseTwoFingerDrag(gesture);
    RaiseRecord(MultiFingerDrag, gesture);
}

// With two fingers the special event gets only the gesture's position, so a listener that needs
// the rest of the record has to use MultiFingerDragEnded, which follows with the same gesture.
void GestureEvents::RaiseDragEnded(DragGesture* gesture)
{
    const int32_t fingers = corvane::Required(gesture).FingerCount;
    if (fingers < 2)
    {
        RaiseRecord(DragEnded, gesture);
        return;
    }
    if (fingers == 2)
        RaiseTwoFingerDragEndedAt(gesture);
    RaiseRecord(MultiFingerDragEnded, gesture);
}

// Swipes, and likewise the pinches and twists below, are handed on without a look at the finger
// count, so they have no separate multi-finger events.
void GestureEvents::RaiseSwipeStarted(SwipeGesture* gesture)
{
    RaiseRecord(SwipeStarted, gesture);
}

void GestureEvents::RaiseSwipeMoved(SwipeGesture* gesture)
{
    RaiseRecord(SwipeMoved, gesture);
}

void GestureEvents::RaiseSwipeEnded(SwipeGesture* gesture)
{
    RaiseRecord(SwipeEnded, gesture);
}

// A separate event from the three swipe phases above: nothing here derives it from them, so the
// caller has to raise it itself.
void GestureEvents::RaiseSwipe(SwipeGesture* gesture)
{
    RaiseRecord(Swipe, gesture);
}

void GestureEvents::RaisePinch(PinchGesture* gesture)
{
    RaiseRecord(Pinch, gesture);
}

void GestureEvents::RaiseTwist(TwistGesture* gesture)
{
    RaiseRecord(Twist, gesture);
}

// The began, ended and held fields hold the IgnoreTouch delegate once the component has woken, so
// they are set even when nobody has subscribed.
void GestureEvents::RaiseTouchBegan(Vector2 position)
{
    RaisePosition(TouchBegan, position);
}

void GestureEvents::RaiseTouchEnded(Vector2 position)
{
    RaisePosition(TouchEnded, position);
}

void GestureEvents::RaiseTouchHeld(Vector2 position)
{
    RaisePosition(TouchHeld, position);
}

// This and the other tap position events get no default handler in ResetTouchHandlers; the null
// test in RaisePosition covers a field without subscribers.
void GestureEvents::RaiseTapAt(Vector2 position)
{
    RaisePosition(TapAt, position);
}

void GestureEvents::RaiseDoubleTapAt(Vector2 position)
{
    RaisePosition(DoubleTapAt, position);
}

void GestureEvents::RaiseTwoFingerTapAt(Vector2 position)
{
    RaisePosition(TwoFingerTapAt, position);
}

void GestureEvents::RaiseTwoFingerDoubleTapAt(Vector2 position)
{
    RaisePosition(TwoFingerDoubleTapAt, position);
}

void GestureEvents::RaiseTwoFingerLongTapAt(Vector2 position)
{
    RaisePosition(TwoFingerLongTapAt, position);
}

void GestureEvents::RaiseTwoFingerHoldProgress(HoldGesture* gesture)
{
    RaiseRecord(TwoFingerHoldProgress, gesture);
}

void GestureEvents::RaiseTwoFingerHoldEnded(HoldGesture* gesture)
{
    RaiseRecord(TwoFingerHoldEnded, gesture);
}

void GestureEvents::RaiseTwoFingerDrag(DragGesture* gesture)
{
    RaiseRecord(TwoFingerDrag, gesture);
}

void GestureEvents::RaiseTwoFingerDragEndedAt(DragGesture* gesture)
{
    // Required is evaluated before RaisePosition looks at the handler, so a null gesture fails
    // here even when nobody listens.
    RaisePosition(TwoFingerDragEndedAt, corvane::Required(gesture).Position);
}

// Without a live component the call does nothing, and the value is not remembered for a later one.
// Switching the wait off does not cancel taps that are already queued.
void GestureEvents::SetWaitForMultiTap(bool wait)
{
    if (GestureEvents* events = LiveInstance())
        events->WaitForMultiTap = wait;
}

// Applies to one-finger and multi-finger taps alike. It is read when a tap is queued, both for the
// equality test and for the length of the wait, so waits already running keep their old length.
void GestureEvents::SetMultiTapCount(int32_t count)
{
    if (GestureEvents* events = LiveInstance())
        events->MultiTapCount = count;
}

// The wait is this value times MultiTapCount, so a larger value of either makes a lone tap reach
// its handlers later.
void GestureEvents::SetMultiTapWindow(float seconds)
{
    if (GestureEvents* events = LiveInstance())
        events->MultiTapWindow = seconds;
}

// A finger id is not an index into the touches, so the array is searched. When no touch has the
// id, the result is a value-initialized Touch and not an error, so the caller has to know by other
// means whether the finger is still down.
KestrumEngine::Touch GestureEvents::GetTouchByFingerId(int32_t fingerId)
{
    KestrumEngine::Touch found{};
    if (KestrumEngine::Input::get_touchCount() <= 0)
        return found;
    corvane::Array<KestrumEngine::Touch>* touches = KestrumEngine::Input::get_touches();
    const int32_t count = touches != nullptr ? touches->get_Length() : 0;
    for (int32_t i = 0; i < count; ++i)
        if ((*touches)[static_cast<size_t>(i)].get_fingerId() == fingerId)
            return (*touches)[static_cast<size_t>(i)];
    return found;
}

// Scales a position from the size of the screen area to that of the current resolution. With an
// area of 800 by 600 and a resolution of 1920 by 1080, (400, 300) becomes 400 * 1920 / 800 = 960
// and 300 * 1080 / 600 = 540. Both results are turned into whole numbers.
Vector2 GestureEvents::ScreenToResolution(Vector2 position)
{
    const KestrumEngine::Resolution resolution = KestrumEngine::Screen::get_currentResolution();
    const float x = position.x * static_cast<float>(resolution.get_width()) /
                    static_cast<float>(KestrumEngine::Screen::get_width());
    const float y = position.y * static_cast<float>(resolution.get_height()) /
                    static_cast<float>(KestrumEngine::Screen::get_height());
    return Vector2(static_cast<float>(corvane::ConvertToInt32(x)), static_cast<float>(corvane::ConvertToInt32(y)));
}

#define KS_GESTURE_HANDLER_CLASS(HandlerName, ArgumentType)                                                            \
    CORVANE_DEFINE_CLASS(HandlerName, GameAssembly, "", #HandlerName, corvane::kClassPublic | corvane::kClassSealed,   \
                         corvane::AbstractMethod<void(ArgumentType)>("Invoke"))

// Same order and argument types as the list of Invoke bodies above, so the two can be compared
// line by line when a handler is added.
KS_GESTURE_HANDLER_CLASS(TapHandler, TapGesture*)
KS_GESTURE_HANDLER_CLASS(LongTapHandler, TapGesture*)
KS_GESTURE_HANDLER_CLASS(HoldStartedHandler, HoldGesture*)
KS_GESTURE_HANDLER_CLASS(HoldProgressHandler, HoldGesture*)
KS_GESTURE_HANDLER_CLASS(HoldEndedHandler, HoldGesture*)
KS_GESTURE_HANDLER_CLASS(MultiFingerTapHandler, TapGesture*)
KS_GESTURE_HANDLER_CLASS(MultiFingerLongTapHandler, TapGesture*)
KS_GESTURE_HANDLER_CLASS(MultiFingerHoldStartedHandler, HoldGesture*)
KS_GESTURE_HANDLER_CLASS(MultiFingerHoldProgressHandler, HoldGesture*)
KS_GESTURE_HANDLER_CLASS(MultiFingerHoldEndedHandler, HoldGesture*)
KS_GESTURE_HANDLER_CLASS(DragStartedHandler, DragGesture*)
KS_GESTURE_HANDLER_CLASS(DragHandler, DragGesture*)
KS_GESTURE_HANDLER_CLASS(DragEndedHandler, DragGesture*)
KS_GESTURE_HANDLER_CLASS(MultiFingerDragStartedHandler, DragGesture*)
KS_GESTURE_HANDLER_CLASS(MultiFingerDragHandler, DragGesture*)
KS_GESTURE_HANDLER_CLASS(MultiFingerDragEndedHandler, DragGesture*)
KS_GESTURE_HANDLER_CLASS(SwipeStartedHandler, SwipeGesture*)
KS_GESTURE_HANDLER_CLASS(SwipeMovedHandler, SwipeGesture*)
KS_GESTURE_HANDLER_CLASS(SwipeEndedHandler, SwipeGesture*)
KS_GESTURE_HANDLER_CLASS(SwipeHandler, SwipeGesture*)
KS_GESTURE_HANDLER_CLASS(PinchHandler, PinchGesture*)
KS_GESTURE_HANDLER_CLASS(TwistHandler, TwistGesture*)
KS_GESTURE_HANDLER_CLASS(TouchBeganHandler, Vector2)
KS_GESTURE_HANDLER_CLASS(TouchEndedHandler, Vector2)
KS_GESTURE_HANDLER_CLASS(TouchHeldHandler, Vector2)
KS_GESTURE_HANDLER_CLASS(TapAtHandler, Vector2)
KS_GESTURE_HANDLER_CLASS(DoubleTapAtHandler, Vector2)
KS_GESTURE_HANDLER_CLASS(TwoFingerTapAtHandler, Vector2)
KS_GESTURE_HANDLER_CLASS(TwoFingerLongTapAtHandler, Vector2)
KS_GESTURE_HANDLER_CLASS(TwoFingerDoubleTapAtHandler, Vector2)
KS_GESTURE_HANDLER_CLASS(TwoFingerHoldProgressHandler, HoldGesture*)
KS_GESTURE_HANDLER_CLASS(TwoFingerHoldEndedHandler, HoldGesture*)
KS_GESTURE_HANDLER_CLASS(TwoFingerDragHandler, DragGesture*)
KS_GESTURE_HANDLER_CLASS(TwoFingerDragEndedAtHandler, Vector2)

#undef KS_GESTURE_HANDLER_CLASS

CORVANE_DEFINE_CLASS(
    GestureEvents, GameAssembly, "", "GestureEvents", corvane::kClassPublic,
    CORVANE_FIELD(WaitForMultiTap, corvane::kFieldPublic), CORVANE_FIELD(TapCounter, corvane::kFieldPublic),
    CORVANE_FIELD(MultiFingerTapCounter, corvane::kFieldPublic), CORVANE_FIELD(MultiTapCount, corvane::kFieldPublic),
    CORVANE_FIELD(MultiTapWindow, corvane::kFieldPublic), CORVANE_FIELD(tapGeneration, corvane::kFieldPrivate),
    CORVANE_FIELD(multiFingerTapGeneration, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(instance, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Tap, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(LongTap, corvane::kFieldPublic), CORVANE_STATIC_FIELD(HoldStarted, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(HoldProgress, corvane::kFieldPublic), CORVANE_STATIC_FIELD(HoldEnded, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(MultiFingerTap, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(MultiFingerLongTap, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(MultiFingerHoldStarted, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(MultiFingerHoldProgress, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(MultiFingerHoldEnded, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(DragStarted, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Drag, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(DragEnded, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(MultiFingerDragStarted, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(MultiFingerDrag, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(MultiFingerDragEnded, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(SwipeStarted, corvane::kFieldPublic), CORVANE_STATIC_FIELD(SwipeMoved, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(SwipeEnded, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Swipe, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Pinch, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Twist, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(TouchBegan, corvane::kFieldPublic), CORVANE_STATIC_FIELD(TouchEnded, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(TouchHeld, corvane::kFieldPublic), CORVANE_STATIC_FIELD(TapAt, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(DoubleTapAt, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(TwoFingerTapAt, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(TwoFingerLongTapAt, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(TwoFingerDoubleTapAt, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(TwoFingerHoldProgress, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(TwoFingerHoldEnded, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(TwoFingerDrag, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(TwoFingerDragEndedAt, corvane::kFieldPublic), CORVANE_METHOD(Awake),
    CORVANE_METHOD(RegisterInstance), CORVANE_METHOD(ResetTouchHandlers), CORVANE_METHOD(RaiseTap),
    CORVANE_METHOD(RaiseLongTap), CORVANE_METHOD(RaiseHoldStarted), CORVANE_METHOD(RaiseHoldProgress),
    CORVANE_METHOD(RaiseHoldEnded), CORVANE_METHOD(RaiseDragStarted), CORVANE_METHOD(RaiseDrag),
    CORVANE_METHOD(RaiseDragEnded), CORVANE_METHOD(RaiseSwipeStarted), CORVANE_METHOD(RaiseSwipeMoved),
    CORVANE_METHOD(RaiseSwipeEnded), CORVANE_METHOD(RaiseSwipe), CORVANE_METHOD(RaisePinch), CORVANE_METHOD(RaiseTwist),
    CORVANE_METHOD(RaiseTouchBegan), CORVANE_METHOD(RaiseTouchEnded), CORVANE_METHOD(RaiseTouchHeld),
    CORVANE_METHOD(RaiseTapAt), CORVANE_METHOD(RaiseDoubleTapAt), CORVANE_METHOD(RaiseTwoFingerTapAt),
    CORVANE_METHOD(RaiseTwoFingerDoubleTapAt), CORVANE_METHOD(RaiseTwoFingerLongTapAt),
    CORVANE_METHOD(RaiseTwoFingerHoldProgress), CORVANE_METHOD(RaiseTwoFingerHoldEnded),
    CORVANE_METHOD(RaiseTwoFingerDrag), CORVANE_METHOD(RaiseTwoFingerDragEndedAt), CORVANE_METHOD(SetWaitForMultiTap),
    CORVANE_METHOD(SetMultiTapCount), CORVANE_METHOD(SetMultiTapWindow), CORVANE_METHOD(GetTouchByFingerId),
    CORVANE_METHOD(ScreenToResolution), CORVANE_METHOD(QueueTap), CORVANE_METHOD(QueueMultiFingerTap),
    CORVANE_METHOD(IgnoreTouch))
