/*
 * Turns polled axes, buttons, touches and the mouse into UI events. Tick records mouse positions,
 * which WantsActivation uses to notice movement; once active, Process does the work of a frame. It
 * offers the frame to the selected object first, then to navigation moves, then to submit and
 * cancel, and stops that chain as soon as a receiver uses its record. Pointer input follows
 * regardless, with touches taking precedence over the mouse. Presses and releases from both go
 * through PointerPressRelease to the object PressTarget names, while SendNavigationMove keeps the
 * time, direction and count of past moves to pace its repeats.
 */
#include "UISystem/EventSystem/StandaloneInputModule.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/EventSystem/AxisEventRecord.h"
#include "UISystem/EventSystem/EventHandlerDispatch.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/MouseButtonStates.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/EventSystem/PointerPressRelease.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::GameObject;
using KestrumEngine::Input;
using KestrumEngine::Mathf;
using KestrumEngine::Object;
using KestrumEngine::Vector2;

namespace
{
// An axis's button that went down this frame makes the axis count as fully pressed.
float PressedAxisValue(float value, corvane::String* axisName)
{
    // On the press frame only the sign of the value counts: 0.2 becomes 1 and -0.2 becomes -1.
    // Exactly 0 stays 0, as it names no direction.
    if (!Input::GetButtonDown(axisName))
        return value;
    if (value < 0.0f)
        return -1.0f;
    return value > 0.0f ? 1.0f : 0.0f;
}
}

void StandaloneInputModule::Construct()
{
    // The header leaves these names null, so the axis and button queries below depend on this
    // having run. The fields are serialized, which lets a component carry other names.
    m_HorizontalAxisName = corvane::String::New("Horizontal");
    m_VerticalAxisName = corvane::String::New("Vertical");
    m_SubmitButtonName = corvane::String::New("Submit");
    m_CancelButtonName = corvane::String::New("Cancel");
}

void StandaloneInputModule::Tick()
{
    // The old position has to be saved before the new one is read; in the other order both would
    // be equal and MouseMoved would always be false.
    m_PreviousMousePosition = m_MousePosition;
    m_MousePosition = Vector2(Input::get_mousePosition());
}

bool StandaloneInputModule::IsSupported()
{
    return m_ForceModuleActive || Input::get_mousePresent() || Input::get_touchAvailable();
}

bool StandaloneInputModule::MouseMoved()
{
    const Vector2 moved = m_MousePosition - m_PreviousMousePosition;
    // The squared length is enough for a test against zero: a move of (3, 4) gives 25. There is no
    // threshold, so the smallest change counts.
    return Vector2::Dot(moved, moved) > 0.0f;
}

bool StandaloneInputModule::WantsActivation()
{
    // A refusal by the base class wins even over m_ForceModuleActive.
    if (!PointerModuleBase::WantsActivation())
        return false;
    return m_ForceModuleActive || Input::GetButtonDown(m_SubmitButtonName) ||
           Input::GetButtonDown(m_CancelButtonName) ||
           !Mathf::Approximately(Input::GetAxisRaw(m_HorizontalAxisName), 0.0f) ||
           !Mathf::Approximately(Input::GetAxisRaw(m_VerticalAxisName), 0.0f) || MouseMoved() ||
           Input::GetMouseButtonDown(0) || Input::get_touchCount() > 0;
}

void StandaloneInputModule::Activate()
{
    // Both positions start out equal, so mouse travel from before the activation does not count as
    // movement.
    m_MousePosition = Vector2(Input::get_mousePosition());
    m_PreviousMousePosition = m_MousePosition;
    EventSystem& eventSystem = corvane::Required(m_EventSystem);
    GameObject* toSelect = eventSystem.get_selectedObject();
    if (Object::op_Equality(toSelect, nullptr))
        toSelect = eventSystem.get_firstSelectedObject();
    // toSelect can still be null here, when there is neither a selection nor a first object. The
    // call is made even if the selection stays the same.
    eventSystem.SetSelectedObject(toSelect, PrepareBaseRecord());
}

void StandaloneInputModule::Deactivate()
{
    ClearPointers();
}

