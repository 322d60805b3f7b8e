/*
 * Keeps the class-wide lists of event cameras and pointer records and drives the primary camera
 * through the frame. OnEnable inserts cameras by depth, and the search for the primary one relies
 * on that order. Update polls touches or the mouse, then the custom poll, then handles the
 * selection's keys, scrolling and the tooltip; LateUpdate reports a changed screen size. An
 * application pause sends pressed pointers through the ordinary release step with the click turned
 * off. The static active fields describe the pointer, key and scheme in process, so they are set
 * before the step that handlers may observe.
 */
#include "WidgetKit/Input/UICamera.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Screen/Screen.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMainThread.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/DepthEntry.h"
#include "WidgetKit/Input/UICameraCallbacks.h"
#include "WidgetKit/Kernel/KitPanelHooks.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Camera;
using KestrumEngine::GameObject;
using KestrumEngine::Input;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
// The platform codes of the phones (this build reports 8) and of the two consoles.
bool IsPhonePlatform(int32_t code)
{
    return code == 8 || code == 11 || code == 21 || code == 22;
}

bool IsConsolePlatform(int32_t code)
{
    return code == 9 || code == 10;
}

bool HasPress(PointerState* record)
{
    // The press target decides, not pressActive: a record whose target is gone no longer counts as
    // pressed.
    return record != nullptr && KitAlive(record->pressTarget);
}

bool HasDrag(PointerState* record)
{
    return record != nullptr && KitAlive(record->dragTarget);
}

// Calls the test on every record: the fingers, the three mouse buttons, the controller.
template<class Test>
int32_t CountRecords(Test test)
{
    // The getters make the mouse and controller records on demand, so the test receives real
    // records for these even before the first input. Two pressing fingers and one held mouse
    // button give 3 with HasPress.
    int32_t count = 0;
    UICamera::PointerList* touches = UICamera::get_touchPointers();
    for (int32_t i = 0; i < touches->count; ++i)
        count += test(touches->GetAt(i)) ? 1 : 0;
    for (int32_t button = 0; button < 3; ++button)
        count += test(UICamera::MousePointer(button)) ? 1 : 0;
    return count + (test(UICamera::get_controllerPointer()) ? 1 : 0);
}

// A panel asks the event camera on its camera's object how it picks.
struct PanelCameraHook
{
    // Runs during static initialization, so the hook is in place without a setup call. The camera
    // passed in must not be null; one without an event camera on its object answers false.
    PanelCameraHook()
    {
        KitPanelHooks::picksWith3DPhysics = [](Camera* camera) {
            auto* eventCamera = camera->get_gameObject()->GetComponent<UICamera>();
            return KitAlive(eventCamera) && eventCamera->UsesRaycasts3D();
        };
    }
} s_PanelCameraHook;
}

UICamera::CameraList* UICamera::get_eventCameras()
{
    if (s_EventCameras == nullptr)
        s_EventCameras = CameraList::New();
    return s_EventCameras;
}

corvane::Array<PointerState*>* UICamera::get_mousePointers()
{
    if (s_MousePointers == nullptr)
    {
        s_MousePointers = corvane::Array<PointerState*>::New(3);
        // Buttons 0, 1 and 2 get the ids -1, -2 and -3, which TouchPointer maps back to the index.
        // Negative ids keep them apart from fingers.
        for (int32_t button = 0; button < 3; ++button)
            (*s_MousePointers)[button] = PointerState::New(-1 - button, 0.0f);
    }
    return s_MousePointers;
}

PointerState* UICamera::get_controllerPointer()
{
    if (s_ControllerPointer == nullptr)
        s_ControllerPointer = PointerState::New(-100, 0.0f);
    return s_ControllerPointer;
}

UICamera::PointerList* UICamera::get_touchPointers()
{
    if (s_TouchPointers == nullptr)
        s_TouchPointers = PointerList::New();
    return s_TouchPointers;
}

UICamera::HitList* UICamera::get_hitBuffer()
{
    if (s_HitBuffer == nullptr)
        s_HitBuffer = HitList::New();
    return s_HitBuffer;
}

