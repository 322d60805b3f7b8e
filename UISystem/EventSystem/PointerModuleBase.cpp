/*
 * Turns touches and mouse input into pointer records and drives hover, drag and selection from
 * them. Each pointer id has one record in a map, created on first use and kept between frames so
 * that movement can be measured. A Prepare method updates position, delta, button and raycast hit;
 * only then can ProcessPointerMove and ProcessPointerDrag act on the record. All three mouse
 * buttons share the position and the hit of the left one. Creating records, raycasting and
 * changing the selection need the event system found in OnEnable.
 */
#include "UISystem/EventSystem/PointerModuleBase.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/EventSystem/EventHandlerDispatch.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::GameObject;
using KestrumEngine::Input;
using KestrumEngine::Object;
using KestrumEngine::Vector2;

// Gives the heading followed by the text of each known pointer on new lines, or the heading alone
// when there are none.
corvane::String* PointerModuleBase::PointerRecordsText(const char* heading)
{
    corvane::String* text = corvane::String::New(heading);
    for (PointerEventRecord* pointer : Pointers()->get_Values())
        text = corvane::String::Concat(text, corvane::String::New("\n"), pointer->ToString());
    return text;
}

PointerModuleBase::PointerMap* PointerModuleBase::Pointers()
{
    if (m_PointerData == nullptr)
        m_PointerData = PointerMap::New();
    return m_PointerData;
}

MouseButtonStates* PointerModuleBase::MouseState()
{
    if (m_MouseState == nullptr)
        m_MouseState = MouseButtonStates::New();
    return m_MouseState;
}

// The result says whether a record was created, not whether one was found: a known id fills data
// and still returns false.
bool PointerModuleBase::LookUpPointer(int32_t id, PointerEventRecord** data, bool create)
{
    if (Pointers()->TryGetValue(id, data))
        return false;
    *data = nullptr;
    // A pure lookup ends here with data set to null, so callers such as LastPointerRecord must
    // expect null for an unknown id.
    if (!create)
        return false;
    *data = PointerEventRecord::New(&corvane::Required(m_EventSystem));
    (*data)->set_pointerId(id);
    // Filed under the same id that was just stored in the record, which ForgetPointer relies on.
    Pointers()->Add(id, *data);
    return true;
}

// Only drops the record from the map and sends no exit events. The next lookup of the id creates a
// new record and counts as a first contact.
void PointerModuleBase::ForgetPointer(PointerEventRecord* data)
{
    Pointers()->Remove(data->get_pointerId());
}

PointerEventRecord* PointerModuleBase::PrepareTouchPointer(KestrumEngine::Touch input, bool* pressed, bool* released)
{
    PointerEventRecord* record = nullptr;
    const bool created = LookUpPointer(input.get_touchId(), &record, true);
    // Done after the lookup and before any field is filled, because a known touch still carries
    // the state of its last event.
    record->Reset();
    *pressed = created || input.get_phase() == 0;
    *released = input.get_phase() == 4 || input.get_phase() == 3;
    if (created)
        record->set_position(input.get_position());
    // Must run before the position is overwritten. From (100, 200) to (110, 195) the delta is (10,
    // -5); a press starts with zero, so a reused touch id does not jump from its old place.
    record->set_delta(*pressed ? Vector2{0.0f, 0.0f} : input.get_position() - record->get_position());
    record->set_position(input.get_position());
    record->set_button(PointerButton::Left);
    // Comes last because the raycast is made for the record as it stands, with the new position in
    // place.
    RaycastPointer(record);
    return record;
}

void PointerModuleBase::RaycastPointer(PointerEventRecord* pointerEvent)
{
    // Borrows the shared list and empties it again below, after the one hit that matters has been
    // copied into the pointer record.
    RaycastResultList* cache = RaycastCache();
    corvane::Required(m_EventSystem).CollectRaycastHits(pointerEvent, cache);
    pointerEvent->set_pointerCurrentRaycast(FirstValidHit(cache));
    cache->Clear();
}

// Copies what the buttons of one mouse have in common. Press, click and drag state stays separate
// for each button, and so do the id, the button and the hovered list.
void PointerModuleBase::CopyPointerState(PointerEventRecord* from, PointerEventRecord* to)
{
    to->set_position(from->get_position());
    to->set_delta(from->get_delta());
    to->set_scrollDelta(from->get_scrollDelta());
    to->set_pointerCurrentRaycast(from->get_pointerCurrentRaycast());
    to->set_enteredObject(from->get_enteredObject());
}

