/*
 * Carries positions between screen, world and local space, using the camera that draws a
 * transform's layer as the link. The two screen conversions share one helper and return their
 * input when there is no live transform or camera. The PlaceOverWorld overloads all end in the one
 * that takes two cameras; the shorter ones first look up what they lack by layer.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"

#include <string>

using KestrumEngine::Camera;
using KestrumEngine::Transform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
Camera* CameraForLayerOf(Transform* transform)
{
    return ZindleTools::FindLayerCamera(transform->get_gameObject()->get_layer());
}

// The screen position in the space's local coordinates (the world with none), or the position
// unchanged with a warning when no camera draws the layer.
Vector2 ScreenThroughLayerCamera(Vector2 screenPos, int32_t layer, Transform* space)
{
    Camera* camera = ZindleTools::FindLayerCamera(layer);
    if (!KitAlive(camera))
    {
        KestrumEngine::Debug::LogWarning(
            corvane::String::New(("No camera draws the widgets of layer " + std::to_string(layer)).c_str()));
        return screenPos;
    }
    Vector3 point = camera->ScreenToWorldPoint(Vector3(screenPos.x, screenPos.y, 0.0f));
    if (KitAlive(space))
        point = space->InverseTransformPoint(point);
    // z is dropped only after the conversion into the space, because a rotated space mixes it into
    // x and y.
    return {point.x, point.y};
}
}

Vector2 KitMath::ScreenToLocal(Vector2 screenPos, Transform* relativeTo)
{
    if (!KitAlive(relativeTo))
        return screenPos;
    return ScreenThroughLayerCamera(screenPos, relativeTo->get_gameObject()->get_layer(), relativeTo);
}

Vector2 KitMath::ScreenToParentLocal(Vector2 screenPos, Transform* relativeTo)
{
    if (!KitAlive(relativeTo))
        return screenPos;
    const int32_t layer = relativeTo->get_gameObject()->get_layer();
    Transform* parent = relativeTo->get_parent();
    // The layer still comes from relativeTo, since its parent may be on another one. A root object
    // has no parent, so its result is in its own local space.
    return ScreenThroughLayerCamera(screenPos, layer, KitAlive(parent) ? parent : relativeTo);
}

// The viewport is the common ground: a point in the middle of the world camera's view lands in the
// middle of the UI camera's view. Both cameras must be live before the call.
Vector3 KitMath::WorldToUiLocal(Vector3 worldPos, Camera* worldCamera, Camera* uiCamera, Transform* relativeTo)
{
    const Vector3 point = uiCamera->ViewportToWorldPoint(worldCamera->WorldToViewportPoint(worldPos));
    Transform* parent = KitAlive(relativeTo) ? relativeTo->get_parent() : nullptr;
    return KitAlive(parent) ? parent->InverseTransformPoint(point) : point;
}

void KitMath::PlaceOverWorld(Transform* transform, Vector3 worldPos, Camera* worldCamera, Camera* uiCamera)
{
    if (!KitAlive(transform) || !KitAlive(worldCamera) || !KitAlive(uiCamera))
        return;
    // WorldToUiLocal answers in the parent's space, or in world space for a root, which is the
    // space localPosition is measured in.
    transform->set_localPosition(WorldToUiLocal(worldPos, worldCamera, uiCamera, transform));
}

void KitMath::PlaceOverWorld(Transform* transform, Vector3 worldPos, Camera* worldCamera)
{
    if (!KitAlive(transform))
        return;
    // The overload called here tests worldCamera; without a live UI camera the transform stays
    // where it is.
    if (Camera* uiCamera = CameraForLayerOf(transform); KitAlive(uiCamera))
        PlaceOverWorld(transform, worldPos, worldCamera, uiCamera);
}

void KitMath::PlaceOverWorld(Transform* transform, Transform* target)
{
    if (!KitAlive(transform) || !KitAlive(target))
        return;
    // Each object's own layer picks its camera; if either lookup finds none, the transform keeps
    // its position.
    Camera* uiCamera = CameraForLayerOf(transform);
    Camera* worldCamera = CameraForLayerOf(target);
    if (KitAlive(uiCamera) && KitAlive(worldCamera))
        PlaceOverWorld(transform, target->get_position(), worldCamera, uiCamera);
}
