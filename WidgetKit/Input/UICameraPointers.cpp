/*
 * Turns touches and mouse state into the press, drag, hover, click and drop events that widgets
 * receive. PollTouches runs first and reaches PollMouse when neither this poll nor the one before
 * saw a touch. Both refresh a pointer's record, pick the object under it and call AdvancePointer,
 * which works on the shared activePointer field, so that field has to be set beforehand. In the
 * record, previousTarget and currentTarget drive the enter and leave events, while pressTarget and
 * dragTarget last from press to release. Events go to the static listener first and then to the
 * object through Notify.
 */
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Input/UICameraCallbacks.h"

using KestrumEngine::GameObject;
using KestrumEngine::Input;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
constexpr float kDoubleClickSeconds = 0.35f;
constexpr float kIdleMousePickSeconds = 0.02f;
// Compared with a squared length, so 0.001 stands for a move of about 0.032.
constexpr float kMovement = 0.001f;
constexpr int32_t kPhaseBegan = 0;
constexpr int32_t kPhaseEnded = 3;
constexpr int32_t kPhaseCancelled = 4;
constexpr int32_t kFirstMouseKey = 323;

corvane::Object* Boxed(bool value)
{
    return corvane::Box(corvane::ClassOf<bool>(), &value);
}

corvane::Object* Boxed(Vector2 value)
{
    return corvane::Box(corvane::ClassOf<Vector2>(), &value);
}

float SquaredLength(Vector2 value)
{
    return value.x * value.x + value.y * value.y;
}

// The touch hook's touch, or the engine's in the same form.
InjectedTouch ReadTouch(int32_t index)
{
    if (UICamera::touchQuery != nullptr)
        return UICamera::touchQuery->Invoke(index);
    const KestrumEngine::Touch touch = Input::GetTouch(index);
    return InjectedTouch{touch.touchId, touch.phase, touch.position, touch.tapCount};
}

void SendPress(GameObject* target, bool pressed)
{
    // Checked again here because on release the drag-end handlers run first and may have destroyed
    // the target.
    if (KitAlive(target) && UICamera::onPressChanged != nullptr)
        UICamera::onPressChanged->Invoke(target, pressed);
    UICamera::Notify(target, UICamera::kPressEvent, Boxed(pressed));
}

void SendHover(GameObject* target, bool over)
{
    if (UICamera::onHover != nullptr)
        UICamera::onHover->Invoke(target, over);
    UICamera::Notify(target, UICamera::kHoverEvent, Boxed(over));
}

void SendDragStart(GameObject* dragged)
{
    if (UICamera::onDragBegan != nullptr)
        UICamera::onDragBegan->Invoke(dragged);
    UICamera::Notify(dragged, UICamera::kDragStartEvent, nullptr);
}

// The listeners hear of the object being left; the event goes to the object entered.
void SendDragOver(GameObject* left, GameObject* entered, GameObject* dragged)
{
    if (UICamera::onDraggedOver != nullptr)
        UICamera::onDraggedOver->Invoke(left, dragged);
    UICamera::Notify(entered, UICamera::kDragOverEvent, dragged);
}

void SendDragOut(GameObject* left, GameObject* dragged)
{
    if (UICamera::onDraggedOut != nullptr)
        UICamera::onDraggedOut->Invoke(left, dragged);
    UICamera::Notify(left, UICamera::kDragOutEvent, dragged);
}
}

// Leaves its result in rayTarget. A miss selects fallbackTarget, and a hit or fallback that is not
// alive gives way to legacyEventSink.
void UICamera::PickAtPointer(Vector2 position)
{
    if (!PickTarget(Vector3(position.x, position.y, 0.0f)))
        rayTarget = fallbackTarget;
    if (!KitAlive(rayTarget))
        rayTarget = legacyEventSink;
}

