/*
 * Casts the pointer's ray into the 2D physics scene and appends one result for each usable hit.
 * The ray, the layer mask and the blank result come from PhysicsRaycaster; what differs here is
 * how distance is measured and that sorting is taken from a renderer. Hits are not sorted by
 * distance, so each index follows the order the physics query returned.
 */
#include "UISystem/EventSystem/Raycasters/Physics2DRaycaster.h"

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Physics/Physics2D.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::ComponentMenuPathAttribute;
using KestrumEngine::Object;

void Physics2DRaycaster::Raycast(PointerEventRecord* eventData, RaycastResultList* resultAppendList)
{
    const KestrumEngine::Vector2 screenPosition = eventData->get_position();
    KestrumEngine::Ray ray;
    float distance = 0.0f;
    if (!ComputeRay(screenPosition, ray, distance))
        return;
    corvane::Array<KestrumEngine::RaycastHit2D>* hits =
        KestrumEngine::Physics2D::GetRayIntersectionAll(ray, distance, get_finalEventMask());
    if (hits == nullptr)
        return;
    // The camera can be used without a check because ComputeRay succeeds only when there is one.
    KestrumEngine::Vector3 cameraPosition = get_eventCamera()->get_transform()->get_position();
    for (const KestrumEngine::RaycastHit2D& hit : *hits)
    {
        KestrumEngine::Transform* hitTransform = hit.get_transform();
        // Skipped before NewResult is called, so a dropped hit leaves no gap in the indices.
        if (hit.get_collider() == nullptr || Object::op_Equality(hitTransform, nullptr))
            continue;
        KestrumEngine::GameObject* hitObject = hit.get_collider()->get_gameObject();
        RaycastResult result = NewResult(hitObject, resultAppendList, screenPosition);
        // Measured to the object's own position, not to the point that was hit, so it is the same
        // wherever on the object the pointer lies. With the camera at (0, 0, -4) and the object at
        // (3, 0, 0) it is 5.
        result.distance = (cameraPosition - hitTransform->get_position()).get_magnitude();
        auto* renderer = hitObject->GetComponent<KestrumEngine::Renderer>();
        // Without a renderer on the hit object itself, both sorting values keep the 0 that
        // NewResult gave them.
        if (Object::op_Inequality(renderer, nullptr))
        {
            result.sortingLayer = renderer->get_sortingLayerID();
            result.sortingOrder = renderer->get_sortingOrder();
        }
        result.worldPosition = hit.get_point();
        result.worldNormal = hit.get_normal();
        resultAppendList->Add(result);
    }
}

CORVANE_DEFINE_CLASS(
    Physics2DRaycaster, UISystemAssembly, "KestrumEngine.EventSystems", "Physics2DRaycaster", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<ComponentMenuPathAttribute>("Event/Physics 2D Raycaster")),
    CORVANE_METHOD(Raycast))
