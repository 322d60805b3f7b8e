/*
 * Builds a collider's shape from a mesh asset, either with the collision mesh the asset shares or
 * with a private one cooked for this collider. GetKitMesh makes that choice, Create and
 * ScaleChanged put the result on the shape, and m_PrivateKitMesh remembers whether the mesh in use
 * must be released here. Setters, loading and mesh messages lead back to the same creation and
 * cleanup. While built, the collider is linked into the mesh's user list, and a configuration that
 * cannot have a shape leaves a deferred message with the physics manager.
 */
#include "Runtime/Physics/MeshCollider.h"

#include "Platform/PhysX/KitGeometry.h"
#include "Platform/PhysX/KitMeshes.h"
#include "Platform/PhysX/KitShape.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Physics/CollisionMeshHandles.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <cmath>

namespace
{
constexpr char kNonKinematicMessage[] =
    "Non-convex MeshCollider with non-kinematic Rigidbody is not supported.\nIf you want to use a non-convex mesh "
    "either make the Rigidbody kinematic or remove the Rigidbody component.";
constexpr char kConcaveTriggerMessage[] =
    "Non-convex MeshCollider cannot be used as a trigger.\nIf you want to use this mesh as a trigger you have to make "
    "the MeshCollider convex.";
constexpr char kConcaveTriggerError[] = "Triggers on concave MeshColliders are not supported";
constexpr char kNotReadableError[] =
    "This MeshCollider requires the mesh to be marked as readable in order to be usable with the given transform.";
constexpr char kScaleFailedWarning[] =
    "Setting scale failed, ignoring request. Please check all scaling axes are non-zero.";

// The cast relies on InitializeClass registering this handler under MeshCollider's own class ID.
// The shape is dropped because its geometry comes from the mesh being deleted.
void HandleMeshDeleted(Object* receiver, int32_t, MessageData*)
{
    static_cast<MeshCollider*>(receiver)->Cleanup();
}

void HandleMeshModified(Object* receiver, int32_t, MessageData*)
{
    static_cast<MeshCollider*>(receiver)->MeshChanged();
}

// A world scale the mesh's shared collision mesh cannot take as a per-axis mesh scale: skewed
// (a rotation under a non-uniform scale) or mirrored.
bool NeedsBakedScale(const Matrix4x4f& m, uint32_t scaleBits)
{
    // Under a uniform scale a rotation leaves no skew, so the matrix needs no look.
    if ((scaleBits & kNonUniformScaleTransform) == 0)
        return false;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            // The tolerance absorbs rounding: an off-diagonal 0.005 is ignored, 0.02 forces a
            // bake. A diagonal of (2, 1, -1) forces one too, through the test for mirroring below.
            if (row != column && std::fabs(m.Get(row, column)) > 0.01f)
                return true;
            if (row == column && m.Get(row, column) < 0.0f)
                return true;
        }
    return false;
}

// Asks the shape itself, trying both kinds, since m_Convex may already have changed after the
// shape was built. Null for a shape of neither kind.
kit3d::Base* KitMeshOfShape(const kit3d::Shape& shape)
{
    kit3d::ConvexMeshGeometry convex;
    if (shape.getConvexMeshGeometry(convex))
        return convex.convexMesh;
    kit3d::TriangleMeshGeometry triangles;
    if (shape.getTriangleMeshGeometry(triangles))
        return triangles.triangleMesh;
    return nullptr;
}
}

void MeshCollider::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnDidModifyMeshDelete, &HandleMeshDeleted, kNoMessageParameter);
    RegisterMessageHandler(kClassID, kOnDidModifyMesh, &HandleMeshModified, kNoMessageParameter);
}

MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_MeshUser(this)
{
    // The record lives inside the collider and points back to it, so it has to leave the manager's
    // list before the collider goes.
    m_PendingMessage.collider = this;
}

MeshCollider::~MeshCollider() = default;

// The order of these calls is the serialized layout. Align pads after the bool so that the mesh
// reference starts on an aligned position.
template<class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}

IMPLEMENT_OBJECT_TRANSFER(MeshCollider)