UICamera* UICamera::get_primaryEventCamera()
{
    // The list runs from the highest depth down, so the first active entry is the primary camera.
    // It is searched anew on each call, so disabling a camera hands the role on without further
    // bookkeeping.
    CameraList* cameras = get_eventCameras();
    for (int32_t i = 0; i < cameras->count; ++i)
    {
        UICamera* camera = cameras->GetAt(i);
        if (KitAlive(camera) && ZindleTools::GetActive(camera))
            return camera;
    }
    return nullptr;
}

Camera* UICamera::get_primaryCamera()
{
    UICamera* primary = get_primaryEventCamera();
    return primary != nullptr ? primary->OwnCamera() : nullptr;
}

GameObject* UICamera::get_selectionTarget()
{
    return KitAlive(selection) ? selection : nullptr;
}

UICamera* UICamera::CameraForLayer(int32_t layer)
{
    // Only the low five bits of the layer count: layer 5 gives 32, and layer 33 wraps to layer 1
    // and gives 2. The shift is unsigned so that layer 31 can reach the top bit.
    const int32_t bit = static_cast<int32_t>(1u << (static_cast<uint32_t>(layer) & 31u));
    CameraList* cameras = get_eventCameras();
    for (int32_t i = 0; i < cameras->count; ++i)
    {
        UICamera* camera = cameras->GetAt(i);
        if (KitAlive(camera) && KitAlive(camera->OwnCamera()) && (camera->OwnCamera()->get_cullingMask() & bit) != 0)
            return camera;
    }
    return nullptr;
}

bool UICamera::IsHighlightTarget(GameObject* object)
{
    // The mouse highlights what lies under it and the controller what is selected; a finger
    // highlights nothing.
    switch (activeScheme)
    {
    case InputScheme::MouseScheme: return KitAlive(object) && object == rayTarget;
    case InputScheme::ControllerScheme: return KitAlive(object) && object == get_selectionTarget();
    default: return false;
    }
}

bool UICamera::IsPressTarget(GameObject* object)
{
    // Must come before the comparison: a null object would otherwise match every record that has
    // no press target.
    if (!KitAlive(object))
        return false;
    return CountRecords([object](PointerState* record) { return record->pressTarget == object; }) > 0;
}

int32_t UICamera::get_activePressCount()
{
    return CountRecords(HasPress);
}

int32_t UICamera::get_activeDragCount()
{
    return CountRecords(HasDrag);
}

bool UICamera::get_pointerOverUI()
{
    // While a pointer is being processed its own record answers; otherwise the object left by the
    // last pick does.
    if (activePointer != nullptr)
        return activePointer->get_overWidgets();
    if (!KitAlive(rayTarget) || rayTarget == fallbackTarget)
        return false;
    return KestrumEngine::FindComponentUpwards<KitRoot>(rayTarget) != nullptr;
}

PointerState* UICamera::MousePointer(int32_t button)
{
    return (*get_mousePointers())[button];
}

PointerState* UICamera::TouchPointer(int32_t id)
{
    // Id -1 becomes button 0 and -3 becomes button 2; the array has no record for ids below -3.
    if (id < 0)
        return MousePointer(-id - 1);
    PointerList* touches = get_touchPointers();
    for (int32_t i = 0; i < touches->count; ++i)
    {
        if (touches->GetAt(i)->pointerId == id)
            return touches->GetAt(i);
    }
    // The start time is the current clock, so the time since the press counts from the first
    // request for this finger. The record stays in the list until ForgetTouch, and later requests
    // return the same one.
    PointerState* record = PointerState::New(id, UnscaledClock::get_Time());
    touches->Add(record);
    return record;
}

void UICamera::ForgetTouch(int32_t id)
{
    PointerList* touches = get_touchPointers();
    for (int32_t i = 0; i < touches->count; ++i)
    {
        if (touches->GetAt(i)->pointerId == id)
        {
            // Removal shifts the later entries, so the loop ends here. One removal is enough
            // because TouchPointer looks for an id before it adds a record.
            touches->RemoveAt(i);
            return;
        }
    }
}

