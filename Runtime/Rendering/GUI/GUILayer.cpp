/*
 * Draws the registered GUI elements for the camera on the layer's game object and finds the
 * element under a screen point. Render first applies the registry's queued changes, then resolves
 * the IDs, sorts by local z and draws those the camera's culling mask admits. HitTest walks the
 * same registry without applying changes or sorting, and keeps the hit with the largest z, in line
 * with the drawing order.
 */
#include "Runtime/Rendering/GUI/GUILayer.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/GUI/GUIElement.h"
#include "Runtime/Rendering/GUI/GUIElementRegistry.h"
#include "Runtime/Settings/ScreenManager.h"

#include <algorithm>
#include <limits>

namespace
{
// Layer 2 is drawn but never takes hits.
constexpr uint32_t kIgnoreRaycastLayerBit = 1u << 2;

GUIElement* ResolveElement(int32_t instanceID)
{
    // The registry holds IDs, not pointers, so an ID may no longer resolve; the class check makes
    // the cast below valid.
    Object* object = InstanceIDToObject(instanceID);
    if (object == nullptr || !ClassRegistry::IsDerivedFrom(object->GetClassID(), GUIElement::kClassID))
        return nullptr;
    return static_cast<GUIElement*>(object);
}

float LocalZ(const GUIElement& element)
{
    const Kestrum::GameObject* gameObject = element.GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

bool CameraSeesLayerOf(const GUIElement& element, uint32_t cullingMask)
{
    const Kestrum::GameObject* gameObject = element.GetGameObjectPtr();
    // The layer number picks one bit of the mask: layer 5 tests bit value 32. An element without a
    // game object is not seen.
    return gameObject != nullptr && (cullingMask & (1u << gameObject->GetLayer())) != 0;
}

bool GUIElementDepthLess(const GUIElement* a, const GUIElement* b)
{
    return LocalZ(*a) < LocalZ(*b);
}
}

GUILayer::GUILayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

GUILayer::~GUILayer() = default;

int32_t GUILayer::GetDynamicClassID() const
{
    return kClassID;
}

Camera* GUILayer::GetCamera() const
{
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
}

void GUILayer::Render()
{
    GUIElementRegistry* registry = GetGUIElementRegistry();
    if (registry == nullptr)
        return;
    // Must come before the empty test, or elements enabled since the last render would be missed
    // while the set is still empty.
    registry->ApplyPendingChanges();
    if (registry->GetElements().empty())
        return;
    Camera* camera = GetCamera();
    if (camera == nullptr)
        return;

    dynamic_array<GUIElement*> elements(MemoryLabel::TempAlloc);
    elements.reserve(registry->GetElements().size());
    for (int32_t instanceID : registry->GetElements())
    {
        if (GUIElement* element = ResolveElement(instanceID))
            elements.push_back(element);
    }
    // Ascending z, so larger values are drawn later and cover smaller ones. The sort is not
    // stable: elements of equal z have no guaranteed order.
    std::sort(elements.begin(), elements.end(), &GUIElementDepthLess);

    const uint32_t cullingMask = camera->GetCullingMask();
    const Rectf cameraRect = camera->GetPixelRect();
    GfxDevice* device = GetGfxDevice();
    // The previous state is kept because sRGB writing is turned off for the elements only and put
    // back after the loop.
    const bool sRGBWrite = device != nullptr && device->GetSRGBWrite();
    if (device != nullptr)
        device->SetSRGBWrite(false);
    for (GUIElement* element : elements)
    {
        if (CameraSeesLayerOf(*element, cullingMask))
            element->Draw(cameraRect);
    }
    if (device != nullptr)
        device->SetSRGBWrite(sRGBWrite);
}

GUIElement* GUILayer::HitTest(float x, float y)
{
    Camera* camera = GetCamera();
    const GUIElementRegistry* registry = GetGUIElementRegistry();
    if (camera == nullptr || registry == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint(Vector3f(x, y, 0.0f));
    // Written as a negated range test so that a NaN coordinate, which fails each comparison, is
    // rejected too.
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    const ScreenManager* screen = GetScreenManager();
    const float screenWidth = screen != nullptr ? static_cast<float>(screen->GetWidth()) : 0.0f;
    const float screenHeight = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
    const Vector2f point(screenWidth * viewport.x, screenHeight * viewport.y);

    // Clears bit 2 of the mask: a culling mask of 7 becomes 3.
    const uint32_t hitMask = camera->GetCullingMask() & ~kIgnoreRaycastLayerBit;
    const Rectf cameraRect = camera->GetPixelRect();
    GUIElement* best = nullptr;
    // Starts below every finite z, so the first hit is taken even when its z is negative.
    float bestZ = -std::numeric_limits<float>::infinity();
    for (int32_t instanceID : registry->GetElements())
    {
        GUIElement* element = ResolveElement(instanceID);
        if (element == nullptr || !CameraSeesLayerOf(*element, hitMask) || !element->HitTest(point, cameraRect))
            continue;
        const float z = LocalZ(*element);
        // Strictly greater, so among hits of equal z the first one visited, with the lowest
        // instance ID, is kept.
        if (z > bestZ)
        {
            best = element;
            bestZ = z;
        }
    }
    return best;
}
