#pragma once

#include "Platform/Corvane/System/GenericDelegates.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Plane.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Physics/RaycastHit.h"

class CameraZoom;
class MapCamera;
class MapTapTarget;
namespace KestrumEngine
{
class Transform;
}
namespace System
{
class Action;
}

// One finger on the map: its screen positions and the ground points under them, and the tap
// target it began on until it moved too far to be a tap.
class MapTouch : public corvane::Object
{
    CORVANE_CLASS(MapTouch, corvane::Object)

    static MapTouch* New(int32_t fingerId, KestrumEngine::Vector3 screen, KestrumEngine::Vector3 world,
                         MapTapTarget* target);

    KestrumEngine::Vector3 screenCurrent{};
    KestrumEngine::Vector3 screenPrevious{};
    KestrumEngine::Vector3 screenStart{};
    KestrumEngine::Vector3 worldCurrent{};
    KestrumEngine::Vector3 worldPrevious{};
    MapTapTarget* target = nullptr;
    int32_t fingerId = 0;
};

// Turns touches on the world map into map actions: a short touch on a map target taps it, one
// finger drags the map with inertia, two or more drag by their average movement and pinch to zoom,
// and a soft bound holds the map near a line segment. Touches that begin over the UI are ignored;
// the map's own lock and the game-wide input lock suspend new and moving touches.
class MapTouchInput : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MapTouchInput, KestrumEngine::CorvaneBehaviour)

    using TouchList = System::Collections::Generic::List<MapTouch*>;
    using HitComparison = System::Comparison<KestrumEngine::RaycastHit>;

    void Start();
    void OnEnable();
    void OnDisable() { velocity = KestrumEngine::Vector3(0.0f, 0.0f, 0.0f); }
    void OnDestroy() { inputLocked = false; }
    void Update();

    static void set_InputLocked(bool value) { inputLocked = value; }
    static bool get_InputLocked() { return inputLocked; }
    static bool IsInputBlocked();

    void TouchBegan(int32_t finger, KestrumEngine::Vector3 position);
    void TouchMoved(int32_t finger, KestrumEngine::Vector3 position);
    void TouchEnded(int32_t finger, KestrumEngine::Vector3 position);
    void RemoveTouch(int32_t finger);
    void UpdateTouch(MapTouch* record, KestrumEngine::Vector3 position);
    // The ground point under the screen position, through the zoom's camera.
    bool GroundPoint(KestrumEngine::Vector3 screen, KestrumEngine::Vector3& point);
    // The nearest live tap target under the screen position that can be tapped, or null.
    MapTapTarget* FindTapTarget(KestrumEngine::Vector3 screen);
    void ApplyMovement();
    void AddPan(KestrumEngine::Vector3 delta);
    void Pinch(MapTouch* a, MapTouch* b);
    // Holds the map near the bound segment: past the radius the velocity is damped and pushed back,
    // and the map never ends farther than radius + margin from the segment.
    void ConstrainToBound();
    MapTouch* FindTouch(int32_t finger);
    // The records of the fingers on the map.
    TouchList* Touches();

    static int32_t CompareHits(KestrumEngine::RaycastHit a, KestrumEngine::RaycastHit b);

    KestrumEngine::Transform* ground = nullptr;
    CameraZoom* cameraZoom = nullptr;
    MapCamera* rig = nullptr;
    float boundRadius = 7.0f;
    KestrumEngine::Vector3 boundStart{0.0f, 0.0f, 0.0f};
    KestrumEngine::Vector3 boundEnd{0.0f, 0.0f, 0.0f};
    float followFactor = 0.25f;
    float damping = 0.95f;
    float pushStrength = 0.1f;
    float softMargin = 2.5f;
    KestrumEngine::Vector3 velocity{0.0f, 0.0f, 0.0f};
    KestrumEngine::Plane groundPlane{};
    KestrumEngine::Vector3 axisX{1.0f, 0.0f, 0.0f};
    KestrumEngine::Vector3 axisZ{0.0f, 0.0f, 1.0f};
    int32_t tapLayer = 0;
    int32_t tapLayerMask = 0;
    TouchList* touches = nullptr;

    static inline System::Action* EmptyTapped = nullptr;
    static inline bool inputLocked = false;
    static inline float tapSlopSquared = 625.0f;
    static inline float pinchZoomFactor = 2.0f;
    static inline float minBoundRadius = 1.0f;
    static inline HitComparison* byDistance = nullptr;

    static constexpr char kTapLayerName[] = "MapTappable";
    static constexpr float kTapDistance = 10.0f;
};