bool UICamera::KeyWentDown(int32_t key)
{
    // A query set by game code replaces the engine's answer entirely; the two are not combined.
    // The other key queries and the axis follow the same rule.
    return keyDownQuery != nullptr ? keyDownQuery->Invoke(key) : Input::GetKeyDownInt(key);
}

bool UICamera::KeyWentUp(int32_t key)
{
    return keyUpQuery != nullptr ? keyUpQuery->Invoke(key) : Input::GetKeyUpInt(key);
}

bool UICamera::KeyIsHeld(int32_t key)
{
    return keyHeldQuery != nullptr ? keyHeldQuery->Invoke(key) : Input::GetKeyInt(key);
}

float UICamera::AxisValue(corvane::String* axis)
{
    return axisQuery != nullptr ? axisQuery->Invoke(axis) : Input::GetAxis(axis);
}

Camera* UICamera::OwnCamera()
{
    // Looked up again whenever the cached camera is gone. The result may still be no camera, so
    // callers test it before use.
    if (!KitAlive(ownCamera))
        ownCamera = GetComponent<Camera>();
    return ownCamera;
}

void UICamera::Awake()
{
    lastScreenWidth = KestrumEngine::Screen::get_width();
    lastScreenHeight = KestrumEngine::Screen::get_height();
    const int32_t platform = KestrumEngine::Application::get_platform();
    // On phones and consoles these choices overwrite the component's own settings; on other
    // platforms the settings stand.
    if (IsPhonePlatform(platform))
    {
        mouseInput = false;
        touchInput = true;
        keyboardInput = false;
        controllerInput = false;
    }
    else if (IsConsolePlatform(platform))
    {
        mouseInput = touchInput = keyboardInput = false;
        controllerInput = true;
    }
    // The mouse records and the shared last position start where the mouse is now, not at their
    // default of 0, 0.
    const Vector3 mouse = Input::get_mousePosition();
    for (int32_t button = 0; button < 3; ++button)
        MousePointer(button)->position = Vector2(mouse.x, mouse.y);
    lastPointerPosition = Vector2(mouse.x, mouse.y);
}

void UICamera::OnEnable()
{
    CameraList* cameras = get_eventCameras();
    // A stable insertion: behind every camera of the same or a higher depth.
    const float depth = KitAlive(OwnCamera()) ? OwnCamera()->get_depth() : 0.0f;
    int32_t position = 0;
    while (position < cameras->count)
    {
        UICamera* present = cameras->GetAt(position);
        Camera* camera = KitAlive(present) ? present->OwnCamera() : nullptr;
        // With depths 5, 3, 3, 1 present, a new camera of depth 3 stops at the 1 and goes in at
        // index 3. Entries without a live camera are passed over. The depth is read only on
        // enabling, so a later change does not move the entry from here.
        if (KitAlive(camera) && camera->get_depth() < depth)
            break;
        ++position;
    }
    cameras->Insert(position, this);
}

void UICamera::OnDisable()
{
    get_eventCameras()->Remove(this);
}

void UICamera::Start()
{
    Camera* camera = OwnCamera();
    // A Scene3D camera keeps its own sorting; the three other modes are switched to Orthographic.
    if (KitAlive(camera) && raycastMode != RaycastMode::Scene3D &&
        camera->get_transparencySortMode() != KestrumEngine::TransparencySortMode::Orthographic)
        camera->set_transparencySortMode(KestrumEngine::TransparencySortMode::Orthographic);
    if (KestrumEngine::Application::get_isPlaying())
    {
        // The fallback is shared by all event cameras, so the first to start chooses it and a
        // value set earlier by game code is kept. The UI root is preferred, then the parent, then
        // the camera's own object.
        if (!KitAlive(fallbackTarget))
        {
            KitRoot* root = KestrumEngine::FindComponentUpwards<KitRoot>(get_gameObject());
            KestrumEngine::Transform* parent = get_transform()->get_parent();
            fallbackTarget = KitAlive(root)     ? root->get_gameObject()
                             : KitAlive(parent) ? parent->get_gameObject()
                                                : get_gameObject();
        }
        if (KitAlive(camera))
            camera->set_eventMask(0);
    }
    // The debug setting of the primary camera alone reaches the overlay; a null hook means no
    // overlay was installed.
    if (IsPrimary() && showHoverPathHook != nullptr)
        showHoverPathHook(debugRaycasts);
}

