#pragma once

#include "Platform/Corvane/System/GenericDelegates.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Physics/RaycastHit.h"
#include "ScriptAPI/Physics/RaycastHit2D.h"

class TouchRecord;
namespace System
{
class Action;
}
namespace KestrumEngine
{
class Camera;
}

// A layer of the scene: its index and the mask of that one layer.
struct TapInputLayer
{
    CORVANE_VALUE_TYPE(TapInputLayer)
    int32_t layer;
    int32_t mask;
};

// The battle scene's touch input: each finger that touches the world is reported to the tap model
// (at most two new fingers a frame), relayed to 3D objects seen through the content camera and
// the scene's relay camera, collects the pickups under it (also while dragged over them) and
// drags the object it grabbed until it is lifted. Touches only.
class TapInput : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TapInput, KestrumEngine::CorvaneBehaviour)

public:
    using TouchTable = System::Collections::Generic::Dictionary<int32_t, TouchRecord*>;
    using HitComparison = System::Comparison<KestrumEngine::RaycastHit>;
    using HitComparison2D = System::Comparison<KestrumEngine::RaycastHit2D>;

    // Looks up the four layers and makes the touch table.
    void Awake();
    void Update() { ProcessTouches(); }
    // The frame's touches in the engine's order.
    void ProcessTouches();
    void OnTouchBegan(int32_t fingerId, KestrumEngine::Vector3 position);
    void OnTouchMoved(int32_t fingerId, KestrumEngine::Vector3 position);
    void OnTouchEnded(int32_t fingerId, KestrumEngine::Vector3 position);
    void CancelTouch(int32_t fingerId);
    // Hands the tap to the first relay under the point, seen through the camera, that takes it.
    static void RelayTap(KestrumEngine::Camera* camera, int32_t mask, float x, float y);
    // Collects every pickup under the dragged finger, each time it is over one.
    void TapAlongDrag(TouchRecord* record, KestrumEngine::Vector3 position);

    static int32_t CompareHits(KestrumEngine::RaycastHit a, KestrumEngine::RaycastHit b);
    static int32_t CompareHits2D(KestrumEngine::RaycastHit2D a, KestrumEngine::RaycastHit2D b);

    TapInputLayer DragLayer{};
    TapInputLayer TapLayer{};
    TapInputLayer ContentRelayLayer{};
    TapInputLayer SceneRelayLayer{};
    KestrumEngine::Camera* relayCamera = nullptr;
    int32_t fingerSlotA = kNoFinger;
    int32_t fingerSlotB = kNoFinger;
    TouchTable* touches = nullptr;

    static constexpr int32_t kNoFinger = -9999;
    static inline System::Action* TouchBegan = nullptr;
    static inline System::Action* SwipedAcross = nullptr;

    static constexpr char kDragLayerName[] = "Draggable";
    static constexpr char kTapLayerName[] = "Tappable";
    static constexpr char kContentRelayLayerName[] = "ContentRelay";
    static constexpr char kSceneRelayLayerName[] = "SceneRelay";
    // Above 1, either of these stats keeps the lower part of the screen from tapping.
    static constexpr int32_t kLowerZoneStatA = 42;
    static constexpr int32_t kLowerZoneStatB = 43;
    static constexpr float kLowerZoneTop = 0.4f;
    static constexpr float kSwipeDistance = 150.0f;
    static constexpr float kRelayDistance = 10000.0f;

private:
    // Takes a free finger slot of this frame; false when both are taken.
    bool TakeFingerSlot(int32_t fingerId);
    bool InLowerZone(KestrumEngine::Vector3 position);
    // The pickups and draggable objects under a new finger.
    void TouchObjects(TouchRecord* record, KestrumEngine::Vector3 position);
    static corvane::Array<KestrumEngine::RaycastHit2D>* PointHits(KestrumEngine::Vector3 position, int32_t mask,
                                                                  HitComparison2D*& comparison);

    static inline HitComparison* s_ByDistance = nullptr;
    static inline HitComparison2D* s_ByDistance2D = nullptr;
    static inline HitComparison2D* s_DragByDistance2D = nullptr;
};
