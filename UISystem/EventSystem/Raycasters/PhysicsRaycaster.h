#pragma once

#include "ScriptAPI/Math/Bounds.h"
#include "UISystem/EventSystem/Raycasters/RaycasterBase.h"

// Finds the 3D colliders under a pointer, nearest first, through the event camera: the camera on
// this object, else the main camera.
class PhysicsRaycaster : public RaycasterBase
{
    CORVANE_CLASS(PhysicsRaycaster, RaycasterBase)

    // No camera: no layers selected by it, so every layer.
    static constexpr int32_t kAllLayers = -1;
    // The depth of a raycaster without a camera, behind every camera.
    static constexpr int32_t kNoCameraDepth = 0xFFFFFF;

    KestrumEngine::Camera* get_eventCamera() override;
    // The event camera's depth, truncated toward zero.
    int32_t get_depth();
    // The event camera's culling mask restricted to the event mask.
    int32_t get_finalEventMask();
    int32_t get_eventMask() { return m_EventMask; }
    void set_eventMask(int32_t mask) { m_EventMask = mask; }

    void Raycast(PointerEventRecord* eventData, RaycastResultList* resultAppendList) override;

protected:
    // The ray through the screen position and the length of the camera's view along it; false
    // without an event camera.
    bool ComputeRay(KestrumEngine::Vector2 screenPosition, KestrumEngine::Ray& ray, float& distance);
    // The result every physics hit starts from: this raycaster, the list's count as its index,
    // the pointer's position, no graphic depth or sorting.
    RaycastResult NewResult(KestrumEngine::GameObject* hit, RaycastResultList* resultAppendList,
                            KestrumEngine::Vector2 screenPosition);

    KestrumEngine::Camera* m_EventCamera = nullptr;
    int32_t m_EventMask = kAllLayers;
};
