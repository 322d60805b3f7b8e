#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Camera;
class Transform;
}

// Zooms the map camera by moving its pivot along the pivot's local depth axis: the zoom eases
// toward its target at a constant speed and lands exactly on it, and the pivot can be blended
// toward a follow target's pose from its rest pose at the current zoom. The last one to wake is the
// instance that the pinch of the map's touch input and the depth effects find.
class CameraZoom : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CameraZoom, KestrumEngine::CorvaneBehaviour)

    static CameraZoom* get_Instance() { return instance; }
    static void set_Instance(CameraZoom* value) { instance = value; }

    // Orders the limits (a maximum below the minimum is raised to it) and starts at the start zoom.
    void Awake();
    void OnDestroy();
    // Eases the zoom toward the target.
    void Update();
    void LateUpdate() { Apply(); }

    // The start zoom again, written to the pivot at the next apply whatever was written before.
    void ResetZoom();
    // Clamped to the limits; the target stays.
    void SetZoom(float z);
    // The target moved by delta, clamped to the limits.
    void ZoomBy(float delta);
    void SetTargetZoom(float z);
    // Puts the pivot at its rest pose for the zoom, then blends it toward the follow target. Does
    // nothing while the zoom is steady and nothing follows, nor followed at the last apply.
    void Apply();

    float get_Zoom() { return zoom; }
    float get_TargetZoom() { return targetZoom; }

    float maxZoom = 1.0f;
    float minZoom = 0.0f;
    float startZoom = 0.0f;
    KestrumEngine::Transform* pivot = nullptr;
    // The camera that looks from the pivot; the map's touch input casts its rays through it.
    KestrumEngine::Camera* zoomCamera = nullptr;
    float zoomSpeed = 3.0f;
    bool following = false;
    float followBlend = 0.0f;
    KestrumEngine::Transform* followTarget = nullptr;
    float zoom = 0.0f;
    float targetZoom = 0.0f;
    float lastApplied = 0.0f;
    bool wasFollowing = false;

    static constexpr float kNeverApplied = -3.4028235e38f;
    static inline CameraZoom* instance = nullptr;
};
