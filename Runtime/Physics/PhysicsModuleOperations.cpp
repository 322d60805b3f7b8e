/*
 * Implements the physics module's operations, most of them thin calls into the physics classes or
 * the kit. The real work is in collision meshes: a mesh is extracted, optionally transformed,
 * cooked into a memory stream, and that stream is either read back into a kit mesh or copied out
 * as baked bytes. Baked bytes later enter through the same stream reader, so both routes end in
 * one creation function. Cooking uses the process-wide cooking object, whose parameters a bake
 * changes and then puts back. The module itself is created and destroyed through the start-up and
 * clean-up callbacks registered here.
 */
#include "Platform/PhysX/KitMeshes.h"
#include "Platform/PhysX/KitPhysics.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleCallbacks.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/CollisionMeshData.h"
#include "Runtime/Physics/CollisionMeshHandles.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsContactReports.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"

#include <cstring>

namespace
{
// The scale-type bit of a mirrored transform: the cooked triangles are turned to face outwards.
constexpr int32_t kMirroredScale = 0x4;
constexpr uint32_t kMeshModuleAlignment = 16;

// Multiplies by the upper-left 3x3 part, in place. The translation column is not read, so a moved
// transform cooks the same mesh as one at the origin; a scale of 2 on x turns (1, 5, 0) into (2,
// 5, 0).
void TransformByBasis(dynamic_array<Vector3f>& vertices, const Matrix4x4f& m)
{
    for (Vector3f& v : vertices)
        v = Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                     m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                     m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}

// Extraction, the optional transform and the cook into the stream; false when any step fails
// (each reports its own reason).
bool CookMesh(Mesh& mesh, bool convex, const Matrix4x4f* transform, int32_t transformFlags, MemoryStream& stream)
{
    kit3d::Cooking* cooking = GetPhysicsCooking();
    CollisionMeshData data;
    // The kit is tested first, so no extraction work is done when nothing could cook the result.
    if (cooking == nullptr || !ExtractCollisionData(mesh, data))
        return false;
    // Flags of 0 skip the transform even when a matrix was passed.
    if (transform != nullptr && transformFlags != 0)
        TransformByBasis(data.vertices, *transform);
    kit3d::BoundedData points;
    // The description points into the local arrays and copies nothing, so they must stay alive and
    // unresized until the cook call returns.
    points.data = data.vertices.data();
    points.stride = sizeof(Vector3f);
    points.count = static_cast<uint32_t>(data.vertices.size());
    if (convex)
    {
        // A hull is computed from the points alone: the triangle indices are not handed over, and
        // the mirrored bit has no effect on this path.
        kit3d::ConvexMeshDesc description;
        description.points = points;
        description.flags = kit3d::eCOMPUTE_CONVEX;
        description.vertexLimit = kit3d::kConvexVertexLimit;
        return cooking->cookConvexMesh(description, stream);
    }
    kit3d::TriangleMeshDesc description;
    description.points = points;
    description.triangles.data = data.indices.data();
    // One triangle is three 16-bit indices, 6 bytes apart from the next; 36 indices make 12
    // triangles, and the division drops an incomplete last one.
    description.triangles.stride = 3 * sizeof(uint16_t);
    description.triangles.count = static_cast<uint32_t>(data.indices.size() / 3);
    description.flags = kit3d::e16_BIT_INDICES | ((transformFlags & kMirroredScale) != 0 ? kit3d::eFLIPNORMALS : 0u);
    description.convexEdgeThreshold = 0.001f;
    return cooking->cookTriangleMesh(description, stream);
}

// Empties the array and asks for its storage back. An empty array is how a bake tells its caller
// that it failed.
void FreeBytes(dynamic_array<uint8_t>& bytes)
{
    bytes.clear();
    bytes.shrink_to_fit();
}

// Engine start-up's second list: the module has nothing to do there.
void NothingAtModuleListOne() {}

// The flag must match the way the stream was cooked, since hulls and triangle meshes have
// different formats and different kit readers.
CollisionMesh* CreateFromStream(bool convex, MemoryStream& stream)
{
    kit3d::Physics* physics = GetPhysicsSDK();
    if (physics == nullptr)
        return nullptr;
    if (convex)
        return ToCollisionMesh(physics->createConvexMesh(stream));
    return ToCollisionMesh(physics->createTriangleMesh(stream));
}
}

