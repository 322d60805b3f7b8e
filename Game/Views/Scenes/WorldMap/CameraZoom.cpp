/*
 * Moves a zoom value towards a target at a limited speed and places a pivot along its local z axis
 * by it. Input changes only targetZoom, Update brings zoom closer, and Apply writes the pivot,
 * optionally blended towards a followed transform. The zoom setters clamp to minZoom and maxZoom,
 * which Awake puts in order first.
 */
#include "Game/Views/Scenes/WorldMap/CameraZoom.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Services/Time.h"

#include <cmath>

using KestrumEngine::Mathf;

void CameraZoom::Awake()
{
    instance = this;
    // Raises a maximum below the minimum before anything is clamped: a minimum of 5 and a maximum
    // of 3 make both 5.
    maxZoom = Mathf::Max(maxZoom, minZoom);
    startZoom = Mathf::Clamp(startZoom, minZoom, maxZoom);
    SetZoom(startZoom);
    targetZoom = startZoom;
}

void CameraZoom::OnDestroy()
{
    // A camera that woke later may have taken the place, and it must keep it.
    if (instance == this)
        instance = nullptr;
}

void CameraZoom::Update()
{
    if (targetZoom == zoom)
        return;
    const float d = targetZoom - zoom;
    // The sign comes from the direction alone, so a negative zoomSpeed works like a positive one.
    // From 2 to 5 at speed 10 and 0.1 seconds a frame, zoom goes 3, 4, 5.
    const float step = std::fabs(zoomSpeed * KestrumEngine::Time::get_deltaTime()) * (d < 0.0f ? -1.0f : 1.0f);
    // Landing on the target itself avoids overshooting and lets the equality test above end the
    // movement.
    if (std::fabs(d) <= std::fabs(step))
        SetZoom(targetZoom);
    else
        SetZoom(zoom + step);
}

void CameraZoom::ResetZoom()
{
    // Forgets the last written value, so that the next Apply writes the pivot even if zoom has not
    // changed.
    lastApplied = kNeverApplied;
    SetZoom(startZoom);
    targetZoom = startZoom;
}

// Leaves targetZoom alone, so Update would lead zoom back to the old target; Awake and ResetZoom
// therefore set both.
void CameraZoom::SetZoom(float z)
{
    zoom = Mathf::Clamp(z, minZoom, maxZoom);
}

void CameraZoom::ZoomBy(float delta)
{
    // Added to the target, not to the current zoom, so quick calls add up while the movement is
    // still under way.
    targetZoom = Mathf::Clamp(targetZoom + delta, minZoom, maxZoom);
}

void CameraZoom::SetTargetZoom(float z)
{
    targetZoom = Mathf::Clamp(z, minZoom, maxZoom);
}

void CameraZoom::Apply()
{
    // wasFollowing allows one more pass after following ends, which puts the pivot back in its
    // plain place.
    if (zoom == lastApplied && !following && !wasFollowing)
        return;
    if (!KestrumEngine::Object::op_Implicit(pivot))
        return;
    // Resetting the pose first makes each blend start from the plain place; blending from the last
    // result would creep closer to the target with each call.
    pivot->set_localPosition(KestrumEngine::Vector3(0.0f, 0.0f, zoom));
    pivot->set_localRotation(KestrumEngine::Quaternion::get_identity());
    if (following && followBlend > 0.0f && KestrumEngine::Object::op_Implicit(followTarget))
    {
        followBlend = Mathf::Clamp(followBlend, 0.0f, 1.0f);
        // Done in world space, as the followed transform may have another parent; a followBlend of
        // 0.25 goes a quarter of the way.
        pivot->set_position(
            KestrumEngine::Vector3::Lerp(pivot->get_position(), followTarget->get_position(), followBlend));
        pivot->set_rotation(
            KestrumEngine::Quaternion::Slerp(pivot->get_rotation(), followTarget->get_rotation(), followBlend));
    }
    lastApplied = zoom;
    wasFollowing = following;
}

CORVANE_DEFINE_CLASS(CameraZoom, GameAssembly, "", "CameraZoom", corvane::kClassPublic,
                     CORVANE_FIELD(maxZoom, corvane::kFieldPublic), CORVANE_FIELD(minZoom, corvane::kFieldPublic),
                     CORVANE_FIELD(startZoom, corvane::kFieldPublic), CORVANE_FIELD(pivot, corvane::kFieldPublic),
                     CORVANE_FIELD(zoomCamera, corvane::kFieldPublic), CORVANE_FIELD(zoomSpeed, corvane::kFieldPublic),
                     CORVANE_FIELD(following, corvane::kFieldPublic), CORVANE_FIELD(followBlend, corvane::kFieldPublic),
                     CORVANE_FIELD(followTarget, corvane::kFieldPublic), CORVANE_FIELD(zoom, corvane::kFieldPrivate),
                     CORVANE_FIELD(targetZoom, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastApplied, corvane::kFieldPrivate),
                     CORVANE_FIELD(wasFollowing, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnDestroy), CORVANE_METHOD(Update), CORVANE_METHOD(LateUpdate),
                     CORVANE_METHOD(ResetZoom), CORVANE_METHOD(SetZoom), CORVANE_METHOD(ZoomBy),
                     CORVANE_METHOD(SetTargetZoom), CORVANE_METHOD(Apply))
