/*
 * Builds a ready-made game object from a table row chosen by number. CreatePrimitive makes the
 * object with the row's components, sets the built-in mesh, has FitCollider adjust the collider
 * and finally gives the renderer the default material. Missing pieces are tolerated: only a bad
 * kind or a failed creation returns null.
 */
#include "Runtime/Player/CreatePrimitive.h"

#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"

namespace
{
enum class ColliderFit
{
    kNone,
    // The capsule's height is set to 2 through the physics module.
    kCapsuleHeight,
    // The collider is reset and fitted to the mesh.
    kResetAndFit,
};

struct PrimitiveShape
{
    const char* name;
    // Three component names and a closing null in each row.
    const char* components[4];
    const char* meshName;
    ColliderFit fit;
};

// Indexed directly by the kind number, so the rows must keep the order of PrimitiveKind: kind 3
// gives the cube.
const PrimitiveShape kShapes[] = {
    {"Sphere", {"MeshFilter", "SphereCollider", "MeshRenderer", nullptr}, "New-Sphere.fbx", ColliderFit::kNone},
    {"Capsule",
     {"MeshFilter", "CapsuleCollider", "MeshRenderer", nullptr},
     "New-Capsule.fbx",
     ColliderFit::kCapsuleHeight},
    {"Cylinder",
     {"MeshFilter", "CapsuleCollider", "MeshRenderer", nullptr},
     "New-Cylinder.fbx",
     ColliderFit::kCapsuleHeight},
    {"Cube", {"MeshFilter", "BoxCollider", "MeshRenderer", nullptr}, "Cube.fbx", ColliderFit::kResetAndFit},
    {"Plane", {"MeshFilter", "MeshCollider", "MeshRenderer", nullptr}, "New-Plane.fbx", ColliderFit::kResetAndFit},
    {"Quad", {"MeshFilter", "MeshCollider", "MeshRenderer", nullptr}, "Quad.fbx", ColliderFit::kResetAndFit},
};

constexpr float kPrimitiveCapsuleHeight = 2.0f;
constexpr int32_t kAwakePlain = 0;

void FitCollider(Kestrum::GameObject& gameObject, ColliderFit fit)
{
    // Asking for the base class finds the sphere, capsule, box or mesh collider alike.
    Collider* collider = gameObject.QueryComponent<Collider>();
    if (collider == nullptr || fit == ColliderFit::kNone)
        return;
    if (fit == ColliderFit::kCapsuleHeight)
    {
        // Without the physics module there is no shape to change.
        if (IPhysics* physics = GetPhysicsModule())
            physics->SetCapsuleHeight(*collider, kPrimitiveCapsuleHeight);
        return;
    }
    collider->Reset();
    collider->ResetWithContext();
    collider->AwakeFromLoad(kAwakePlain);
}
}

Kestrum::GameObject* CreatePrimitive(int32_t kind)
{
    // The bound follows the table's size: with six rows, 0 to 5 pass, and -1 or 6 gives null.
    if (kind < 0 || kind >= static_cast<int32_t>(sizeof(kShapes) / sizeof(kShapes[0])))
        return nullptr;
    const PrimitiveShape& shape = kShapes[kind];
    Kestrum::GameObject* gameObject = CreateGameObject(shape.name, shape.components);
    if (gameObject == nullptr)
        return nullptr;
    if (MeshFilter* filter = gameObject->QueryComponent<MeshFilter>())
    {
        Object* mesh = GetBuiltinResourceManager().GetResource(Mesh::kClassID, shape.meshName);
        // Instance ID 0 leaves the filter without a mesh.
        filter->SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
    }
    // Comes after the mesh is set, because the box and mesh colliders are fitted to it.
    FitCollider(*gameObject, shape.fit);
    if (Renderer* renderer = gameObject->QueryComponent<Renderer>())
    {
        Material* material = GetDefaultMaterial();
        renderer->SetMaterial(material != nullptr ? material->GetInstanceID() : 0, 0);
    }
    return gameObject;
}