MeshCollider::KitMeshChoice MeshCollider::GetKitMesh()
{
    // Returned as it is, with a null mesh, whenever no kit mesh can be had; callers test the mesh
    // pointer.
    KitMeshChoice choice;
    Mesh* mesh = m_Mesh.Deref();
    if (mesh == nullptr || mesh->GetSharedMeshData().m_VertexData.GetVertexCount() == 0 ||
        mesh->GetPrimitiveCount() == 0)
        return choice;
    Transform& transform = GetTransformRef();
    Matrix4x4f localToWorld;
    const uint32_t scaleBits = transform.GetLocalToWorldMatrix(localToWorld);
    const Matrix4x4f scale = transform.GetWorldScaleMatrix();
    IPhysics* physics = GetPhysicsModule();
    if (physics == nullptr)
        return choice;
    // A dirty mesh takes this path even under a plain scale, since its shared collision mesh no
    // longer matches its vertices.
    if (NeedsBakedScale(scale, scaleBits) || mesh->IsCollisionMeshDirty())
    {
        if (!mesh->GetIsReadable())
        {
            ErrorString(kNotReadableError, GetInstanceID());
            return choice;
        }
        const CollisionMeshKind kind = m_Convex ? CollisionMeshKind::kConvexMesh : CollisionMeshKind::kTriangleMesh;
        // The scale goes into the cooked vertices, so choice.scale keeps its default; setting it
        // as well would scale twice. A failed cook gives a null mesh, which ReleaseIfPrivate
        // accepts.
        choice.mesh = ToKitMesh(physics->CreateCollisionMesh(*mesh, kind, scale, static_cast<int32_t>(scaleBits)));
        choice.isPrivate = true;
        return choice;
    }
    CollisionMesh* shared = m_Convex ? mesh->GetConvexCollisionMesh() : mesh->GetTriangleCollisionMesh();
    choice.mesh = ToKitMesh(shared);
    // Just the diagonal is needed, as a scale with real skew went the other way: a world scale of
    // (2, 1, 3) passes through as those three factors.
    choice.scale = Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
    return choice;
}

// Shared kit meshes come from the Mesh, which other colliders may be using, so they are left
// alone.
void MeshCollider::ReleaseIfPrivate(kit3d::Base* mesh, bool isPrivate)
{
    if (isPrivate && mesh != nullptr)
        mesh->release();
}

// There is one record per collider, so a newer message replaces a pending one. Without a manager
// nothing is queued.
void MeshCollider::Defer(const char* message)
{
    m_PendingMessage.text = message;
    if (PhysicsManager* manager = GetPhysicsManagerIfAny())
        manager->DeferMeshColliderMessage(m_PendingMessage);
}

void MeshCollider::Create(const Rigidbody* ignoreRigidbody)
{
    if (GetShape() != nullptr)
        Cleanup();
    // Noted before the mesh is resolved; SetSharedMesh compares against it to tell whether a
    // rebuild is due.
    m_BuiltMesh = m_Mesh.GetInstanceID();
    const KitMeshChoice choice = GetKitMesh();
    if (choice.mesh == nullptr)
        return;
    Mesh* mesh = m_Mesh.Deref();
    // An earlier attempt that ended without a shape can have left the collider linked, and the
    // Cleanup above is skipped in that case.
    m_MeshUser.RemoveFromList();
    mesh->AddUser(m_MeshUser);
    m_PendingMessage.node.RemoveFromList();
    m_PrivateKitMesh = choice.isPrivate;
    kit3d::MeshScale meshScale;
    meshScale.scale = kit3d::Vec3(choice.scale.x, choice.scale.y, choice.scale.z);
    if (m_Convex)
    {
        kit3d::ConvexMeshGeometry geometry;
        geometry.scale = meshScale;
        geometry.convexMesh = static_cast<kit3d::ConvexMesh*>(choice.mesh);
        CreateWithGeometry(geometry, ignoreRigidbody);
    }
    else
    {
        // Convex meshes skip these checks. A concave one gets a shape only without a body or on a
        // kinematic one, and only when it is not a trigger.
        const Rigidbody* body = FindAttachedRigidbody(ignoreRigidbody);
        if (body != nullptr && !body->GetIsKinematic())
            Defer(kNonKinematicMessage);
        else if (GetIsTrigger())
            Defer(kConcaveTriggerMessage);
        else
        {
            kit3d::TriangleMeshGeometry geometry;
            geometry.scale = meshScale;
            geometry.triangleMesh = static_cast<kit3d::TriangleMesh*>(choice.mesh);
            CreateWithGeometry(geometry, ignoreRigidbody);
        }
    }
    // Covers both a refused concave mesh and a failed placement: no shape holds the private mesh,
    // so no later Cleanup would find it to release it.
    if (GetShape() == nullptr)
    {
        ReleaseIfPrivate(choice.mesh, choice.isPrivate);
        m_PrivateKitMesh = false;
    }
    m_MeshChanged = false;
}

void MeshCollider::Cleanup()
{
    m_MeshUser.RemoveFromList();
    m_PendingMessage.node.RemoveFromList();
    if (GetShape() != nullptr)
    {
        // Fetched while the shape still exists, as the base Cleanup drops the shape and with it
        // the way to its mesh. The release comes after, when the shape no longer uses the mesh.
        kit3d::Base* mesh = KitMeshOfShape(*GetShape());
        Super::Cleanup();
        ReleaseIfPrivate(mesh, m_PrivateKitMesh);
        m_PrivateKitMesh = false;
    }
    m_MeshChanged = false;
}