void UICamera::Update()
{
    AssertKitMainThread();
    // The state below is class-wide, so a second camera polling in the same frame would process
    // the same input twice.
    if (!IsPrimary())
        return;
    activeEventCamera = this;
    // Touch takes precedence: with both settings on, only PollTouches is called from here.
    if (touchInput)
        PollTouches();
    else if (mouseInput)
        PollMouse();
    // Runs after the built-in polling and before the key handling, with activeEventCamera still
    // set, so a selection made by the custom poll is already seen below in this frame.
    if (onCustomInputPoll != nullptr)
        onCustomInputPoll->Invoke();
    RunKeyUpkeep();
    // Outside the update no camera is marked as processing, and the pointer id returns to its
    // resting value.
    activeEventCamera = nullptr;
    activePointerId = -100;
}

void UICamera::RunKeyUpkeep()
{
    GameObject* selected = get_selectionTarget();
    if (mouseInput && selected != nullptr)
    {
        int32_t cancel = 0;
        // A key code of 0 means the key is unassigned. The second key is asked only when the first
        // did not go down.
        if (cancelKeyA != 0 && KeyWentDown(cancelKeyA))
            cancel = cancelKeyA;
        else if (cancelKeyB != 0 && KeyWentDown(cancelKeyB))
            cancel = cancelKeyB;
        if (cancel != 0)
        {
            // The scheme and key are set first so that handlers of the deselection can tell what
            // caused it.
            activeScheme = InputScheme::ControllerScheme;
            activeKey = cancel;
            SetSelectionTarget(nullptr);
        }
    }
    // Read again because the cancel above may have cleared the selection, or a handler may have
    // chosen another object.
    selected = get_selectionTarget();
    if (selected == nullptr)
        textInputFocused = false;
    else if (!selected->get_activeInHierarchy())
    {
        // Gone from the screen: forgotten without select events.
        textInputFocused = false;
        selection = nullptr;
    }
    // The selection is tested once more since the inactive case has just dropped it; keys are then
    // not sent to an object that has left the screen.
    if ((keyboardInput || controllerInput) && get_selectionTarget() != nullptr)
        PollKeysAndController();
    // Scrolling and the tooltip both need the mouse and a live object under it.
    if (!mouseInput || !KitAlive(hoverTarget))
        return;
    if (scrollAxis != nullptr && scrollAxis->GetLength() > 0)
    {
        const float value = AxisValue(scrollAxis);
        if (value != 0.0f)
        {
            // Class-wide listeners hear of the scroll before the object's components do.
            // hoverTarget is read again for the second delivery, so a listener that changes it
            // redirects the event. The value is boxed because Notify takes an object.
            if (onScrolled != nullptr)
                onScrolled->Invoke(hoverTarget, value);
            Notify(hoverTarget, kScrollEvent, corvane::Box(corvane::ClassOf<float>(), &value));
        }
    }
    const bool shift = KeyIsHeld(304) || KeyIsHeld(303);
    // A due time of 0 means no tooltip is waiting. With a due time of 8.0, the tooltip appears at
    // 8.1 by itself, but at 7.5 only while shift is held.
    if (tooltipsEnabled && tooltipDueTime != 0.0f && (tooltipDueTime < UnscaledClock::get_Time() || shift))
    {
        // The tooltip is shown on behalf of the left button's record, so handlers find a valid
        // activePointer. The pointer is cleared at once afterwards, and Update resets the id at
        // its end.
        tooltipTarget = hoverTarget;
        activePointer = MousePointer(0);
        activePointerId = -1;
        SetTooltipShown(true);
        activePointer = nullptr;
    }
}

