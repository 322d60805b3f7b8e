/*
 * Keeps what is needed to draw a particle system: render settings, up to kMaxParticleMeshes meshes
 * with their triangle lists, and the bounds used for culling. Loaded mesh references are resolved
 * into a packed cache of raw pointers, and a list node in each cached mesh lets its deletion clear
 * the matching entries. Bounds arrive from outside through SetLocalAABB and are turned into world
 * space when the transform information is updated. The particle system is looked up on the same
 * game object at each use and never stored, so each caller copes with there being none.
 */
#include "Runtime/Particles/ParticleSystemRenderer.h"

#include "Runtime/CoreServices/Geometry/TriangleStrip.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <algorithm>
#include <cstring>

namespace
{
// A message without data becomes a null mesh, which OnMeshDeleted ignores.
void HandleParticleMeshDeleted(Object* receiver, int32_t, MessageData* data)
{
    Mesh* mesh = data != nullptr ? static_cast<Mesh*>(data->value.pointerValue) : nullptr;
    static_cast<ParticleSystemRenderer*>(receiver)->OnMeshDeleted(mesh);
}

// The triangle list of a one-sub-mesh mesh: a list as it is, a strip turned into a list, nothing
// for other topologies. Triangles naming a vertex the mesh does not have are dropped, since the
// geometry jobs read the vertices by these indices.
void BuildParticleMeshTriangles(const Mesh& mesh, dynamic_array<uint16_t>& triangles)
{
    triangles.clear();
    const SharedMeshData& data = mesh.GetSharedMeshData();
    // Reads the first sub-mesh unchecked, so the caller must make sure there is one.
    const SubMesh& subMesh = data.m_SubMeshes[0];
    const uint16_t* indices = mesh.GetSubMeshIndexPointer(0);
    if (indices == nullptr || subMesh.indexCount == 0)
        return;
    if (subMesh.topology == kPrimitiveTriangles)
        triangles.assign(indices, indices + subMesh.indexCount - subMesh.indexCount % 3);
    else if (subMesh.topology == kPrimitiveTriangleStrip)
    {
        // The list is sized by the strip's triangle count before the conversion writes into it,
        // because the target is a bare pointer that cannot grow.
        triangles.resize_uninitialized(CountStripTriangles(indices, subMesh.indexCount) * 3);
        DestripToList(indices, subMesh.indexCount, triangles.data());
    }
    const uint32_t vertexCount = data.m_VertexData.GetVertexCount();
    size_t kept = 0;
    // Packs the kept triangles towards the front in place. With 4 vertices, the triangle 0, 1, 4
    // is dropped and the next valid one takes its place. Adding 2 to t, rather than subtracting
    // from the size, keeps an empty list from wrapping around.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        if (triangles[t] >= vertexCount || triangles[t + 1] >= vertexCount || triangles[t + 2] >= vertexCount)
            continue;
        // Until a triangle has been dropped, source and target are the same entries, which memmove
        // allows and memcpy does not.
        std::memmove(&triangles[kept], &triangles[t], 3 * sizeof(uint16_t));
        kept += 3;
    }
    triangles.resize_uninitialized(kept);
}
}

void ParticleSystemRenderer::InitializeClass()
{
    // The handler casts the message's pointer to a Mesh, so the class named here has to agree with
    // that cast.
    RegisterMessageHandler(kClassID, kOnDidModifyMeshDelete, &HandleParticleMeshDeleted, Mesh::kClassID);
}

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererParticleSystem, label, mode),
      m_MeshUserNodes{ListNode<Object>(this), ListNode<Object>(this), ListNode<Object>(this), ListNode<Object>(this)}
{
    m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // Only the particle system's bounds hand-off makes it eligible for the scene.
    SetRenderable(false);
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

int32_t ParticleSystemRenderer::GetDynamicClassID() const
{
    return kClassID;
}

void ParticleSystemRenderer::CleanupBeforeDelete()
{
    // The nodes are members of this object, so they must leave the meshes' lists before it goes
    // away; otherwise those lists would point into freed memory.
    for (ListNode<Object>& node : m_MeshUserNodes)
        node.RemoveFromList();
    Super::CleanupBeforeDelete();
}

void ParticleSystemRenderer::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    // Loading fills only the references; the raw pointers, triangles and largest extent are
    // derived from them here.
    RebuildMeshCache();
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // The minimum is settled first because the maximum is measured against it. A minimum of 0.5
    // with a maximum of 0.2 gives 0.5 for both, and a NaN minimum becomes 0.
    m_Settings.minParticleSize = m_Settings.minParticleSize > 0.0f ? m_Settings.minParticleSize : 0.0f;
    m_Settings.maxParticleSize = m_Settings.minParticleSize < m_Settings.maxParticleSize ? m_Settings.maxParticleSize
                                                                                         : m_Settings.minParticleSize;
    m_Settings.normalDirection = std::clamp(m_Settings.normalDirection, 0.0f, 1.0f);
}