void UICamera::PollTouches()
{
    activeScheme = InputScheme::TouchScheme;
    const int32_t count = touchCountQuery != nullptr ? touchCountQuery->Invoke() : Input::get_touchCount();
    for (int32_t index = 0; index < count; ++index)
    {
        const InjectedTouch touch = ReadTouch(index);
        // Without multi-touch the fingers share record 1, and the break at the loop's end drops
        // the touches after the first.
        const int32_t id = multiTouch ? touch.finger : 1;
        activePointerId = id;
        activePointer = TouchPointer(id);
        PointerState* record = activePointer;
        // beganPending makes a press of a touch whose Began stage was not seen; it is cleared
        // below so that this happens once.
        const bool pressed = touch.stage == kPhaseBegan || record->beganPending;
        const bool released = touch.stage == kPhaseEnded || touch.stage == kPhaseCancelled;
        record->beganPending = false;
        // A new press has zero delta, or the jump from the record's old position would count as
        // movement. Taken before position is overwritten.
        record->frameDelta =
            pressed ? Vector2(0.0f, 0.0f)
                    : Vector2(touch.screenPosition.x - record->position.x, touch.screenPosition.y - record->position.y);
        record->position = touch.screenPosition;
        PickAtPointer(record->position);
        record->previousTarget = record->currentTarget;
        record->currentTarget = rayTarget;
        lastPointerPosition = record->position;
        // The camera active at the press is put back on later frames, after the pick, so that the
        // handlers of one press work with the same camera.
        if (pressed)
            record->pressCamera = activeCamera;
        else if (KitAlive(record->pressTarget))
            activeCamera = record->pressCamera;
        // A tap count above one moves the last click to now, so the test against
        // kDoubleClickSeconds passes on release and the platform's own count decides the double
        // click.
        if (touch.taps > 1)
            record->lastClickTime = UnscaledClock::get_Time();
        AdvancePointer(pressed, released);
        // Records of ended touches go, so the table stays bounded whatever ids arrive.
        if (released)
            ForgetTouch(id);
        record->previousTarget = nullptr;
        activePointer = nullptr;
        if (!multiTouch)
            break;
    }
    if (count > 0)
    {
        touchesSeenLastFrame = true;
        return;
    }
    // The first frame without touches just clears the flag. With touch, none, none on three
    // frames, the mouse is polled on the third.
    if (touchesSeenLastFrame)
    {
        touchesSeenLastFrame = false;
        return;
    }
    if (mouseInput)
        PollMouse();
}

void UICamera::PollMouse()
{
    const float now = UnscaledClock::get_Time();
    const Vector3 mouse = Input::get_mousePosition();
    lastPointerPosition = Vector2(mouse.x, mouse.y);
    PointerState* first = MousePointer(0);
    first->frameDelta = Vector2(mouse.x - first->position.x, mouse.y - first->position.y);
    first->position = lastPointerPosition;
    const float moved = SquaredLength(first->frameDelta);
    for (int32_t button = 1; button < 3; ++button)
    {
        MousePointer(button)->position = first->position;
        MousePointer(button)->frameDelta = first->frameDelta;
    }
    bool justPressed = false;
    bool anyHeld = false;
    // justPressed also sets anyHeld, so anyHeld without justPressed means a button held from
    // before and no new press.
    for (int32_t button = 0; button < 3; ++button)
    {
        if (Input::GetMouseButtonDown(button))
            justPressed = anyHeld = true;
        else if (Input::GetMouseButton(button))
            anyHeld = true;
        if (justPressed || anyHeld)
            activeScheme = InputScheme::MouseScheme;
    }
    // A resting mouse is still picked at intervals, because objects can move in under it: after a
    // pick at 5.00, the next idle one waits until the clock is past 5.02.
    if (anyHeld || moved > kMovement || nextRaycastTime < now)
    {
        nextRaycastTime = now + kIdleMousePickSeconds;
        PickAtPointer(first->position);
        for (int32_t button = 0; button < 3; ++button)
            MousePointer(button)->currentTarget = rayTarget;
    }
    // Taken before the button loop, because a drag step there overwrites previousTarget.
    const bool highlightChanged = first->previousTarget != first->currentTarget;
    if (highlightChanged)
        activeScheme = InputScheme::MouseScheme;
    activePointer = first;
    activePointerId = -1;
    // Zero means that no tooltip is pending. A held button cancels the wait; movement restarts a
    // pending one or, with none pending, takes the tooltip down.
    if (anyHeld)
        tooltipDueTime = 0.0f;
    else if (moved > kMovement && (highlightChanged || !tooltipSticks))
    {
        if (tooltipDueTime != 0.0f)
            tooltipDueTime = now + tooltipWait;
        else
            HideTooltip();
    }
    if (moved > kMovement && onPointerMoved != nullptr)
    {
        onPointerMoved->Invoke(first->frameDelta);
        activePointer = nullptr;
    }
    // A button held from an earlier frame keeps the old hover, so a widget being dragged is not
    // told that the pointer left. This goes out before the button events, the enter event after
    // them.
    if (!(anyHeld && !justPressed) && highlightChanged && KitAlive(hoverTarget))
    {
        activeScheme = InputScheme::MouseScheme;
        HideTooltip();
        SendHover(hoverTarget, false);
        hoverTarget = nullptr;
    }
    for (int32_t button = 0; button < 3; ++button)
    {
        const bool down = Input::GetMouseButtonDown(button);
        const bool up = Input::GetMouseButtonUp(button);
        if (down || up)
            activeScheme = InputScheme::MouseScheme;
        activePointer = MousePointer(button);
        // Buttons 0, 1 and 2 get the ids -1, -2 and -3 and the keys 323, 324 and 325.
        activePointerId = -1 - button;
        activeKey = kFirstMouseKey + button;
        if (down)
            activePointer->pressCamera = activeCamera;
        else if (KitAlive(activePointer->pressTarget))
            activeCamera = activePointer->pressCamera;
        AdvancePointer(down, up);
        activeKey = 0;
    }
    if (!anyHeld && highlightChanged)
    {
        activeScheme = InputScheme::MouseScheme;
        tooltipDueTime = now + tooltipWait;
        hoverTarget = first->currentTarget;
        // The button loop left activePointer cleared of its meaning for hover, at the last button,
        // so it is set back to the first.
        activePointer = first;
        activePointerId = -1;
        SendHover(hoverTarget, true);
    }
    activePointer = nullptr;
    // The next frame's highlight test compares against this, so a change is reported once.
    for (int32_t button = 0; button < 3; ++button)
        MousePointer(button)->previousTarget = first->currentTarget;
}