Rigidbody* PhysicsModule::AsRigidbody(Object& object)
{
    // The class is checked before the cast, because a static_cast verifies nothing itself; classes
    // derived from Rigidbody pass too.
    return ClassRegistry::IsDerivedFrom(object.GetClassID(), Rigidbody::kClassID) ? static_cast<Rigidbody*>(&object)
                                                                                  : nullptr;
}

// Each setter applies its own rules: a rotation that is not unit length is logged and dropped
// while the rest still applies, and velocities along frozen axes become 0.
void PhysicsModule::SetRigidbodyState(Rigidbody& body, const RigidbodyState& state)
{
    body.SetPosition(state.position);
    body.SetRotation(state.rotation);
    body.SetVelocity(state.velocity);
    body.SetAngularVelocity(state.angularVelocity);
}

// Without a kit actor the getters answer zero vectors and the identity rotation, so every field is
// written in any case.
void PhysicsModule::GetRigidbodyState(Rigidbody& body, RigidbodyState& state)
{
    state.position = body.GetPosition();
    state.rotation = body.GetRotation();
    state.velocity = body.GetVelocity();
    state.angularVelocity = body.GetAngularVelocity();
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Rigidbody& body)
{
    return body.GetVelocity();
}

Vector3f PhysicsModule::GetGravity()
{
    if (PhysicsManager* manager = GetPhysicsManagerIfAny())
        return manager->GetGravity();
    return PhysicsManager::kDefaultGravity;
}

void PhysicsModule::SetCapsuleHeight(Collider& capsuleCollider, float height)
{
    // The class must match exactly, unlike in AsRigidbody: a class derived from the capsule
    // collider would be refused as well.
    if (capsuleCollider.GetDynamicClassID() != CapsuleCollider::kClassID)
    {
        ErrorString("Only a capsule collider has a capsule height", capsuleCollider.GetInstanceID());
        return;
    }
    static_cast<CapsuleCollider&>(capsuleCollider).SetHeight(height);
}

ScriptingObjectPtr PhysicsModule::ConvertContactToScripting(const CollisionReport& report)
{
    // The leading :: selects the free function. Without it the name would find this method, which
    // would call itself without end.
    return ::ConvertContactToScripting(report);
}

int32_t PhysicsModule::GetColliderMaterial(Collider& collider)
{
    return collider.GetMaterialInstanceID();
}

int32_t PhysicsModule::GetMeshColliderMesh(MeshCollider& collider)
{
    return collider.GetSharedMeshInstanceID();
}

CollisionMesh* PhysicsModule::CreateCollisionMesh(Mesh& mesh, CollisionMeshKind kind, const Matrix4x4f& transform,
                                                  int32_t transformFlags)
{
    const bool convex = kind == CollisionMeshKind::kConvexMesh;
    MemoryStream stream(0);
    if (!CookMesh(mesh, convex, &transform, transformFlags, stream))
        return nullptr;
    return CreateFromStream(convex, stream);
}