void ParticleSystemRenderer::ResetSettings()
{
    m_Settings = ParticleRenderSettings();
    for (int j = 0; j < kMaxParticleMeshes; ++j)
    {
        m_MeshReferences[j] = PPtr<Mesh>();
        m_Triangles[j].clear();
        // The node goes together with the reference, so a mesh no longer named here stops counting
        // this renderer among its users.
        m_MeshUserNodes[j].RemoveFromList();
    }
    m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void ParticleSystemRenderer::Reset()
{
    Super::Reset();
    ResetSettings();
}

ParticleSystem* ParticleSystemRenderer::GetParticleSystem() const
{
    const Kestrum::GameObject* host = GetGameObjectPtr();
    return host != nullptr ? host->QueryComponent<ParticleSystem>() : nullptr;
}

// Checks for the system on every update, since the component can be added or removed during the
// renderer's life. The base update runs in both cases and comes last, after the changes above are
// made.
void ParticleSystemRenderer::UpdateRenderer()
{
    if (GetParticleSystem() != nullptr)
    {
        SetRenderable(true);
        SetBoundsDirty();
    }
    else
        QueueSceneUpdate(false);
    Super::UpdateRenderer();
}

// The box is in the space the particles are simulated in; ComputeWorldAABB decides whether it
// still has to be transformed.
void ParticleSystemRenderer::SetLocalAABB(const AABB& bounds)
{
    m_LocalAABB = bounds;
    SetBoundsDirty();
    QueueSceneUpdate(true);
}

AABB ParticleSystemRenderer::ComputeWorldAABB() const
{
    ParticleSystem* system = const_cast<ParticleSystem*>(GetParticleSystem());
    if (system == nullptr)
        return TransformAABB(m_LocalAABB, m_LocalToWorld);
    // Particles that do not move with the transform already have world positions, so applying a
    // matrix would displace their box.
    if (!system->GetReadOnlyState().moveWithTransform)
        return m_LocalAABB;
    // The particles are drawn through the emitter's matrix, which takes the transform's scale as
    // the system's scaling mode says.
    Transform* transform = system->GetGameObjectPtr() != nullptr ? system->GetGameObjectPtr()->GetTransform() : nullptr;
    return TransformAABB(m_LocalAABB,
                         transform != nullptr ? system->ComputeSimulationToWorld(*transform) : m_LocalToWorld);
}

void ParticleSystemRenderer::BecameVisible()
{
    Super::BecameVisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->OnBecameVisible();
}

void ParticleSystemRenderer::BecameInvisible()
{
    Super::BecameInvisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->OnBecameInvisible();
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    Transform* transform = GetTransformForRendering();
    if (m_TransformDirty != 0 && transform != nullptr)
        m_TransformType = static_cast<int32_t>(transform->GetLocalToWorldMatrix(m_LocalToWorld));
    // Done on every call, even with an unchanged transform, because moving particles change the
    // box by themselves. It follows the matrix refresh because the box may be computed from that
    // matrix.
    m_WorldAABB = ComputeWorldAABB();
}

// Packs the usable meshes to the front, so a cache index need not equal a reference index.
// References of none, A, a mesh with two sub-meshes and C give the cache A, C, null, null.
void ParticleSystemRenderer::RebuildMeshCache()
{
    m_Settings.maxMeshExtent = 0.0f;
    int accepted = 0;
    for (int j = 0; j < kMaxParticleMeshes; ++j)
    {
        m_Settings.meshes[j] = nullptr;
        // All nodes are detached before any is linked again, so none stays in the list of a mesh
        // from an earlier build.
        m_MeshUserNodes[j].RemoveFromList();
    }
    for (int j = 0; j < kMaxParticleMeshes; ++j)
    {
        Mesh* mesh = m_MeshReferences[j].Deref();
        if (mesh == nullptr)
            continue;
        if (mesh->GetSubMeshCount() != 1)
        {
            // The count of accepted meshes never exceeds j, so this cannot clear a list already
            // filled in this pass.
            m_Triangles[j].clear();
            continue;
        }
        m_Settings.meshes[accepted] = mesh;
        BuildParticleMeshTriangles(*mesh, m_Triangles[accepted]);
        // One node per mesh: a mesh named twice tells the renderer once, which clears both entries.
        bool listed = false;
        // Looks only at entries before the current one, which already holds this mesh and would
        // otherwise always match.
        for (int k = 0; k < accepted; ++k)
            listed = listed || m_Settings.meshes[k] == mesh;
        if (!listed)
            mesh->AddUser(m_MeshUserNodes[accepted]);
        // The largest length of an extent vector over all accepted meshes: an extent of (3, 4, 0)
        // counts as 5.
        m_Settings.maxMeshExtent = std::max(m_Settings.maxMeshExtent, Magnitude(mesh->GetLocalAABB().m_Extent));
        ++accepted;
    }
    // Drops lists left from an earlier build that had more meshes.
    for (int j = accepted; j < kMaxParticleMeshes; ++j)
        m_Triangles[j].clear();
}

// Clears every entry holding the mesh but does not close the gaps, so a null can lie between two
// live meshes until the next rebuild. The largest extent also keeps its old value until then.
void ParticleSystemRenderer::OnMeshDeleted(Mesh* mesh)
{
    for (int j = 0; j < kMaxParticleMeshes; ++j)
    {
        // Without the null test, a null mesh would match every empty entry.
        if (mesh == nullptr || m_Settings.meshes[j] != mesh)
            continue;
        m_Settings.meshes[j] = nullptr;
        m_Triangles[j].clear();
        m_MeshUserNodes[j].RemoveFromList();
    }
}

template<class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    // A remapper gets only the base class's data and the mesh references; the plain settings are
    // passed over.
    if constexpr (!TransferFunction::kIsRemapper)
    {
        transfer.Transfer(m_Settings.renderMode, "m_RenderMode");
        transfer.Transfer(m_Settings.sortMode, "m_SortMode");
        transfer.Transfer(m_Settings.minParticleSize, "m_MinParticleSize");
        transfer.Transfer(m_Settings.maxParticleSize, "m_MaxParticleSize");
        transfer.Transfer(m_Settings.cameraVelocityScale, "m_CameraVelocityScale");
        transfer.Transfer(m_Settings.velocityScale, "m_VelocityScale");
        transfer.Transfer(m_Settings.lengthScale, "m_LengthScale");
        transfer.Transfer(m_Settings.sortingFudge, "m_SortingFudge");
        transfer.Transfer(m_Settings.normalDirection, "m_NormalDirection");
        transfer.Transfer(m_Settings.renderAlignment, "m_RenderAlignment");
        transfer.Transfer(m_Settings.pivot, "m_Pivot", kMetaFlowStyle);
    }
    // The cached pointers and triangles are not transferred, since AwakeFromLoad builds them again
    // from these four references.
    transfer.Transfer(m_MeshReferences[0], "m_Mesh");
    transfer.Transfer(m_MeshReferences[1], "m_Mesh1");
    transfer.Transfer(m_MeshReferences[2], "m_Mesh2");
    transfer.Transfer(m_MeshReferences[3], "m_Mesh3");
}

IMPLEMENT_OBJECT_TRANSFER(ParticleSystemRenderer)
