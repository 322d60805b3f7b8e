/*
 * Turns instance IDs into typed object pointers, giving null when the ID finds nothing or the
 * object is of another class.
 */
#include "Runtime/GI/Enlighten/GIObjectLookup.h"

#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Renderer.h"

namespace
{
constexpr int32_t kTerrainClassID = 218;
}

Object* FindObjectOfExactClass(int32_t instanceID, int32_t classID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && object->GetClassID() == classID ? object : nullptr;
}

MeshRenderer* FindMeshRenderer(int32_t instanceID)
{
    // The exact class check is what makes this downcast valid; a null result passes through
    // unchanged.
    return static_cast<MeshRenderer*>(FindObjectOfExactClass(instanceID, MeshRenderer::kClassID));
}

Object* FindTerrain(int32_t instanceID)
{
    return FindObjectOfExactClass(instanceID, kTerrainClassID);
}

Light* FindLight(int32_t instanceID)
{
    return static_cast<Light*>(FindObjectOfExactClass(instanceID, Light::kClassID));
}
