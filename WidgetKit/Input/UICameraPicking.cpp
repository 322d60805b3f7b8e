/*
 * Finds the object under a screen point by trying the event cameras in list order until one
 * reports a hit. Each camera casts a ray in its own mode: the scene modes take a single physics
 * hit, while the widget modes gather candidates, drop hidden ones and choose by depth. The result
 * is left in shared state, namely rayTarget, lastHitPoint and, for the 3D modes, lastPhysicsHit.
 * The widget modes also share one hit buffer, which has to be empty again when a pick ends.
 * Callers must go by the returned bool, because a miss does not clear the previous target.
 */
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Plane.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Physics/Physics.h"
#include "ScriptAPI/Physics/Physics2D.h"
#include "ScriptAPI/Physics/Rigidbody.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/DepthEntry.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitHitTest.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitWidget.h"

#include <climits>
#include <cmath>

using KestrumEngine::Camera;
using KestrumEngine::GameObject;
using KestrumEngine::Ray;
using KestrumEngine::RaycastHit;
using KestrumEngine::Transform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
// An alpha of exactly this value still counts as visible.
constexpr float kVisibleAlpha = 0.001f;

// Tests 1 and 2 of a candidate: a widget must be shown and accept the point, an object without one
// must not sit under a transparent rect.
bool CandidateIsShown(GameObject* object, Vector3 point)
{
    // An object's own widget decides alone, and its hit test is optional. The rect above is
    // consulted only when there is no widget, and an object with neither is accepted.
    if (KitWidget* widget = object->GetComponent<KitWidget>(); KitAlive(widget))
        return widget->IsShown() && (widget->hitTest == nullptr || widget->hitTest->Invoke(point));
    KitRect* rect = KestrumEngine::FindComponentUpwards<KitRect>(object);
    return !KitAlive(rect) || rect->effectiveAlpha >= kVisibleAlpha;
}

// A shown candidate with a depth joins the buffer; one whose widgets are all switched off never
// competes.
void AddCandidate(UICamera::HitList* buffer, GameObject* object, Vector3 point, const RaycastHit& hit)
{
    if (!CandidateIsShown(object, point))
        return;
    // INT_MAX marks an object with no widget to take a depth from, so it must not reach the sort
    // as if it were a real depth.
    const int32_t depth = ZindleTools::LowestPickDepth(object);
    if (depth == INT_MAX)
        return;
    DepthEntry* entry = DepthEntry::New();
    entry->raycastDepth = depth;
    entry->hit = hit;
    // The point is stored beside the hit because the 2D mode has no physics hit to read it from.
    entry->worldPoint = point;
    entry->target = object;
    buffer->Add(entry);
}

// The ground plane of the 2D modes, z = 0, seen from the negative side.
bool MeetGroundPlane(Ray ray, Vector3& point)
{
    const KestrumEngine::Plane ground(Vector3(0.0f, 0.0f, -1.0f), 0.0f);
    float enter = 0.0f;
    // When the ray does not meet the plane, point is left unwritten, so callers must test the
    // result before using it.
    if (!ground.Raycast(ray, enter))
        return false;
    // A ray from (2, 3, -10) straight along positive z meets the plane after 10 units, at (2, 3,
    // 0).
    point = ray.PointAt(enter);
    return true;
}

// The nearest body of type T from the transform upwards; a panel on the way ends the search.
template<class T>
T* NearestBodyBelowPanel(Transform* transform)
{
    for (Transform* walk = transform; KitAlive(walk); walk = walk->get_parent())
    {
        GameObject* object = walk->get_gameObject();
        // The panel is tested before the body on the same object, so a body sitting on the panel
        // itself is not returned.
        if (KitAlive(object->GetComponent<KitPanel>()))
            return nullptr;
        if (T* body = object->GetComponent<T>(); KitAlive(body))
            return body;
    }
    return nullptr;
}