void UICamera::LateUpdate()
{
    if (!IsPrimary())
        return;
    const int32_t width = KestrumEngine::Screen::get_width();
    const int32_t height = KestrumEngine::Screen::get_height();
    if (width == lastScreenWidth && height == lastScreenHeight)
        return;
    // The new size is stored before anyone is told, so a change is announced once and not again on
    // the next frame. The roots receive the message before the class-wide listeners.
    lastScreenWidth = width;
    lastScreenHeight = height;
    KitRoot::SendToAllRoots(corvane::String::New(kScreenSizeMessage));
    if (onScreenSizeChanged != nullptr)
        onScreenSizeChanged->Invoke();
}

void UICamera::ReleaseForPause(PointerState* record)
{
    activePointer = record;
    // Set before the release step, which would otherwise still carry the policy of the press and
    // could send a click.
    record->clickPolicy = ClickPolicy::NoClick;
    // Between steps a record has no previous object: the drag then leaves the one under the
    // pointer. The user released nothing, so nothing is dropped.
    if (!KitAlive(record->previousTarget))
        record->previousTarget = record->currentTarget;
    // The flag covers exactly one step and must be lowered afterwards, or ordinary releases would
    // be taken for pause releases.
    s_ReleasingForPause = true;
    AdvancePointer(false, true);
    s_ReleasingForPause = false;
}

// The flag is ignored, so either value releases whatever is still pressed. Idle records are left
// alone.
void UICamera::OnApplicationPause(bool)
{
    PointerState* before = activePointer;
    if (touchInput)
    {
        PointerList* touches = get_touchPointers();
        // Ids are gathered first and forgotten after the loop. Removing inside it would shift the
        // list: with fingers 4 and 7, dropping 4 at index 0 moves 7 there, and the next index, 1,
        // would miss it.
        KitGrowableList<int32_t>* released = KitGrowableList<int32_t>::New();
        for (int32_t i = 0; i < touches->count; ++i)
        {
            PointerState* record = touches->GetAt(i);
            if (!HasPress(record))
                continue;
            activePointerId = record->pointerId;
            activeScheme = InputScheme::TouchScheme;
            ReleaseForPause(record);
            released->Add(record->pointerId);
        }
        for (int32_t i = 0; i < released->count; ++i)
            ForgetTouch(released->GetAt(i));
    }
    if (mouseInput)
    {
        for (int32_t button = 0; button < 3; ++button)
        {
            if (!HasPress(MousePointer(button)))
                continue;
            // The id and key match the button: button 1 is pointer -2 with key 324. The key is
            // cleared after the loop so that no mouse button remains the active key.
            activePointerId = -1 - button;
            activeKey = 323 + button;
            activeScheme = InputScheme::MouseScheme;
            ReleaseForPause(MousePointer(button));
        }
        activeKey = 0;
    }
    PointerState* controller = get_controllerPointer();
    if (controllerInput && HasPress(controller))
    {
        activePointerId = -100;
        activeScheme = InputScheme::ControllerScheme;
        // The controller has no position to pick with, so its current object is the selection. The
        // old one moves to previousTarget first, which lets the release step see a change of
        // selection as leaving one object for another.
        controller->previousTarget = controller->currentTarget;
        controller->currentTarget = get_selectionTarget();
        ReleaseForPause(controller);
        // Back to the state between steps, in which a record has no previous object.
        controller->previousTarget = nullptr;
    }
    // The caller may have been in the middle of processing a pointer, so its record is put back.
    activePointer = before;
}

namespace
{
// Attached in the class table to the old accessors; the getter and setter of the event sink share
// one text.
constexpr const char* kStickyPressObsolete = "Use new OnDragStart / OnDragOver / OnDragOut / OnDragEnd events instead";
constexpr const char* kEventSinkObsolete = "Use delegates instead such as UICamera.onClick, UICamera.onHover, etc.";
}

