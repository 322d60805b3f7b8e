#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Physics/RaycastHit.h"
#include "WidgetKit/Core/KitGrowableList.h"
#include "WidgetKit/Input/PointerState.h"

#include <cstdint>

namespace KestrumEngine
{
struct Ray;
class Camera;
class GameObject;
class Rigidbody;
class Rigidbody2D;
class Transform;
}
class AxisQuery;
class DepthEntry;
class KeyStateQuery;
class MoveCallback;
class ObjectCallback;
class ObjectFlagCallback;
class ObjectFloatCallback;
class ObjectKeyCallback;
class ObjectPairCallback;
class ObjectVectorCallback;
class SimpleCallback;
class TouchCountQuery;
class TouchQuery;

// The input scheme of the pointer or key being processed.
enum class InputScheme : int32_t
{
    MouseScheme = 0,
    TouchScheme = 1,
    // Keyboard keys count as controller input.
    ControllerScheme = 2,
};

// The widget kit's event system. One event camera sits on each engine camera that shows widgets;
// together they share the class-wide state below. Only the primary one (the first enabled camera
// of the highest depth) polls touches or the mouse each frame, picks the object under each pointer
// through the physics colliders of the widgets (trying every camera in depth order) and delivers
// the kit's events to it by name and to the class-wide listener lists. Main thread only.
class UICamera : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UICamera, KestrumEngine::CorvaneBehaviour)

    using CameraList = KitGrowableList<UICamera*>;
    using PointerList = KitGrowableList<PointerState*>;
    using HitList = KitGrowableList<DepthEntry*>;

    // How the camera picks what is under a pointer.
    enum class RaycastMode : int32_t
    {
        // The first 3D physics hit.
        Scene3D = 0,
        // All 3D physics hits, by widget depth.
        Widgets3D = 1,
        // The 2D physics object at the point.
        Scene2D = 2,
        // All 2D physics objects at the point, by widget depth.
        Widgets2D = 3,
    };
    bool UsesRaycasts3D() const { return raycastMode == RaycastMode::Scene3D || raycastMode == RaycastMode::Widgets3D; }

    // The names the events are delivered under; a component handles one by a method of that name.
    static constexpr const char* kPressEvent = "OnPointerPress";
    static constexpr const char* kClickEvent = "OnPointerClick";
    static constexpr const char* kDoubleClickEvent = "OnPointerDoubleClick";
    static constexpr const char* kHoverEvent = "OnPointerHover";
    static constexpr const char* kSelectEvent = "OnSelectionChange";
    static constexpr const char* kScrollEvent = "OnScrollBy";
    static constexpr const char* kDragStartEvent = "OnDragStart";
    static constexpr const char* kDragEvent = "OnDragMove";
    static constexpr const char* kDragOverEvent = "OnDragOver";
    static constexpr const char* kDragOutEvent = "OnDragOut";
    static constexpr const char* kDragEndEvent = "OnDragEnd";
    static constexpr const char* kDropEvent = "OnDropHere";
    static constexpr const char* kTooltipEvent = "OnTooltipToggle";
    static constexpr const char* kKeyEvent = "OnKeyPress";
    // Broadcast through the UI roots when the screen size changes.
    static constexpr const char* kScreenSizeMessage = "OnScreenSizeChange";

    // Class-wide queries.
    static CameraList* get_eventCameras();
    static UICamera* get_primaryEventCamera();
    bool IsPrimary() { return get_primaryEventCamera() == this; }
    static KestrumEngine::Camera* get_primaryCamera();
    static KestrumEngine::GameObject* get_selectionTarget();
    static UICamera* CameraForLayer(int32_t layer);
    static bool IsHighlightTarget(KestrumEngine::GameObject* object);
    static bool IsPressTarget(KestrumEngine::GameObject* object);
    static int32_t get_activePressCount();
    static int32_t get_activeDragCount();
    static bool get_pointerOverUI();
    static PointerState* MousePointer(int32_t button);
    // A negative id is a mouse button's record; any other id a finger's, made on first use.
    static PointerState* TouchPointer(int32_t id);
    static void ForgetTouch(int32_t id);
    // The other name of eventsSuspended.
    static bool get_NotificationsBlocked() { return eventsSuspended; }
    static void set_NotificationsBlocked(bool value) { eventsSuspended = value; }
    // The engine camera of the component's object, cached.
    KestrumEngine::Camera* OwnCamera();
    // Old members kept for old callers; marked deprecated.
    bool get_legacyStickyPress() { return true; }
    static KestrumEngine::GameObject* get_legacyEventSink() { return legacyEventSink; }
    static void set_legacyEventSink(KestrumEngine::GameObject* value) { legacyEventSink = value; }

    // Picking: the object under the screen point, left in rayTarget; false when nothing is there.
    static bool PickTarget(KestrumEngine::Vector3 screenPoint);
    // The active camera's ray through the active pointer; an empty ray without either.
    static KestrumEngine::Ray get_pointerRay();
    // Whether every panel from the object's own up to the outermost shows the world point.
    static bool PanelsShowPoint(KestrumEngine::Vector3 worldPoint, KestrumEngine::GameObject* object);
    static KestrumEngine::Rigidbody* BodyAbove(KestrumEngine::Transform* transform);
    static KestrumEngine::Rigidbody2D* Body2DAbove(KestrumEngine::Transform* transform);

    // Delivery: the event by name to the target's components (and to the legacy sink), unless
    // delivery is suspended, nested too deep or the target is gone or inactive.
    static void Notify(KestrumEngine::GameObject* target, const char* eventName, corvane::Object* argument);
    static void SetSelectionTarget(KestrumEngine::GameObject* object);
    void SetTooltipShown(bool shown);
    void HideTooltip();

    // Per-frame input.
    void PollTouches();
    void PollMouse();
    void AdvancePointer(bool pressed, bool released);

    // Engine messages.
    void Awake();
    void OnEnable();
    void OnDisable();
    void Start();
    void Update();
    void LateUpdate();
    void OnApplicationPause(bool paused);

    // Hands debugRaycasts to the kit's debug overlay at start; the overlay installs it before main
    // (Tools/KitDebug.cpp).
    using HoverPathSwitch = void (*)(bool show);
    static inline HoverPathSwitch showHoverPathHook = nullptr;

    // Settings.
    RaycastMode raycastMode = RaycastMode::Widgets3D;
    bool hitsReachColliders = false;
    int32_t receiverLayers = -1;
    bool debugRaycasts = false;
    bool mouseInput = true;
    bool touchInput = true;
    bool multiTouch = true;
    bool keyboardInput = true;
    bool controllerInput = true;
    bool tooltipSticks = true;
    float tooltipWait = 1.0f;
    float mouseDragStart = 4.0f;
    float mouseClickTolerance = 10.0f;
    float touchDragStart = 40.0f;
    float touchClickTolerance = 40.0f;
    float rayLength = -1.0f;
    // The engine's input axes of the scroll wheel and the two directions.
    corvane::String* scrollAxis = corvane::String::New("Mouse ScrollWheel");
    corvane::String* verticalAxis = corvane::String::New("Vertical");
    corvane::String* horizontalAxis = corvane::String::New("Horizontal");
    int32_t submitKeyA = 13;
    int32_t submitKeyB = 330;
    int32_t cancelKeyA = 27;
    int32_t cancelKeyB = 331;

    // Run-time state of one camera.
    KestrumEngine::GameObject* tooltipTarget = nullptr;
    KestrumEngine::Camera* ownCamera = nullptr;
    float tooltipDueTime = 0.0f;
    float nextRaycastTime = 0.0f;

    // The key, axis and touch queries: the engine's while unset; game code may put its own.
    static bool KeyWentDown(int32_t key);
    static bool KeyWentUp(int32_t key);
    static bool KeyIsHeld(int32_t key);
    static float AxisValue(corvane::String* axis);

    // Class-wide state.
    static inline KeyStateQuery* keyDownQuery = nullptr;
    static inline KeyStateQuery* keyUpQuery = nullptr;
    static inline KeyStateQuery* keyHeldQuery = nullptr;
    static inline AxisQuery* axisQuery = nullptr;
    static inline SimpleCallback* onScreenSizeChanged = nullptr;
    static inline SimpleCallback* onCustomInputPoll = nullptr;
    static inline bool tooltipsEnabled = true;
    static inline KestrumEngine::Vector2 lastPointerPosition{0.0f, 0.0f};
    static inline KestrumEngine::Vector3 lastHitPoint{0.0f, 0.0f, 0.0f};
    static inline KestrumEngine::RaycastHit lastPhysicsHit{};
    static inline UICamera* activeEventCamera = nullptr;
    static inline KestrumEngine::Camera* activeCamera = nullptr;
    static inline InputScheme activeScheme = InputScheme::MouseScheme;
    static inline int32_t activePointerId = -100;
    static inline int32_t activeKey = 0;
    static inline PointerState* activePointer = nullptr;
    static inline bool textInputFocused = false;
    static inline KestrumEngine::GameObject* legacyEventSink = nullptr;
    static inline KestrumEngine::GameObject* fallbackTarget = nullptr;
    static inline ObjectCallback* onClick = nullptr;
    static inline ObjectCallback* onDoubleClicked = nullptr;
    static inline ObjectFlagCallback* onHover = nullptr;
    static inline ObjectFlagCallback* onPressChanged = nullptr;
    static inline ObjectFlagCallback* onSelectionChanged = nullptr;
    static inline ObjectFloatCallback* onScrolled = nullptr;
    static inline ObjectVectorCallback* onDragMoved = nullptr;
    static inline ObjectCallback* onDragBegan = nullptr;
    static inline ObjectPairCallback* onDraggedOver = nullptr;
    static inline ObjectPairCallback* onDraggedOut = nullptr;
    static inline ObjectCallback* onDragEnded = nullptr;
    static inline ObjectPairCallback* onDropped = nullptr;
    static inline ObjectKeyCallback* onKeyEvent = nullptr;
    static inline ObjectFlagCallback* onTooltipToggled = nullptr;
    static inline MoveCallback* onPointerMoved = nullptr;
    static inline KestrumEngine::GameObject* selection = nullptr;
    static inline KestrumEngine::GameObject* hoverTarget = nullptr;
    static inline float nextAxisRepeatTime = 0.0f;
    static inline int32_t lastScreenWidth = 0;
    static inline int32_t lastScreenHeight = 0;
    static inline bool dragInProgress = false;
    static inline KestrumEngine::GameObject* rayTarget = nullptr;
    static inline int32_t notifyDepth = 0;
    static inline bool eventsSuspended = false;
    static inline bool touchesSeenLastFrame = true;
    static inline TouchCountQuery* touchCountQuery = nullptr;
    static inline TouchQuery* touchQuery = nullptr;

    // The records; made on first use.
    static corvane::Array<PointerState*>* get_mousePointers();
    static PointerState* get_controllerPointer();
    static PointerList* get_touchPointers();
    static HitList* get_hitBuffer();