ButtonFrameState PointerModuleBase::ButtonFrameStateOf(int32_t buttonId)
{
    const bool down = Input::GetMouseButtonDown(buttonId);
    const bool up = Input::GetMouseButtonUp(buttonId);
    // Tested first, since either single test below would hide the other half of a click that fits
    // into one frame.
    if (down && up)
        return ButtonFrameState::PressedAndReleased;
    if (down)
        return ButtonFrameState::Pressed;
    if (up)
        return ButtonFrameState::Released;
    return ButtonFrameState::NotChanged;
}

MouseButtonStates* PointerModuleBase::PrepareMouseButtons()
{
    return PrepareMouseButtons(0);
}

// The parameter is ignored, so both overloads return the same shared object, refreshed.
MouseButtonStates* PointerModuleBase::PrepareMouseButtons(int32_t)
{
    PointerEventRecord* left = nullptr;
    const bool created = LookUpPointer(kMouseLeftId, &left, true);
    left->Reset();
    const Vector2 mousePosition = Input::get_mousePosition();
    // A new record starts at (0, 0). Without this, a mouse first seen at (400, 300) would report a
    // delta of (400, 300) and count as moving.
    if (created)
        left->set_position(mousePosition);
    left->set_delta(mousePosition - left->get_position());
    left->set_position(mousePosition);
    left->set_scrollDelta(Input::get_mouseScrollDelta());
    left->set_button(PointerButton::Left);
    // The single raycast for the mouse; it has to precede the copies below, which pass its hit on
    // to the other two buttons.
    RaycastPointer(left);

    PointerEventRecord* right = nullptr;
    LookUpPointer(kMouseRightId, &right, true);
    // The entered object copied here is the one from the last hover update, as this method does
    // not move the hover itself.
    CopyPointerState(left, right);
    right->set_button(PointerButton::Right);
    PointerEventRecord* middle = nullptr;
    LookUpPointer(kMouseMiddleId, &middle, true);
    CopyPointerState(left, middle);
    middle->set_button(PointerButton::Middle);

    MouseButtonStates* buttons = MouseState();
    // The mouse button indexes 0, 1 and 2 match the values of Left, Right and Middle. Every entry
    // is rewritten on each call, so no press from an earlier frame survives.
    buttons->SetEntry(PointerButton::Left, ButtonFrameStateOf(0), left);
    buttons->SetEntry(PointerButton::Right, ButtonFrameStateOf(1), right);
    buttons->SetEntry(PointerButton::Middle, ButtonFrameStateOf(2), middle);
    return buttons;
}

// Never creates a record, so asking about an unknown pointer leaves the map's entries unchanged.
PointerEventRecord* PointerModuleBase::LastPointerRecord(int32_t id)
{
    PointerEventRecord* record = nullptr;
    LookUpPointer(id, &record, false);
    return record;
}

bool PointerModuleBase::DragThresholdPassed(Vector2 pressPos, Vector2 currentPos, float threshold,
                                            bool useDragThreshold)
{
    if (!useDragThreshold)
        return true;
    const Vector2 moved = currentPos - pressPos;
    // Squares on both sides avoid a root, and reaching the threshold is enough: from (10, 10) to
    // (13, 14) with a threshold of 5 compares 25 with 25 and passes.
    return moved.x * moved.x + moved.y * moved.y >= threshold * threshold;
}

// Needs the hit of this frame in the record. An empty hit passes a null target, which sends exit
// to everything still hovered.
void PointerModuleBase::ProcessPointerMove(PointerEventRecord* pointerEvent)
{
    HandlePointerExitAndEnter(pointerEvent, pointerEvent->get_pointerCurrentRaycast().get_gameObject());
}

