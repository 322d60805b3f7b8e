/*
 * Turns a pointer going down or up into handler calls, and keeps the pointer record in step with
 * them. Press first resets the record for a new gesture, then sends the down, works out the click
 * count and chooses a drag target. Release reads what Press stored to decide between click and
 * drop, then clears it, so the two must run in that order on the same record. Touches come in
 * through TouchPressRelease, which may run both in one call and finishes a released touch by
 * ending its hover.
 */
#include "UISystem/EventSystem/PointerPressRelease.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/EventSystem/EventHandlerDispatch.h"
#include "UISystem/EventSystem/PointerEventRecord.h"

using KestrumEngine::GameObject;
using KestrumEngine::Object;

void PointerPressRelease::Press(PointerModuleBase& module, PointerEventRecord* pointerEvent, GameObject* current,
                                HoverOnPress hover)
{
    pointerEvent->set_clickEligible(true);
    pointerEvent->set_delta(KestrumEngine::Vector2{0.0f, 0.0f});
    pointerEvent->set_dragging(false);
    pointerEvent->set_dragThresholdEnabled(true);
    // The start of the gesture is frozen here, because the record's position and current raycast
    // move on with the pointer while the press is held.
    pointerEvent->set_pressPosition(pointerEvent->get_position());
    pointerEvent->set_pointerPressRaycast(pointerEvent->get_pointerCurrentRaycast());
    // Comes before the down is sent, so a handler that selects something in response to the down
    // does not have its selection cleared afterwards.
    module.DeselectIfPressedElsewhere(current, pointerEvent);

    // ProcessTouches handles the press before the pointer move, so without this step a finger
    // landing on a new object would send its down before that object got its enter.
    if (hover == HoverOnPress::kFollowPress && Object::op_Inequality(pointerEvent->get_enteredObject(), current))
    {
        InputModuleBase::HandlePointerExitAndEnter(pointerEvent, current);
        pointerEvent->set_enteredObject(current);
    }

    // Nothing takes the down: the press goes to what would take the click.
    GameObject* pressed = EventHandlerDispatch::ExecuteUpHierarchy<IPointerDownReceiver>(
        current, pointerEvent, EventHandlerDispatch::pointerDownHandler());
    // Pressed may still be null after this, when neither a down nor a click receiver exists at or
    // above the current object.
    if (Object::op_Equality(pressed, nullptr))
        pressed = EventHandlerDispatch::FindReceiverUpHierarchy<IPointerClickReceiver>(current);

    // Unscaled time keeps the multiple-click window the same when game time is slowed or paused.
    const float now = KestrumEngine::Time::get_unscaledTime();
    if (Object::op_Equality(pressed, pointerEvent->get_lastPressedObject()))
    {
        // Each press is compared with the one before it, not with the first of the series. Presses
        // on one object at 10.0, 10.2 and 10.45 seconds count 1, 2, 3, since the gaps are 0.2 and
        // 0.25; another at 10.8 comes 0.35 later and starts again at 1.
        const bool quickAgain = now - pointerEvent->get_clickTime() < kMultipleClickSeconds;
        pointerEvent->set_clickCount(quickAgain ? pointerEvent->get_clickCount() + 1 : 1);
        pointerEvent->set_clickTime(now);
    }
    else
    {
        pointerEvent->set_clickCount(1);
    }
    pointerEvent->set_pressedObject(pressed);
    pointerEvent->set_rawPressedObject(current);
    pointerEvent->set_clickTime(now);

    // The search starts from the object under the pointer, not from the one that took the press,
    // so a button inside a draggable list can take the press while the list takes the drag.
    // Dragging stays false until the drag handling starts it.
    pointerEvent->set_draggedObject(EventHandlerDispatch::FindReceiverUpHierarchy<IDragReceiver>(current));
    if (Object::op_Inequality(pointerEvent->get_draggedObject(), nullptr))
        EventHandlerDispatch::ExecuteOn<IPotentialDragReceiver>(pointerEvent->get_draggedObject(), pointerEvent,
                                                                EventHandlerDispatch::potentialDragHandler());
}

void PointerPressRelease::Release(PointerEventRecord* pointerEvent, GameObject* current)
{
    // The up goes to the object that took the press, wherever the pointer is now, and must be sent
    // before the pressed object is cleared below.
    EventHandlerDispatch::ExecuteOn<IPointerUpReceiver>(pointerEvent->get_pressedObject(), pointerEvent,
                                                        EventHandlerDispatch::pointerUpHandler());
    GameObject* clickTarget = EventHandlerDispatch::FindReceiverUpHierarchy<IPointerClickReceiver>(current);
    const bool wasDragging =
        Object::op_Inequality(pointerEvent->get_draggedObject(), nullptr) && pointerEvent->get_dragging();
    // A click needs the click receiver found from the release point to be the very object that
    // took the press. If a child took the down but only its parent receives clicks, the two differ
    // and no click is sent. When the click is sent, no drop follows, even during a drag.
    if (Object::op_Equality(pointerEvent->get_pressedObject(), clickTarget) && pointerEvent->get_clickEligible())
        EventHandlerDispatch::ExecuteOn<IPointerClickReceiver>(pointerEvent->get_pressedObject(), pointerEvent,
                                                               EventHandlerDispatch::pointerClickHandler());
    else if (wasDragging)
        EventHandlerDispatch::ExecuteUpHierarchy<IDropReceiver>(current, pointerEvent,
                                                                EventHandlerDispatch::dropHandler());

    pointerEvent->set_clickEligible(false);
    pointerEvent->set_pressedObject(nullptr);
    pointerEvent->set_rawPressedObject(nullptr);

    // A press that never became a drag got its potential drag notice but gets no drag end. By now
    // the pressed objects are already null, so drag end handlers cannot read them from the record,
    // while drop handlers still could.
    if (Object::op_Inequality(pointerEvent->get_draggedObject(), nullptr) && pointerEvent->get_dragging())
        EventHandlerDispatch::ExecuteOn<IDragEndReceiver>(pointerEvent->get_draggedObject(), pointerEvent,
                                                          EventHandlerDispatch::dragEndHandler());
    pointerEvent->set_dragging(false);
    pointerEvent->set_draggedObject(nullptr);
}

void PointerPressRelease::TouchPressRelease(PointerModuleBase& module, PointerEventRecord* pointerEvent, bool pressed,
                                            bool released)
{
    TouchPressRelease(module, pointerEvent, pointerEvent->get_pointerCurrentRaycast().get_gameObject(), pressed,
                      released);
}

void PointerPressRelease::TouchPressRelease(PointerModuleBase& module, PointerEventRecord* pointerEvent,
                                            GameObject* current, bool pressed, bool released)
{
    // Two separate tests rather than an either-or: a tap that begins and ends within one frame has
    // both flags set and still gets its down, up and click in order.
    if (pressed)
        Press(module, pointerEvent, current, HoverOnPress::kFollowPress);
    if (!released)
        return;
    Release(pointerEvent, current);
    // The finger is gone with its record: every object it hovered gets its exit now, the ancestors
    // that got an enter as well, or they would stay hovered for good.
    InputModuleBase::HandlePointerExitAndEnter(pointerEvent, nullptr);
}