void PhysicsModule::BakeCollisionMesh(Mesh& mesh, bool convex, int32_t targetPlatform, dynamic_array<uint8_t>& bytes)
{
    kit3d::Cooking* cooking = GetPhysicsCooking();
    if (cooking == nullptr)
    {
        FreeBytes(bytes);
        return;
    }
    // The cooking object is shared with CreateCollisionMesh, so the target's parameters may stay
    // only for this one cook; otherwise meshes made afterwards would be cooked for another
    // platform.
    const kit3d::CookingParams previous = cooking->getParams();
    kit3d::CookingParams forTarget = previous;
    forTarget.targetPlatform = targetPlatform;
    cooking->setParams(forTarget);
    MemoryStream stream(0);
    // No transform goes in, so baked data stays in the mesh's own space.
    if (CookMesh(mesh, convex, nullptr, 0, stream))
    {
        bytes.resize_uninitialized(stream.GetWrittenLength());
        std::memcpy(bytes.data(), stream.GetData(), stream.GetWrittenLength());
    }
    else
        FreeBytes(bytes);
    // Reached after success and failure alike; an early return added above would leave the
    // target's parameters in force.
    cooking->setParams(previous);
}

void PhysicsModule::ReleaseKitObject(kit3d::Base* object)
{
    if (object != nullptr)
        object->release();
}

kit3d::HeightField* PhysicsModule::CreateHeightField(const kit3d::HeightFieldDesc& description)
{
    kit3d::Physics* physics = GetPhysicsSDK();
    return physics != nullptr ? physics->createHeightField(description) : nullptr;
}

void PhysicsModule::ReleaseTriangleMesh(CollisionMesh* mesh)
{
    // The handle does not say which kind it is, so the caller must pick the release function that
    // matches how the mesh was made.
    if (mesh != nullptr)
        ToKitTriangleMesh(mesh)->release();
}

void PhysicsModule::ReleaseConvexMesh(CollisionMesh* mesh)
{
    if (mesh != nullptr)
        ToKitConvexMesh(mesh)->release();
}

CollisionMesh* PhysicsModule::CreateMeshFromBakedData(bool convex, const void* data, size_t size)
{
    // The stream takes a 32-bit length, so larger sizes are refused before the cast cuts them:
    // 4294967296 would become 0.
    if (data == nullptr || size == 0 || size > UINT32_MAX)
        return nullptr;
    MemoryStream stream(data, static_cast<uint32_t>(size));
    return CreateFromStream(convex, stream);
}

void PhysicsModule::FreeBakedData(uint8_t* data)
{
    // The bytes must come from new[]; null is allowed.
    delete[] data;
}

void RegisterPhysicsModuleCallbacks(ModuleCallbacks& callbacks)
{
    callbacks.initialize.Register(&CreatePhysicsModule);
    callbacks.list1.Register(&NothingAtModuleListOne);
    callbacks.cleanup.Register(&DestroyPhysicsModule);
}

void CreatePhysicsModule()
{
    // A repeated call keeps the module that is already registered.
    if (GetPhysicsModule() != nullptr)
        return;
    SetPhysicsModule(KS_NEW_ALIGNED(PhysicsModule, MemoryLabel::Physics, kMeshModuleAlignment)());
}

void DestroyPhysicsModule()
{
    IPhysics* module = GetPhysicsModule();
    // Unregistered before it is deleted, so GetPhysicsModule does not hand out a module that is
    // being destroyed.
    SetPhysicsModule(nullptr);
    if (module != nullptr)
        KS_DELETE(module, MemoryLabel::Physics);
}

// The tangents are ignored; the write-back to the skinned mesh happens only when the caller asks
// for the post step.
void PhysicsModule::UpdateClothFromSkinnedMesh(Cloth& cloth, void* vertices, void* normals, void*, uint32_t stride,
                                               bool runPostStep)
{
    cloth.UpdateFromSkinnedMesh(vertices, normals, stride);
    if (runPostStep)
        cloth.WriteBackToSkinnedMesh();
}

bool PhysicsModule::GetClothWorldBounds(Cloth& cloth, AABB& bounds)
{
    // Without a kit cloth the caller's bounds stay as they were.
    if (cloth.GetKitCloth() == nullptr)
        return false;
    bounds = cloth.GetWorldBounds();
    return true;
}