// Both edges belong to the viewport, so an x of 1.0 passes and 1.01 does not. A NaN coordinate
// counts as outside, and z is not looked at.
bool InViewport(Vector3 viewport)
{
    return !std::isnan(viewport.x) && !std::isnan(viewport.y) && viewport.x >= 0.0f && viewport.x <= 1.0f &&
           viewport.y >= 0.0f && viewport.y <= 1.0f;
}
}

// Walks from the nearest panel at or above the object through each enclosing one. All of them must
// show the point, since an outer panel can clip what an inner one shows; an object under no panel
// passes.
bool UICamera::PanelsShowPoint(Vector3 worldPoint, GameObject* object)
{
    for (KitPanel* panel = KestrumEngine::FindComponentUpwards<KitPanel>(object); KitAlive(panel);
         panel = panel->enclosingPanel)
    {
        if (!panel->IsInView(worldPoint))
            return false;
    }
    return true;
}

// Null means that no body was found before a panel or the top of the hierarchy.
KestrumEngine::Rigidbody* UICamera::BodyAbove(Transform* transform)
{
    return NearestBodyBelowPanel<KestrumEngine::Rigidbody>(transform);
}

KestrumEngine::Rigidbody2D* UICamera::Body2DAbove(Transform* transform)
{
    return NearestBodyBelowPanel<KestrumEngine::Rigidbody2D>(transform);
}

// Depends on activeCamera and activePointer, which are set only at times; outside those it gives a
// default ray, not an error.
KestrumEngine::Ray UICamera::get_pointerRay()
{
    if (!KitAlive(activeCamera) || activePointer == nullptr)
        return KestrumEngine::Ray();
    const KestrumEngine::Vector2 at = activePointer->position;
    return activeCamera->ScreenPointToRay(KestrumEngine::Vector3(at.x, at.y, 0.0f));
}

// The first camera that hits ends the search, so list order decides between cameras whose views
// overlap. Inactive cameras and those without a living camera component are passed over.
bool UICamera::PickTarget(Vector3 screenPoint)
{
    CameraList* cameras = get_eventCameras();
    for (int32_t i = 0; i < cameras->count; ++i)
    {
        UICamera* eventCamera = cameras->GetAt(i);
        if (!ZindleTools::GetActive(eventCamera) || !KitAlive(eventCamera->OwnCamera()))
            continue;
        if (eventCamera->PickHere(screenPoint))
            return true;
    }
    return false;
}

bool UICamera::PickHere(Vector3 screenPoint)
{
    Camera* camera = OwnCamera();
    // Set before any test, so after a miss activeCamera still names the last camera tried.
    activeCamera = camera;
    if (!InViewport(camera->ScreenToViewportPoint(screenPoint)))
        return false;
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    // A layer must be both drawn by the camera and accepted as a receiver: masks 0110 and 0011
    // leave 0010.
    const int32_t mask = camera->get_cullingMask() & receiverLayers;
    // A rayLength of zero or less means the camera's own depth range: far 1000 and near 0.5 give
    // 999.5. The 2D modes do not use the distance.
    const float distance = rayLength > 0.0f ? rayLength : camera->get_farClipPlane() - camera->get_nearClipPlane();
    switch (raycastMode)
    {
    case RaycastMode::Scene3D:
    {
        if (!KestrumEngine::Physics::Raycast(ray, lastPhysicsHit, distance, mask))
            return false;
        lastHitPoint = lastPhysicsHit.get_point();
        rayTarget = lastPhysicsHit.get_collider()->get_gameObject();
        // The world's rule is the highest camera's, not the one trying.
        UICamera* first = get_eventCameras()->GetAt(0);
        if (!(KitAlive(first) && first->hitsReachColliders))
        {
            // Colliders of one body act as one target, the body's object. Without such a body the
            // collider's own object remains the target.
            if (KestrumEngine::Rigidbody* body = BodyAbove(rayTarget->get_transform()))
                rayTarget = body->get_gameObject();
        }
        return true;
    }
    case RaycastMode::Widgets3D: return PickWidgets3D(ray, distance, mask);
    case RaycastMode::Scene2D:
    {
        Vector3 point;
        if (!MeetGroundPlane(ray, point))
            return false;
        KestrumEngine::Collider2D* collider = KestrumEngine::Physics2D::OverlapPoint(Vector2(point.x, point.y), mask);
        if (!KitAlive(collider))
            return false;
        // A 2D overlap brings no hit record, so the point on the plane is the hit point and
        // lastPhysicsHit is not updated.
        lastHitPoint = point;
        rayTarget = collider->get_gameObject();
        if (!hitsReachColliders)
        {
            if (KestrumEngine::Rigidbody2D* body = Body2DAbove(rayTarget->get_transform()))
                rayTarget = body->get_gameObject();
        }
        return true;
    }
    case RaycastMode::Widgets2D: return PickWidgets2D(ray, mask);
    }
    return false;
}

