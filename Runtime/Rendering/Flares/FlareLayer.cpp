/*
 * Signs the camera on the same game object up with the flare manager and takes it off again.
 */
#include "Runtime/Rendering/Flares/FlareLayer.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Flares/FlareManager.h"

FlareLayer::FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

FlareLayer::~FlareLayer() = default;

int32_t FlareLayer::GetDynamicClassID() const
{
    return kClassID;
}

Camera* FlareLayer::GetCamera() const
{
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
}

void FlareLayer::AddToManager()
{
    // Without a game object or a camera on it, nothing is registered. Adding a camera starts its
    // visibility values from zero, so flares fade in afresh.
    if (Camera* camera = GetCamera())
        GetFlareManager().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    if (Camera* camera = GetCamera())
        GetFlareManager().RemoveCamera(*camera);
}
