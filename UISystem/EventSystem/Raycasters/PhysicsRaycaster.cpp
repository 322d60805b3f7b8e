/*
 * Casts a ray from the event camera through the pointer and appends the 3D colliders it meets,
 * nearest first. Camera choice, layer mask, ray and blank result are separate steps, which derived
 * raycasters can reuse with another physics query. They all go through get_eventCamera, so an
 * override of it changes them together. A raycast without a camera adds nothing and leaves the
 * list as it was.
 */
#include "UISystem/EventSystem/Raycasters/PhysicsRaycaster.h"

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Physics.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/UISystemAssembly.h"

#include <algorithm>

using KestrumEngine::Camera;
using KestrumEngine::ComponentMenuPathAttribute;
using KestrumEngine::Object;

Camera* PhysicsRaycaster::get_eventCamera()
{
    // The camera on this object is looked up once and kept, and looked up again if it has since
    // been destroyed.
    if (Object::op_Equality(m_EventCamera, nullptr))
        m_EventCamera = GetComponent<Camera>();
    if (Object::op_Inequality(m_EventCamera, nullptr))
        return m_EventCamera;
    // The main camera is deliberately not stored in the field, so a change of main camera takes
    // effect on the next call.
    return Camera::get_main();
}

int32_t PhysicsRaycaster::get_depth()
{
    Camera* camera = get_eventCamera();
    return Object::op_Inequality(camera, nullptr) ? static_cast<int32_t>(camera->get_depth()) : kNoCameraDepth;
}

int32_t PhysicsRaycaster::get_finalEventMask()
{
    Camera* camera = get_eventCamera();
    // A layer must be in both masks: culling mask 0111 and event mask 0101 in binary give 0101.
    // The fallback without a camera ignores the event mask, but Raycast does not reach it, since
    // ComputeRay has already returned false.
    return Object::op_Inequality(camera, nullptr) ? camera->get_cullingMask() & m_EventMask : kAllLayers;
}

bool PhysicsRaycaster::ComputeRay(KestrumEngine::Vector2 screenPosition, KestrumEngine::Ray& ray, float& distance)
{
    Camera* camera = get_eventCamera();
    if (Object::op_Equality(camera, nullptr))
        return false;
    ray = camera->ScreenPointToRay(KestrumEngine::Vector3(screenPosition.x, screenPosition.y, 0.0f));
    // The depth between the clip planes: near 0.3 and far 1000 give a cast of 999.7. On the early
    // return above, both outputs are left untouched.
    distance = camera->get_farClipPlane() - camera->get_nearClipPlane();
    return true;
}

RaycastResult PhysicsRaycaster::NewResult(KestrumEngine::GameObject* hit, RaycastResultList* resultAppendList,
                                          KestrumEngine::Vector2 screenPosition)
{
    RaycastResult result;
    // The local starts with indeterminate fields, so it is cleared before any are set; callers
    // then fill in only what their kind of hit provides.
    result.Clear();
    result.m_GameObject = hit;
    result.module = this;
    // The list may already hold other raycasters' hits. With two in it, the next result gets index
    // 2.
    result.index = static_cast<float>(resultAppendList->get_Count());
    result.screenPosition = screenPosition;
    return result;
}

void PhysicsRaycaster::Raycast(PointerEventRecord* eventData, RaycastResultList* resultAppendList)
{
    const KestrumEngine::Vector2 screenPosition = eventData->get_position();
    KestrumEngine::Ray ray;
    float distance = 0.0f;
    if (!ComputeRay(screenPosition, ray, distance))
        return;
    corvane::Array<KestrumEngine::RaycastHit>* hits =
        KestrumEngine::Physics::RaycastAll(ray, distance, get_finalEventMask());
    if (hits == nullptr)
        return;
    KestrumEngine::RaycastHit* first = hits->Data();
    // Sorted in place before the loop, because each result's index comes from the order of adding.
    // Hits at equal distances may end up in either order, as std::sort is not stable.
    std::sort(first, first + hits->get_Length(),
              [](const KestrumEngine::RaycastHit& a, const KestrumEngine::RaycastHit& b) {
                  return a.get_distance() < b.get_distance();
              });
    for (const KestrumEngine::RaycastHit& hit : *hits)
    {
        if (hit.get_collider() == nullptr)
            continue;
        RaycastResult result = NewResult(hit.get_collider()->get_gameObject(), resultAppendList, screenPosition);
        result.distance = hit.get_distance();
        result.worldPosition = hit.get_point();
        result.worldNormal = hit.get_normal();
        // Must happen before the next NewResult, which reads the list's count for its index.
        resultAppendList->Add(result);
    }
}

CORVANE_DEFINE_CLASS(
    PhysicsRaycaster, UISystemAssembly, "KestrumEngine.EventSystems", "PhysicsRaycaster", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<ComponentMenuPathAttribute>("Event/Physics Raycaster")),
    CORVANE_FIELD(m_EventCamera, corvane::kFieldFamily | corvane::kFieldNotSerialized),
    CORVANE_FIELD(m_EventMask, corvane::kFieldFamily), CORVANE_METHOD(get_eventCamera), CORVANE_METHOD(get_depth),
    CORVANE_METHOD(get_finalEventMask), CORVANE_METHOD(get_eventMask), CORVANE_METHOD(set_eventMask),
    CORVANE_METHOD(Raycast))