void MeshCollider::ScaleChanged()
{
    kit3d::Shape* shape = GetShape();
    if (shape == nullptr)
        return;
    const KitMeshChoice choice = GetKitMesh();
    // The shape keeps its former geometry and scale, so collisions go on with the last size that
    // worked.
    if (choice.mesh == nullptr)
    {
        WarningString(kScaleFailedWarning, GetInstanceID());
        return;
    }
    const kit3d::Vec3 scale(choice.scale.x, choice.scale.y, choice.scale.z);
    // Read before setGeometry replaces it, or a private mesh could no longer be found for release.
    kit3d::Base* previous = KitMeshOfShape(*shape);
    kit3d::ConvexMeshGeometry convex;
    kit3d::TriangleMeshGeometry triangles;
    if (m_Convex && shape->getConvexMeshGeometry(convex))
    {
        convex.convexMesh = static_cast<kit3d::ConvexMesh*>(choice.mesh);
        convex.scale.scale = scale;
        shape->setGeometry(convex);
    }
    else if (!m_Convex && shape->getTriangleMeshGeometry(triangles))
    {
        triangles.triangleMesh = static_cast<kit3d::TriangleMesh*>(choice.mesh);
        triangles.scale.scale = scale;
        shape->setGeometry(triangles);
    }
    else
    {
        // The shape is of the other kind: the next creation brings them in line.
        ReleaseIfPrivate(choice.mesh, choice.isPrivate);
        return;
    }
    // m_PrivateKitMesh still describes the previous mesh here, which is why it is updated last.
    // Going from a baked to a shared mesh releases the baked one; staying on the same shared mesh
    // changes the scale alone.
    if (previous != choice.mesh)
        ReleaseIfPrivate(previous, m_PrivateKitMesh);
    m_PrivateKitMesh = choice.isPrivate;
}

void MeshCollider::TransformChanged(int32_t mask)
{
    if (GetShape() == nullptr)
    {
        // A collider without a shape tries again on every move.
        CreateIfActiveAndEnabled();
        return;
    }
    ApplyTransformChange(mask, kScaleChanged);
}

void MeshCollider::SetIsTrigger(bool isTrigger)
{
    // Mirrors the check in SetConvex, so neither setter can turn a collider into a concave
    // trigger. Loaded data can still hold that pair of values, so Create checks again.
    if (isTrigger && !m_Convex)
    {
        ErrorString(kConcaveTriggerError, GetInstanceID());
        return;
    }
    Super::SetIsTrigger(isTrigger);
}

void MeshCollider::SetConvex(bool convex)
{
    if (!convex && GetIsTrigger())
    {
        ErrorString(kConcaveTriggerError, GetInstanceID());
        return;
    }
    m_Convex = convex;
    CreateIfActiveAndEnabled();
}

void MeshCollider::SetSharedMesh(int32_t meshInstanceID)
{
    if (meshInstanceID == m_BuiltMesh && !m_MeshChanged)
        return;
    m_Mesh.SetInstanceID(meshInstanceID);
    CreateIfActiveAndEnabled();
}

void MeshCollider::CreateIfActiveAndEnabled()
{
    // An inactive or disabled collider just keeps the new values. The game object is tested first,
    // as a component may not be attached yet.
    if (GetGameObjectPtr() != nullptr && IsActive() && GetEnabled())
        Create(nullptr);
}

void MeshCollider::AwakeFromLoad(int32_t awakeMode)
{
    if (GetShape() != nullptr)
    {
        // Loading writes the fields directly, so the shape can lag behind them. Passing m_Convex
        // to its own setter rebuilds the shape as the other kind.
        if (m_Convex != (GetShape()->getGeometryType() == kit3d::GeometryType::eCONVEXMESH))
            SetConvex(m_Convex);
        // m_Mesh already holds the loaded ID, and the setter compares it with m_BuiltMesh. After a
        // rebuild just above the two agree, so the shape is not built twice.
        if (GetShape() != nullptr)
            SetSharedMesh(m_Mesh.GetInstanceID());
    }
    Super::AwakeFromLoad(awakeMode);
}

void MeshCollider::Reset()
{
    Super::Reset();
    if (Kestrum::GameObject* gameObject = GetGameObjectPtr())
        if (const auto* filter =
                static_cast<const MeshFilter*>(gameObject->QueryComponentDerivedFrom(MeshFilter::kClassID)))
            if (m_Mesh.GetInstanceID() == 0 && filter->GetSharedMeshInstanceID() != 0)
            {
                m_Mesh.SetInstanceID(filter->GetSharedMeshInstanceID());
                CreateIfActiveAndEnabled();
            }
    m_Convex = false;
    // Set after any creation above, which would clear it; SetSharedMesh then rebuilds even for the
    // mesh it already has.
    m_MeshChanged = true;
}

void MeshCollider::CleanupBeforeDelete()
{
    // Both list nodes are members of this object, so they are unlinked before it goes; the mesh
    // and the manager would otherwise keep links into freed memory.
    m_MeshUser.RemoveFromList();
    m_PendingMessage.node.RemoveFromList();
    Super::CleanupBeforeDelete();
}