void StandaloneInputModule::Process()
{
    // The selected object gets its update even when navigation events are switched off. If it uses
    // the record, neither a move nor submit and cancel is sent this frame.
    bool used = SendSelectedUpdate();
    if (corvane::Required(m_EventSystem).get_navigationEventsEnabled())
    {
        if (!used)
            used = SendNavigationMove();
        // A used move holds back submit and cancel in the same way.
        if (!used)
            SendSubmitAndCancel();
    }
    // Touches are processed first, and a true result skips the mouse, so one frame is not handled
    // as both. The result of the navigation steps plays no part here.
    if (!ProcessTouches() && ShouldProcessMouse())
        ProcessMouse(0);
}

bool StandaloneInputModule::ShouldProcessMouse()
{
    return Input::get_mousePresent();
}

GameObject* StandaloneInputModule::PressTarget(PointerEventRecord* pointerEvent)
{
    // The touch path and the mouse path both ask this method, so an override redirects presses and
    // releases for both.
    return pointerEvent->get_pointerCurrentRaycast().get_gameObject();
}

bool StandaloneInputModule::SendSelectedUpdate()
{
    GameObject* selected = corvane::Required(m_EventSystem).get_selectedObject();
    // Without a selection nothing can use the update, so Process goes on to navigation.
    if (Object::op_Equality(selected, nullptr))
        return false;
    BaseEventRecord* record = PrepareBaseRecord();
    EventHandlerDispatch::ExecuteOn<ISelectedUpdateReceiver>(selected, record,
                                                             EventHandlerDispatch::selectedUpdateHandler());
    return record->get_used();
}

Vector2 StandaloneInputModule::ReadMoveAxes()
{
    // Each name serves twice, as the axis to read and as the button whose press is checked.
    return Vector2{PressedAxisValue(Input::GetAxisRaw(m_HorizontalAxisName), m_HorizontalAxisName),
                   PressedAxisValue(Input::GetAxisRaw(m_VerticalAxisName), m_VerticalAxisName)};
}

bool StandaloneInputModule::SendNavigationMove()
{
    // Unscaled time keeps the repeat pace the same when the game slows down or pauses its time
    // scale.
    const float now = KestrumEngine::Time::get_unscaledTime();
    const Vector2 move = ReadMoveAxes();
    if (Mathf::Approximately(move.x, 0.0f) && Mathf::Approximately(move.y, 0.0f))
    {
        // Letting go of the axes ends the run of moves, so the next hold waits the repeat delay
        // again.
        m_ConsecutiveMoves = 0;
        return false;
    }
    const bool pressed = Input::GetButtonDown(m_HorizontalAxisName) || Input::GetButtonDown(m_VerticalAxisName);
    // A positive dot product means less than 90 degrees from the last move sent. After (1, 0), a
    // move of (1, 1) gives 1 and is similar; (0, 1) gives 0 and is not.
    const bool similar = Vector2::Dot(move, m_LastMoveVector) > 0.0f;
    // A fresh button press skips the wait, so quick taps are not held to the repeat rate.
    if (!pressed)
    {
        // The first repeat of a held direction waits the repeat delay, later ones the rate.
        const float wait = similar && m_ConsecutiveMoves == 1 ? m_NavigationRepeatDelay : 1.0f / m_NavigationRate;
        // With the default rate of 10 and delay of 0.5, a first move at 2.0 s repeats once the
        // time is past 2.5 s, then about every 0.1 s. Turning to a direction that is not similar
        // waits 0.1 s, not 0.5 s.
        if (!(now > m_LastNavigationTime + wait))
            return false;
    }
    AxisEventRecord* record = PrepareAxisRecord(move.x, move.y, 0.6f);
    // Axes that are not zero can still yield no direction. The count is reset as for released
    // axes, but the time and direction of the last move stay.
    if (record->get_moveDirection() == NavigationDirection::None)
    {
        m_ConsecutiveMoves = 0;
        return record->get_used();
    }
    EventHandlerDispatch::ExecuteOn<IMoveReceiver>(corvane::Required(m_EventSystem).get_selectedObject(), record,
                                                   EventHandlerDispatch::moveHandler());
    // A count of 1 marks the first move of a run and is what selects the longer delay above. After
    // a release the count is 0, so the next move gets 1 whether it is similar or not.
    m_ConsecutiveMoves = similar ? m_ConsecutiveMoves + 1 : 1;
    // Time and direction are stored whether or not a receiver used the record, so an ignored move
    // is paced like any other.
    m_LastNavigationTime = now;
    m_LastMoveVector = move;
    return record->get_used();
}

