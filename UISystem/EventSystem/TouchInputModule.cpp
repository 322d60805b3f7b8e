/*
 * Drives pointer events from touches or, where touch input is not available, from the left mouse
 * button acting as a finger. Process chooses between the two on each call by asking
 * EmulatesTouches. Tick keeps the last two mouse positions, which WantsActivation compares to
 * notice movement while emulating. Presses and releases are handed to PointerPressRelease, and
 * Deactivate clears the pointers.
 */
#include "UISystem/EventSystem/TouchInputModule.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "UISystem/EventSystem/MouseButtonStates.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/EventSystem/PointerPressRelease.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Input;
using KestrumEngine::Vector2;

void TouchInputModule::Tick()
{
    // Saved before the new position is read, or the difference taken in WantsActivation would
    // always be zero.
    m_PreviousMousePosition = m_MousePosition;
    m_MousePosition = Vector2(Input::get_mousePosition());
}

bool TouchInputModule::IsSupported()
{
    // A mouse alone is not enough. Where touch is missing, and the mouse would therefore stand in,
    // the module reports support only when it is forced.
    return m_ForceModuleActive || Input::get_touchAvailable();
}

bool TouchInputModule::EmulatesTouches()
{
    return !Input::get_touchAvailable();
}

bool TouchInputModule::WantsActivation()
{
    if (!PointerModuleBase::WantsActivation())
        return false;
    // Forcing skips the input checks below but not the base class's own condition above.
    if (m_ForceModuleActive)
        return true;
    if (EmulatesTouches())
    {
        const Vector2 moved = m_MousePosition - m_PreviousMousePosition;
        // A click or any mouse movement will do; the squared length is zero only when the position
        // has not changed.
        return Input::GetMouseButtonDown(0) || Vector2::Dot(moved, moved) > 0.0f;
    }
    return Input::get_touchCount() > 0;
}

void TouchInputModule::Deactivate()
{
    ClearPointers();
}

void TouchInputModule::Process()
{
    if (EmulatesTouches())
        ProcessMouseAsTouch();
    else
        ProcessTouches();
}

bool TouchInputModule::ProcessTouches()
{
    return PointerPressRelease::ProcessTouches(*this);
}

void TouchInputModule::ProcessTouchPressRelease(PointerEventRecord* pointerEvent, bool pressed, bool released)
{
    PointerPressRelease::TouchPressRelease(*this, pointerEvent, pressed, released);
}

void TouchInputModule::ProcessMouseAsTouch()
{
    ButtonFrameRecord* left = PrepareMouseButtons(0)->EntryFor(PointerButton::Left)->eventData;
    PointerEventRecord* pointer = left->buttonData;
    // A finger that has just touched down has not moved yet. Clearing the delta keeps mouse travel
    // from before the press from counting as movement of the finger.
    if (left->PressedThisFrame())
        pointer->set_delta(Vector2{0.0f, 0.0f});
    // Runs before the button check below, because on the frame of the release the button is no
    // longer held and the release would otherwise be missed.
    ProcessTouchPressRelease(pointer, left->PressedThisFrame(), left->ReleasedThisFrame());
    // With the button up there is no finger, so a mouse that merely moves sends neither pointer
    // moves nor drags.
    if (!Input::GetMouseButton(0))
        return;
    ProcessPointerMove(pointer);
    ProcessPointerDrag(pointer);
}

corvane::String* TouchInputModule::ToString()
{
    if (!EmulatesTouches())
        return PointerRecordsText("Input: touch");
    PointerEventRecord* mouse = LastPointerRecord(kMouseLeftId);
    corvane::String* heading = corvane::String::New("Input: emulated from the mouse");
    // No record for the left button may exist yet, and then the heading stands alone.
    if (mouse == nullptr)
        return heading;
    return corvane::String::Concat(heading, corvane::String::New("\n"), mouse->ToString());
}

using corvane::Attribute;
using KestrumEngine::ComponentMenuPathAttribute;
using KestrumEngine::SerializeField;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;

// The getter and the setter of the old property carry the same mark.
constexpr char kAllowActivationOnStandaloneObsolete[] =
    "allowActivationOnStandalone has been deprecated. Use forceModuleActive "
    "instead (KestrumUpgradable) -> forceModuleActive";

// The former name keeps settings saved as m_AllowActivationOnStandalone loading into
// m_ForceModuleActive. The class is marked obsolete with false, so code that names it gets a
// warning and still builds.
CORVANE_DEFINE_CLASS(
    TouchInputModule, UISystemAssembly, "KestrumEngine.EventSystems", "TouchInputModule", corvane::kClassPublic,
    corvane::ClassAttributes(
        Attribute<ComponentMenuPathAttribute>("Event/Touch Input Module"),
        Attribute<System::ObsoleteAttribute>(
            "TouchInputModule is no longer required as Touch input is now handled in StandaloneInputModule.", false)),
    CORVANE_FIELD(m_PreviousMousePosition, corvane::kFieldPrivate),
    CORVANE_FIELD(m_MousePosition, corvane::kFieldPrivate),
    CORVANE_FIELD(m_ForceModuleActive, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("m_AllowActivationOnStandalone"), Attribute<SerializeField>()),
    CORVANE_METHOD(get_forceModuleActive), CORVANE_METHOD(set_forceModuleActive),
    CORVANE_METHOD(get_allowActivationOnStandalone)
        .With(Attribute<System::ObsoleteAttribute>(kAllowActivationOnStandaloneObsolete, false)),
    CORVANE_METHOD(set_allowActivationOnStandalone)
        .With(Attribute<System::ObsoleteAttribute>(kAllowActivationOnStandaloneObsolete, false)),
    CORVANE_METHOD(Tick), CORVANE_METHOD(IsSupported), CORVANE_METHOD(WantsActivation), CORVANE_METHOD(Deactivate),
    CORVANE_METHOD(Process), CORVANE_METHOD(EmulatesTouches), CORVANE_METHOD(ProcessTouches),
    CORVANE_METHOD(ProcessTouchPressRelease), CORVANE_METHOD(ProcessMouseAsTouch), CORVANE_METHOD(ToString))