bool UICamera::PickWidgets3D(Ray ray, float distance, int32_t mask)
{
    corvane::Array<RaycastHit>* hits = KestrumEngine::Physics::RaycastAll(ray, distance, mask);
    const int32_t count = hits != nullptr ? static_cast<int32_t>(hits->GetLength()) : 0;
    // A single hit needs no ordering, so the buffer and the depth are skipped, but the shown and
    // panel tests still apply. The shared results are written only once both have passed.
    if (count == 1)
    {
        const RaycastHit hit = (*hits)[0];
        GameObject* object = hit.get_collider()->get_gameObject();
        if (!CandidateIsShown(object, hit.get_point()) || !PanelsShowPoint(hit.get_point(), object))
            return false;
        lastPhysicsHit = hit;
        lastHitPoint = hit.get_point();
        rayTarget = object;
        return true;
    }
    // With no hits the loop adds nothing, and the empty buffer makes PickOrderedHits answer false.
    for (int32_t i = 0; i < count; ++i)
        AddCandidate(get_hitBuffer(), (*hits)[i].get_collider()->get_gameObject(), (*hits)[i].get_point(), (*hits)[i]);
    return PickOrderedHits(true);
}

bool UICamera::PickWidgets2D(Ray ray, int32_t mask)
{
    Vector3 point;
    if (!MeetGroundPlane(ray, point))
        return false;
    // Written as soon as the plane is met, so lastHitPoint moves even when no widget is found
    // there.
    lastHitPoint = point;
    corvane::Array<KestrumEngine::Collider2D*>* colliders =
        KestrumEngine::Physics2D::OverlapPointAll(Vector2(point.x, point.y), mask);
    const int32_t count = colliders != nullptr ? static_cast<int32_t>(colliders->GetLength()) : 0;
    if (count == 1)
    {
        GameObject* object = (*colliders)[0]->get_gameObject();
        if (!CandidateIsShown(object, point) || !PanelsShowPoint(point, object))
            return false;
        rayTarget = object;
        return true;
    }
    // Each candidate shares the one plane point. The empty hit only fills the entry's field and is
    // not copied out, because false is passed below.
    for (int32_t i = 0; i < count; ++i)
        AddCandidate(get_hitBuffer(), (*colliders)[i]->get_gameObject(), point, RaycastHit{});
    return PickOrderedHits(false);
}

// Takes the first entry in CompareByDepth order whose panels show its point. The panel test waits
// until here so that the walk up the panels stops at the first entry that passes.
bool UICamera::PickOrderedHits(bool physicsHits)
{
    HitList* buffer = get_hitBuffer();
    buffer->Sort(DepthEntry::CompareByDepth);
    bool found = false;
    for (int32_t i = 0; i < buffer->count && !found; ++i)
    {
        DepthEntry* entry = buffer->GetAt(i);
        if (!PanelsShowPoint(entry->worldPoint, entry->target))
            continue;
        rayTarget = entry->target;
        // For 2D candidates the stored hit is empty, and copying it would overwrite the last real
        // physics hit.
        if (physicsHits)
            lastPhysicsHit = entry->hit;
        lastHitPoint = entry->worldPoint;
        found = true;
    }
    // Cleared on a miss as well as on a hit; entries left behind would compete in the next
    // camera's pick.
    buffer->Clear();
    return found;
}