bool StandaloneInputModule::SendSubmitAndCancel()
{
    GameObject* selected = corvane::Required(m_EventSystem).get_selectedObject();
    if (Object::op_Equality(selected, nullptr))
        return false;
    // Submit and cancel share this record. Both can be sent in one frame, and the result does not
    // tell which of them was used.
    BaseEventRecord* record = PrepareBaseRecord();
    if (Input::GetButtonDown(m_SubmitButtonName))
        EventHandlerDispatch::ExecuteOn<ISubmitReceiver>(selected, record, EventHandlerDispatch::submitHandler());
    if (Input::GetButtonDown(m_CancelButtonName))
        EventHandlerDispatch::ExecuteOn<ICancelReceiver>(selected, record, EventHandlerDispatch::cancelHandler());
    return record->get_used();
}

bool StandaloneInputModule::ProcessTouches()
{
    return PointerPressRelease::ProcessTouches(*this);
}

void StandaloneInputModule::ProcessTouchPressRelease(PointerEventRecord* pointerEvent, bool pressed, bool released)
{
    // The target is resolved here and passed on, so touches honour an overridden PressTarget as
    // the mouse does.
    PointerPressRelease::TouchPressRelease(*this, pointerEvent, PressTarget(pointerEvent), pressed, released);
}

void StandaloneInputModule::ProcessMouse(int32_t id)
{
    MouseButtonStates* buttons = PrepareMouseButtons(id);
    ButtonFrameRecord* left = buttons->EntryFor(PointerButton::Left)->eventData;
    // Only the left button's record drives the pointer move. The right and middle buttons add just
    // their own presses, releases and drags.
    ProcessMouseButton(left);
    ProcessPointerMove(left->buttonData);
    ProcessPointerDrag(left->buttonData);
    ButtonFrameRecord* right = buttons->EntryFor(PointerButton::Right)->eventData;
    ProcessMouseButton(right);
    ProcessPointerDrag(right->buttonData);
    ButtonFrameRecord* middle = buttons->EntryFor(PointerButton::Middle)->eventData;
    ProcessMouseButton(middle);
    ProcessPointerDrag(middle->buttonData);

    PointerEventRecord* leftPointer = left->buttonData;
    const Vector2 scroll = leftPointer->get_scrollDelta();
    if (!Mathf::Approximately(Vector2::Dot(scroll, scroll), 0.0f))
    {
        // Scrolling starts from what the pointer is over and not from PressTarget, so redirecting
        // presses leaves it alone.
        GameObject* scrollTarget = EventHandlerDispatch::FindReceiverUpHierarchy<IScrollReceiver>(
            leftPointer->get_pointerCurrentRaycast().get_gameObject());
        EventHandlerDispatch::ExecuteUpHierarchy<IScrollReceiver>(scrollTarget, leftPointer,
                                                                  EventHandlerDispatch::scrollHandler());
    }
}

void StandaloneInputModule::ProcessMouseButton(ButtonFrameRecord* data)
{
    PointerEventRecord* pointerEvent = data->buttonData;
    // Both objects are read before any handler runs, so a press and a release in the same frame go
    // to the same target.
    GameObject* current = pointerEvent->get_pointerCurrentRaycast().get_gameObject();
    GameObject* target = PressTarget(pointerEvent);
    if (data->PressedThisFrame())
        PointerPressRelease::Press(*this, pointerEvent, target, PointerPressRelease::HoverOnPress::kLeaveHover);
    // This is a separate test and not an else, because a quick click can be pressed and released
    // within one frame; the press is then sent first.
    if (!data->ReleasedThisFrame())
        return;
    PointerPressRelease::Release(pointerEvent, target);
    // The hover may have stayed on the pressed object during the press; it follows the mouse now.
    if (Object::op_Inequality(current, pointerEvent->get_enteredObject()))
    {
        // The hover is moved to nothing and then to the current object, in two steps instead of
        // one direct change.
        HandlePointerExitAndEnter(pointerEvent, nullptr);
        HandlePointerExitAndEnter(pointerEvent, current);
    }
}