// The engine messages are registered as private methods, while the queries and record getters are
// registered without that flag.
CORVANE_DEFINE_CLASS(
    UICamera, WidgetKitAssembly, "", "UICamera", corvane::kClassPublic,
    corvane::ClassAttributes(
        corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Zindle Event System (UICamera)")),
    CORVANE_FIELD(raycastMode, corvane::kFieldPublic), CORVANE_FIELD(hitsReachColliders, corvane::kFieldPublic),
    CORVANE_FIELD(receiverLayers, corvane::kFieldPublic), CORVANE_FIELD(debugRaycasts, corvane::kFieldPublic),
    CORVANE_FIELD(mouseInput, corvane::kFieldPublic), CORVANE_FIELD(touchInput, corvane::kFieldPublic),
    CORVANE_FIELD(multiTouch, corvane::kFieldPublic), CORVANE_FIELD(keyboardInput, corvane::kFieldPublic),
    CORVANE_FIELD(controllerInput, corvane::kFieldPublic), CORVANE_FIELD(tooltipSticks, corvane::kFieldPublic),
    CORVANE_FIELD(tooltipWait, corvane::kFieldPublic), CORVANE_FIELD(mouseDragStart, corvane::kFieldPublic),
    CORVANE_FIELD(mouseClickTolerance, corvane::kFieldPublic), CORVANE_FIELD(touchDragStart, corvane::kFieldPublic),
    CORVANE_FIELD(touchClickTolerance, corvane::kFieldPublic), CORVANE_FIELD(rayLength, corvane::kFieldPublic),
    CORVANE_FIELD(scrollAxis, corvane::kFieldPublic), CORVANE_FIELD(verticalAxis, corvane::kFieldPublic),
    CORVANE_FIELD(horizontalAxis, corvane::kFieldPublic), CORVANE_FIELD(submitKeyA, corvane::kFieldPublic),
    CORVANE_FIELD(submitKeyB, corvane::kFieldPublic), CORVANE_FIELD(cancelKeyA, corvane::kFieldPublic),
    CORVANE_FIELD(cancelKeyB, corvane::kFieldPublic), CORVANE_FIELD(tooltipTarget, corvane::kFieldPrivate),
    CORVANE_FIELD(ownCamera, corvane::kFieldPrivate), CORVANE_FIELD(tooltipDueTime, corvane::kFieldPrivate),
    CORVANE_FIELD(nextRaycastTime, corvane::kFieldPrivate), CORVANE_METHOD(Awake, corvane::kMethodPrivate),
    CORVANE_METHOD(OnEnable, corvane::kMethodPrivate), CORVANE_METHOD(OnDisable, corvane::kMethodPrivate),
    CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(Update, corvane::kMethodPrivate),
    CORVANE_METHOD(LateUpdate, corvane::kMethodPrivate), CORVANE_METHOD(OnApplicationPause, corvane::kMethodPrivate),
    CORVANE_METHOD(get_legacyStickyPress).With(corvane::Attribute<System::ObsoleteAttribute>(kStickyPressObsolete)),
    CORVANE_METHOD(get_legacyEventSink).With(corvane::Attribute<System::ObsoleteAttribute>(kEventSinkObsolete)),
    CORVANE_METHOD(set_legacyEventSink).With(corvane::Attribute<System::ObsoleteAttribute>(kEventSinkObsolete)),
    CORVANE_METHOD(CameraForLayer), CORVANE_METHOD(ForgetTouch), CORVANE_METHOD(IsHighlightTarget),
    CORVANE_METHOD(IsPressTarget), CORVANE_METHOD(IsPrimary), CORVANE_METHOD(MousePointer), CORVANE_METHOD(OwnCamera),
    CORVANE_METHOD(SetSelectionTarget), CORVANE_METHOD(TouchPointer),
    CORVANE_STATIC_FIELD(activeCamera, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(activePointer, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(activePointerId, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(activeScheme, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(fallbackTarget, corvane::kFieldPublic), CORVANE_METHOD(get_activeDragCount),
    CORVANE_METHOD(get_activePressCount), CORVANE_METHOD(get_controllerPointer), CORVANE_METHOD(get_eventCameras),
    CORVANE_METHOD(get_mousePointers), CORVANE_METHOD(get_pointerOverUI), CORVANE_METHOD(get_pointerRay),
    CORVANE_METHOD(get_primaryCamera), CORVANE_METHOD(get_primaryEventCamera), CORVANE_METHOD(get_selectionTarget),
    CORVANE_METHOD(get_touchPointers), CORVANE_STATIC_FIELD(hoverTarget, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(rayTarget, corvane::kFieldPublic))