private:
    void HandlePressAndDrag(bool pressed, float clickSquared, float dragSquared);
    void HandleRelease(bool mouse, float dragSquared);
    void ReleaseForPause(PointerState* record);
    // This camera's pick in its own mode.
    bool PickHere(KestrumEngine::Vector3 screenPoint);
    bool PickWidgets3D(KestrumEngine::Ray ray, float distance, int32_t mask);
    bool PickWidgets2D(KestrumEngine::Ray ray, int32_t mask);
    // The deepest candidate of the hit buffer that its panels show wins; the buffer is emptied.
    static bool PickOrderedHits(bool physicsHits);
    static void PickAtPointer(KestrumEngine::Vector2 position);
    void RunKeyUpkeep();
    // Submit keys press and click the selection; direction, tab and cancel keys send it key events.
    void PollKeysAndController();
    static int32_t KeyDirection(int32_t up, int32_t down);
    static int32_t KeyDirection(int32_t up1, int32_t up2, int32_t down1, int32_t down2);
    static int32_t AxisDirection(corvane::String* axis);
    static void SendKey(KestrumEngine::GameObject* selected, int32_t key);

    static inline CameraList* s_EventCameras = nullptr;
    static inline corvane::Array<PointerState*>* s_MousePointers = nullptr;
    static inline PointerState* s_ControllerPointer = nullptr;
    static inline PointerList* s_TouchPointers = nullptr;
    static inline HitList* s_HitBuffer = nullptr;
    // While the pause releases the pointers.
    static inline bool s_ReleasingForPause = false;
};