corvane::String* StandaloneInputModule::ToString()
{
    return PointerRecordsText("Standalone input module: touches, and the mouse when present");
}

using corvane::Attribute;
using KestrumEngine::ComponentMenuPathAttribute;
using KestrumEngine::SerializeField;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;

// The getter and the setter of the old property carry the same mark.
constexpr char kAllowActivationOnMobileDeviceObsolete[] =
    "allowActivationOnMobileDevice has been deprecated. Use forceModuleActive "
    "instead (KestrumUpgradable) -> forceModuleActive";

// The former name lets data saved as m_AllowActivationOnMobileDevice still load into
// m_ForceModuleActive; without it that saved setting would be lost. The false in each
// ObsoleteAttribute makes use of the old member a warning and not an error, as in .NET.
CORVANE_DEFINE_CLASS(
    StandaloneInputModule, UISystemAssembly, "KestrumEngine.EventSystems", "StandaloneInputModule",
    corvane::kClassPublic,
    corvane::ClassAttributes(Attribute<ComponentMenuPathAttribute>("Event/Standalone Input Module")),
    CORVANE_FIELD(m_LastNavigationTime, corvane::kFieldPrivate),
    CORVANE_FIELD(m_LastMoveVector, corvane::kFieldPrivate), CORVANE_FIELD(m_ConsecutiveMoves, corvane::kFieldPrivate),
    CORVANE_FIELD(m_PreviousMousePosition, corvane::kFieldPrivate),
    CORVANE_FIELD(m_MousePosition, corvane::kFieldPrivate),
    CORVANE_FIELD(m_HorizontalAxisName, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_VerticalAxisName, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_SubmitButtonName, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_CancelButtonName, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_NavigationRate, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_NavigationRepeatDelay, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_ForceModuleActive, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("m_AllowActivationOnMobileDevice"), Attribute<SerializeField>()),
    CORVANE_METHOD_NAMED(".ctor", &StandaloneInputModule::Construct), CORVANE_METHOD(get_forceModuleActive),
    CORVANE_METHOD(set_forceModuleActive),
    CORVANE_METHOD(get_allowActivationOnMobileDevice)
        .With(Attribute<System::ObsoleteAttribute>(kAllowActivationOnMobileDeviceObsolete, false)),
    CORVANE_METHOD(set_allowActivationOnMobileDevice)
        .With(Attribute<System::ObsoleteAttribute>(kAllowActivationOnMobileDeviceObsolete, false)),
    CORVANE_METHOD(get_legacyMode)
        .With(Attribute<System::ObsoleteAttribute>(
            "Mode is no longer needed on input module as it handles both mouse and keyboard simultaneously.", false)),
    CORVANE_METHOD(get_horizontalAxisName), CORVANE_METHOD(set_horizontalAxisName),
    CORVANE_METHOD(get_verticalAxisName), CORVANE_METHOD(set_verticalAxisName), CORVANE_METHOD(get_submitButtonName),
    CORVANE_METHOD(set_submitButtonName), CORVANE_METHOD(get_cancelButtonName), CORVANE_METHOD(set_cancelButtonName),
    CORVANE_METHOD(get_navigationRate), CORVANE_METHOD(set_navigationRate), CORVANE_METHOD(get_navigationRepeatDelay),
    CORVANE_METHOD(set_navigationRepeatDelay), CORVANE_METHOD(Tick), CORVANE_METHOD(IsSupported),
    CORVANE_METHOD(WantsActivation), CORVANE_METHOD(Activate), CORVANE_METHOD(Deactivate), CORVANE_METHOD(Process),
    CORVANE_METHOD(SendSelectedUpdate), CORVANE_METHOD(SendNavigationMove), CORVANE_METHOD(SendSubmitAndCancel),
    CORVANE_METHOD(ReadMoveAxes), CORVANE_METHOD(ProcessTouches), CORVANE_METHOD(ProcessTouchPressRelease),
    CORVANE_METHOD(ProcessMouse), CORVANE_METHOD(ProcessMouseButton), CORVANE_METHOD(PressTarget),
    CORVANE_METHOD(ShouldProcessMouse), CORVANE_METHOD(ToString))