void UICamera::AdvancePointer(bool pressed, bool released)
{
    const bool mouse = activeScheme == InputScheme::MouseScheme;
    const float drag = mouse ? mouseDragStart : touchDragStart;
    const float click = mouse ? mouseClickTolerance : touchClickTolerance;
    // With a press already running, the release comes first: it ends that press, and a new press
    // in the same frame then starts afresh.
    if (KitAlive(activePointer->pressTarget))
    {
        if (released)
            HandleRelease(mouse, drag * drag);
        HandlePressAndDrag(pressed, click * click, drag * drag);
        return;
    }
    // With none running, the press comes first, so a tap that begins and ends within one frame
    // still produces press, release and click.
    if (mouse || pressed || released)
    {
        HandlePressAndDrag(pressed, click * click, drag * drag);
        if (released)
            HandleRelease(mouse, drag * drag);
    }
}

void UICamera::HandlePressAndDrag(bool pressed, float clickSquared, float dragSquared)
{
    PointerState* record = activePointer;
    if (pressed)
    {
        HideTooltip();
        record->pressActive = true;
        // A target left from an unfinished press gets its release before it is replaced, so
        // presses and releases stay paired.
        if (KitAlive(record->pressTarget))
            SendPress(record->pressTarget, false);
        record->pressTarget = record->dragTarget = record->currentTarget;
        record->clickPolicy = ClickPolicy::ClickIfNotMoved;
        record->movedSincePress = Vector2(0.0f, 0.0f);
        record->dragActive = false;
        if (KitAlive(record->pressTarget))
            SendPress(record->pressTarget, true);
        HideTooltip();
        SetSelectionTarget(record->pressTarget);
        return;
    }
    if (!KitAlive(record->pressTarget))
        return;
    if (record->frameDelta.x == 0.0f && record->frameDelta.y == 0.0f && record->previousTarget == record->currentTarget)
        return;
    // The net offset from the press, not the path length: a move of (5, 0) and back gives zero.
    record->movedSincePress =
        Vector2(record->movedSincePress.x + record->frameDelta.x, record->movedSincePress.y + record->frameDelta.y);
    const float magnitude = SquaredLength(record->movedSincePress);
    bool justStarted = false;
    if (!record->dragActive)
    {
        if (record->previousTarget != record->currentTarget)
        {
            // Leaving the object before the drag distance starts the drag at once.
            record->dragActive = true;
            record->frameDelta = record->movedSincePress;
            dragInProgress = true;
            SendDragStart(record->dragTarget);
            // The object being left first hears that the drag is over it. The general branch below
            // then sends it the drag-out and the new object the drag-over, so the two stay paired.
            SendDragOver(record->previousTarget, record->previousTarget, record->dragTarget);
            dragInProgress = false;
        }
        else if (magnitude > dragSquared)
        {
            record->dragActive = true;
            // The first drag event carries the whole travel since the press. With a drag distance
            // of 5 and steps of (2, 0), the third step reaches 36 > 25 and delivers (6, 0).
            record->frameDelta = record->movedSincePress;
            justStarted = true;
        }
    }
    if (!record->dragActive)
        return;
    HideTooltip();
    dragInProgress = true;
    // Read before the handlers run, since they may change clickPolicy; one that turns NoClick back
    // into a click is not overruled in the same step.
    const bool wasNoClick = record->clickPolicy == ClickPolicy::NoClick;
    if (justStarted)
    {
        SendDragStart(record->dragTarget);
        SendDragOver(record->previousTarget, record->currentTarget, record->dragTarget);
    }
    else if (record->previousTarget != record->currentTarget)
    {
        SendDragOut(record->previousTarget, record->dragTarget);
        SendDragOver(record->previousTarget, record->currentTarget, record->dragTarget);
    }
    if (onDragMoved != nullptr)
        onDragMoved->Invoke(record->dragTarget, record->frameDelta);
    Notify(record->dragTarget, kDragEvent, Boxed(record->frameDelta));
    record->previousTarget = record->currentTarget;
    dragInProgress = false;
    // With a click distance of 10, an offset of 12 gives 144 > 100 and rules out the click, and
    // moving back does not restore it.
    if (!wasNoClick && record->clickPolicy == ClickPolicy::ClickIfNotMoved && magnitude > clickSquared)
        record->clickPolicy = ClickPolicy::NoClick;
}