void PointerModuleBase::ProcessPointerDrag(PointerEventRecord* pointerEvent)
{
    // A pointer at rest neither begins a drag nor sends drag events, even while a drag is under
    // way.
    if (!pointerEvent->IsMoving())
        return;
    GameObject* dragged = pointerEvent->get_draggedObject();
    if (Object::op_Inequality(dragged, nullptr) && !pointerEvent->get_dragging() &&
        DragThresholdPassed(pointerEvent->get_pressPosition(), pointerEvent->get_position(),
                            static_cast<float>(corvane::Required(m_EventSystem).get_dragThresholdPixels()),
                            pointerEvent->get_dragThresholdEnabled()))
    {
        // Sent once for each drag. The same call then goes on to send the first drag event, so a
        // receiver gets both in one frame.
        EventHandlerDispatch::ExecuteOn<IDragBeginReceiver>(dragged, pointerEvent,
                                                            EventHandlerDispatch::dragBeginHandler());
        pointerEvent->set_dragging(true);
    }
    // Still waiting for the threshold, or the dragged object is missing, possibly because its
    // begin receiver destroyed it.
    if (!pointerEvent->get_dragging() || Object::op_Equality(dragged, nullptr))
        return;
    // A drag taken by another object than the pressed one ends the press: up now, and no click.
    if (Object::op_Inequality(pointerEvent->get_pressedObject(), dragged))
    {
        // The up event goes out before the fields are cleared, so its receiver can still read the
        // pressed object from the record.
        EventHandlerDispatch::ExecuteOn<IPointerUpReceiver>(pointerEvent->get_pressedObject(), pointerEvent,
                                                            EventHandlerDispatch::pointerUpHandler());
        pointerEvent->set_clickEligible(false);
        // Through the setter, so the object losing the press becomes the last pressed one.
        pointerEvent->set_pressedObject(nullptr);
        pointerEvent->set_rawPressedObject(nullptr);
    }
    EventHandlerDispatch::ExecuteOn<IDragReceiver>(dragged, pointerEvent, EventHandlerDispatch::dragHandler());
}

// Answers from the last hover update and makes no raycast; an unknown pointer id gives false.
bool PointerModuleBase::IsPointerOverObject(int32_t pointerId)
{
    PointerEventRecord* record = LastPointerRecord(pointerId);
    return record != nullptr && Object::op_Inequality(record->get_enteredObject(), nullptr);
}

void PointerModuleBase::ClearPointers()
{
    BaseEventRecord* record = PrepareBaseRecord();
    // Exits must go out while the records are still in the map, since their hovered lists name the
    // receivers. Clearing first would leave those objects without an exit.
    for (PointerEventRecord* pointer : Pointers()->get_Values())
        HandlePointerExitAndEnter(pointer, nullptr);
    Pointers()->Clear();
    corvane::Required(m_EventSystem).SetSelectedObject(nullptr, record);
}

// Keeps the selection when the press lands on the selected object or on a child whose nearest
// select receiver it is, such as a label inside a selected button. Any other press, including one
// on empty space, clears it. Selecting the new object is not done here.
void PointerModuleBase::DeselectIfPressedElsewhere(GameObject* currentOverGo, BaseEventRecord* pointerEvent)
{
    GameObject* selectReceiver = EventHandlerDispatch::FindReceiverUpHierarchy<ISelectReceiver>(currentOverGo);
    if (Object::op_Inequality(selectReceiver, corvane::Required(m_EventSystem).get_selectedObject()))
        corvane::Required(m_EventSystem).SetSelectedObject(nullptr, pointerEvent);
}

// The two PrepareMouseButtons entries share a name and differ only in the parameter, so each needs
// a cast to pick its overload.
CORVANE_DEFINE_CLASS(
    PointerModuleBase, UISystemAssembly, "KestrumEngine.EventSystems", "PointerModuleBase",
    corvane::kClassPublic | corvane::kClassAbstract, CORVANE_FIELD(m_PointerData, corvane::kFieldFamily),
    CORVANE_FIELD(m_MouseState, corvane::kFieldPrivate),
    CORVANE_METHOD_NAMED("PrepareMouseButtons", static_cast<MouseButtonStates* (PointerModuleBase::*)()>(
                                                    &PointerModuleBase::PrepareMouseButtons)),
    CORVANE_METHOD_NAMED("PrepareMouseButtons", static_cast<MouseButtonStates* (PointerModuleBase::*)(int32_t)>(
                                                    &PointerModuleBase::PrepareMouseButtons)),
    CORVANE_METHOD(ProcessPointerMove), CORVANE_METHOD(ProcessPointerDrag), CORVANE_METHOD(IsPointerOverObject),
    CORVANE_METHOD(LookUpPointer), CORVANE_METHOD(ForgetPointer), CORVANE_METHOD(PrepareTouchPointer),
    CORVANE_METHOD(CopyPointerState), CORVANE_METHOD(ButtonFrameStateOf), CORVANE_METHOD(LastPointerRecord),
    CORVANE_METHOD(DragThresholdPassed), CORVANE_METHOD(ClearPointers), CORVANE_METHOD(DeselectIfPressedElsewhere))
