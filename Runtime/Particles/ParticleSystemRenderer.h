#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Particles/ParticleMeshGeometry.h"
#include "Runtime/Particles/ParticleRenderSettings.h"
#include "Runtime/Rendering/Renderer.h"

#include <cstddef>
#include <cstdint>

class Camera;
class Mesh;
class ParticleSystem;

// What one preparation left for drawing a renderer: where its vertices sit in which chunk, how
// many particles, the matrix to draw with, and the camera state the geometry was built for.
struct ParticleDrawRecord
{
    DynamicVBOChunkHandle chunk;
    uint32_t firstVertexByte = 0;
    uint32_t firstIndexByte = 0;
    uint32_t particleCount = 0;
    Matrix4x4f drawMatrix{};
    Matrix4x4f worldToClip{};
    uint32_t cullingMask = 0;
    // Mesh particles: the layout and chunks of the last preparation (its vertex data references
    // belong to the job; only the counts and the format are read here).
    MeshParticleDrawInfo meshInfo;
};

// Draws the particles of the ParticleSystem on its game object as camera-facing, stretched or
// ground-aligned quads. It keeps the drawing settings, the meshes it may instance (the usable ones
// of the four references, in order) and the bounds the system hands it each frame.
//
// Serialized: the renderer part, then "m_RenderMode" ... "m_Mesh3" (see Transfer), no version.
class ParticleSystemRenderer final : public Renderer
{
public:
    typedef Renderer Super;
    static constexpr int32_t kClassID = 199;
    static constexpr char kClassName[] = "ParticleSystemRenderer";

    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    // The mesh deletion message.
    static void InitializeClass();

    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()
    void CleanupBeforeDelete() override;
    void AwakeFromLoad(int32_t mode) override;
    // Sizes: the minimum at least 0, the maximum at least the minimum; the normal direction in [0, 1].
    void CheckConsistency() override;
    void Reset() override;

    // Without a particle system on the game object the renderer leaves the per-frame update.
    void UpdateRenderer() override;
    void UpdateTransformInfo() override;
    // The system suspends itself while unseen and catches up when seen again.
    void BecameVisible() override;
    void BecameInvisible() override;
    // Particles are drawn only with the vertex channels of the pass applied for them (below): the
    // vertex declaration follows what the shader reads.
    void Render(int) override {}
    // Prepares this renderer alone for the current camera and draws it.
    void RenderWithChannels(int subsetIndex, const ShaderChannelAssignments& channels) override;
    bool CanBatch() const override { return true; }
    // The batch renderer's run of particle renderers (one pass state): prepared for the current
    // camera where they are not yet, then drawn together (RenderMultiple below).
    bool RenderMultiple(const BatchRendererInstance* instances, size_t count,
                        const ShaderChannelAssignments& channels) override;
    float GetSortingDistanceBias() const override { return m_Settings.sortingFudge; }

    // The bounds of the particles in the system's simulation space; the renderer joins this
    // frame's renderer update.
    void SetLocalAABB(const AABB& bounds);
    const AABB& GetStoredLocalAABB() const { return m_LocalAABB; }
    // The stored bounds in world space: through the emitter's matrix when the particles move with
    // it, as they are when they are simulated in world space.
    AABB ComputeWorldAABB() const;

    // The usable meshes of the four references, in order, with their triangle lists.
    void RebuildMeshCache();
    void OnMeshDeleted(Mesh* mesh);
    Mesh* GetCachedMesh(int index) const { return m_Settings.meshes[index]; }
    const dynamic_array<uint16_t>& GetCachedTriangles(int index) const { return m_Triangles[index]; }
    float GetMaxMeshExtent() const { return m_Settings.maxMeshExtent; }

    // The settings with the cached meshes, as a render job copies them.
    const ParticleRenderSettings& GetSettings() const { return m_Settings; }
    ParticleRenderSettings& GetSettings() { return m_Settings; }
    PPtr<Mesh>& GetMeshReference(int index) { return m_MeshReferences[index]; }

    ParticleDrawRecord& GetDrawRecord() { return m_DrawRecord; }
    const ParticleDrawRecord& GetDrawRecord() const { return m_DrawRecord; }
    // The system on the same game object, or null.
    ParticleSystem* GetParticleSystem() const;

    // Turns the renderers a camera is about to draw into geometry jobs (ParticleRenderPath.cpp).
    static void PrepareForCamera(BaseRenderer* const* renderers, size_t count, Camera& camera);
    // Draws prepared particle renderers: one draw per distinct chunk, in list order.
    static void RenderMultiple(ParticleSystemRenderer* const* renderers, size_t count,
                               const ShaderChannelAssignments& channels);

private:
    void ResetSettings();
    // Prepares the renderers for the current camera (reusing this frame's geometry where it can)
    // and draws them; nothing without a current camera.
    static void PrepareAndRender(ParticleSystemRenderer* const* renderers, size_t count,
                                 const ShaderChannelAssignments& channels);

    ParticleRenderSettings m_Settings;
    PPtr<Mesh> m_MeshReferences[kMaxParticleMeshes];
    dynamic_array<uint16_t> m_Triangles[kMaxParticleMeshes];
    ListNode<Object> m_MeshUserNodes[kMaxParticleMeshes];
    ParticleDrawRecord m_DrawRecord;
};