void UICamera::HandleRelease(bool mouse, float dragSquared)
{
    PointerState* record = activePointer;
    if (record == nullptr)
        return;
    record->pressActive = false;
    HideTooltip();
    if (KitAlive(record->pressTarget))
    {
        if (record->dragActive)
        {
            // The release is handled before this frame's move, so previousTarget is still the
            // object that last heard the drag enter.
            SendDragOut(record->previousTarget, record->dragTarget);
            if (onDragEnded != nullptr)
                onDragEnded->Invoke(record->dragTarget);
            Notify(record->dragTarget, kDragEndEvent, nullptr);
        }
        SendPress(record->pressTarget, false);
        if (mouse)
            SendHover(record->currentTarget, true);
        hoverTarget = record->currentTarget;
        // A press on A that slid less than the drag distance onto B also passes while its click
        // policy allows, which rules out a drop. It gives no click either, since the test below
        // wants the same object.
        const bool clickCapable =
            record->dragTarget == record->currentTarget ||
            (activeScheme != InputScheme::ControllerScheme && record->clickPolicy != ClickPolicy::NoClick &&
             SquaredLength(record->movedSincePress) < dragSquared);
        if (clickCapable)
        {
            if (record->clickPolicy != ClickPolicy::NoClick && record->pressTarget == record->currentTarget)
            {
                const float now = UnscaledClock::get_Time();
                GameObject* clicked = record->pressTarget;
                if (onClick != nullptr)
                    onClick->Invoke(clicked);
                Notify(clicked, kClickEvent, nullptr);
                // Clicks at 10.0 and 10.3 make a double click, as 10.3 < 10.35. The second is then
                // stored as the last click, so a third at 10.5 makes another.
                if (now < record->lastClickTime + kDoubleClickSeconds)
                {
                    if (onDoubleClicked != nullptr)
                        onDoubleClicked->Invoke(clicked);
                    Notify(clicked, kDoubleClickEvent, nullptr);
                }
                record->lastClickTime = now;
            }
        }
        else if (record->dragActive && !s_ReleasingForPause)
        {
            if (onDropped != nullptr)
                onDropped->Invoke(record->currentTarget, record->dragTarget);
            Notify(record->currentTarget, kDropEvent, record->dragTarget);
        }
    }
    // Cleared after the events, which still need these fields, and also when the press target has
    // died, so the next press begins without leftovers.
    record->dragActive = false;
    record->pressTarget = nullptr;
    record->dragTarget = nullptr;
}
