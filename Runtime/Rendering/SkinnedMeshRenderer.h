#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/Rendering/Renderer.h"

#include <cstdint>

class Cloth;
class GfxBuffer;
class GfxDevice;
class GPUSkinPoseBuffer;
class Mesh;
class Transform;
struct Matrix4x4f;
struct SkinMeshInfo;
class RenderNodeQueue;

// Skins every renderer of the per-frame skin list that drives no cloth: all are prepared first, and
// their CPU work goes to the device as one batch of jobs.
void UpdateAllSkinnedMeshes();

// Draws a mesh deformed each frame by its bones (one transform per bind pose) and its weighted
// blend shapes; the deformed vertices go into the renderer's own vertex buffer, which replaces the
// mesh's first stream when drawing.
//
// Serialized: the renderer part, then "m_Quality" ... "m_DirtyAABB" (see Transfer).
class SkinnedMeshRenderer : public Renderer
{
public:
    typedef Renderer Super;
    static constexpr int32_t kClassID = 137;
    static constexpr char kClassName[] = "SkinnedMeshRenderer";

    // Flags of PrepareSkin.
    enum PrepareFlags : uint32_t
    {
        kNoDeviceBuffer = 1,
        kOutputToCpuVertices = 2,
        kAllowGPU = 8,
    };

    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    // The mesh messages and the blend-shape animation binding.
    static void InitializeClass();
    static void CleanupClass();

    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()
    void AwakeFromLoad(int32_t mode) override;
    void CleanupBeforeDelete() override;
    void Reset() override;

    void SetMesh(Mesh* mesh);
    Mesh* GetMesh() const;
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    // Forgets a mesh that is being destroyed.
    void OnMeshDeleted();
    // Checks the mesh's blend shapes again after it changed.
    void OnMeshModified();

    void SetBones(const dynamic_array<PPtr<Transform>>& bones);
    const dynamic_array<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetRootBone(Transform* root);
    // The transform m_RootBone names, else the one the renderer draws with.
    Transform* GetSkinRootTransform() const;
    int32_t GetQuality() const { return m_Quality; }
    void SetQuality(int32_t quality) { m_Quality = quality; }
    // m_Quality made 1, 2 or 4 (0 takes the current quality level's setting).
    int32_t GetBonesPerVertex() const;

    int32_t GetBlendShapeCount() const { return m_BlendShapeCount; }
    // 0 for an index past the weights or the channels.
    float GetBlendShapeWeight(int32_t index) const;
    // An index below the channel count grows the weights with zeros to reach it; others are logged.
    void SetBlendShapeWeight(int32_t index, float value);

    // Bone world matrices: false without bones to read or when count exceeds them; a bone that
    // does not resolve gives identity.
    bool GetBoneWorldMatrices(Matrix4x4f* output, int32_t count) const;
    // rootInverse x bone world x bind pose for each of count bones.
    bool GetSkinMatrices(const Matrix4x4f& rootInverse, Matrix4x4f* output, int32_t count) const;
    bool CanSkinOnGPU() const;

    // The deformation record of this renderer's current state, or null when nothing can be skinned.
    SkinMeshInfo* PrepareSkin(uint32_t flags);
    // Executes a GPU record at once, or appends a device job request for a CPU one; the request
    // writes exactly the record's vertexCount x stride bytes of the skinned buffer.
    void SubmitSkin(SkinMeshInfo* info, bool isLast, GfxDevice& device, GfxBufferJobRequest* requests,
                    int32_t& requestCount);
    // Skins now, before a draw; false when nothing could be prepared.
    bool SkinNow();
    void WaitForSkinJob();
    GfxBuffer* GetSkinnedVertexBuffer() const { return m_SkinnedVertexBuffer; }
    const dynamic_array<uint8_t>& GetCpuVertices() const { return m_CpuVertices; }

    // The root's translation and rotation as world matrix (skinned vertices carry the scale), the
    // bounds from the bones (or the mesh without bone weights) and a transform type that asks for
    // normalised normals whenever more than one bone blends.
    void UpdateTransformInfo() override;
    // The union of the mesh's per-bone boxes under the matrices; false without a mesh, when a bone
    // index reaches count or when the mesh has fewer boxes than count.
    bool ComputeBoneBounds(const Matrix4x4f* matrices, int32_t count, AABB& bounds);
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update) { m_UpdateWhenOffscreen = update; }
    const AABB& GetSkinBounds() const { return m_AABB; }

    // Skins when needed and queues a node drawn on its own (skinned nodes never batch); -1 without
    // a mesh or when skinning fails.
    int32_t AddAsRenderNode(RenderNodeQueue& queue);

    // Draws one subset with the skinned vertices in place of the mesh's first stream.
    void Render(int32_t subsetIndex, const ShaderChannelAssignments& channels);
    void Render(int subsetIndex) override;
    // The render loops' draw: the pass's channels pick the mesh streams the skinned ones join.
    void RenderWithChannels(int subsetIndex, const ShaderChannelAssignments& channels) override
    {
        Render(subsetIndex, channels);
    }
    // Seen by a camera: skinned before its next draw and every frame while seen.
    void BecameVisible() override;
    void BecameInvisible() override;
    void UpdateRenderer() override;
    void Deactivate(int32_t reason) override;
    // In the per-frame skin list exactly while visible, enabled and active.
    void UpdateSkinListMembership(bool active);
    bool IsInSkinList() const { return m_SkinListNode.IsInList(); }

    // The cloth that simulates this renderer's vertices (set and cleared by the cloth), or null.
    // While one is set the renderer skins for it: the cloth gets the skinned vertices and writes
    // its simulated ones back before they are uploaded.
    Cloth* GetCloth() const { return m_Cloth; }
    void SetCloth(Cloth* cloth) { m_Cloth = cloth; }
    // Skins at once on this thread and hands the vertices to the cloth, which writes back at once.
    void SkinForCloth();
    // Hands the skinned CPU vertices (normals and tangents where the mesh has them) to the
    // physics module's cloth; with runPostStep the cloth writes back at once.
    void PassVerticesToCloth(bool runPostStep);
    // Skins every renderer of the skin list that drives a cloth, hands each one's vertices to its
    // cloth and lists the renderers.
    static void UpdateClothSkinning(dynamic_array<SkinnedMeshRenderer*>& renderers);
    // After the cloth step: each listed renderer's written-back vertices into its vertex buffer,
    // and its bounds from the cloth's.
    static void UploadClothVertices(const dynamic_array<SkinnedMeshRenderer*>& renderers);

    // Renderers without bone transforms whose mesh has bind poses are driven by an animator's
    // skeleton, which the installed skin matrix source finds; the mesh must name one bone per bind
    // pose ("Bones do not match bindpose." is logged otherwise). Without an animation module
    // offering skeletons nothing is bound.
    bool BindToAnimator();
    // Forgets the animator and the bone mapping (waiting for its evaluation first).
    void ClearAnimatorBinding();
    Kestrum::Component* GetBoundAnimator() const { return m_Animator; }
    // The skeleton node of each mesh bone; empty while not bound.
    const dynamic_array<uint16_t>& GetBoneMapping() const { return m_BoneMapping; }

private:
    static void OnAnimatorEvent(void* userData, Object* sender, int32_t eventKind);
    // The bone matrices the bound animator's skeleton gives, relative to the root node.
    bool GetAnimatorSkinMatrices(Matrix4x4f* output, int32_t count) const;

    void UpdateCachedMesh();

    ListNode<Object> m_MeshUserNode;
    ListNode<SkinnedMeshRenderer> m_SkinListNode;
    uint32_t m_SkinJobFence;
    GfxJobOutput m_SkinJobOutput;
    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh;
    dynamic_array<PPtr<Transform>> m_Bones;
    PPtr<Transform> m_RootBone;
    int32_t m_BlendShapeCount;
    // The cached mesh's blend shapes passed the check; otherwise they are not applied.
    bool m_BlendShapesValid;
    dynamic_array<float> m_BlendShapeWeights;
    // Skinned vertices kept on the CPU (kOutputToCpuVertices).
    dynamic_array<uint8_t> m_CpuVertices;
    AABB m_AABB;
    int32_t m_Quality;
    bool m_UpdateWhenOffscreen;
    bool m_DirtyAABB;
    bool m_NeedsSkin;
    GfxBuffer* m_SkinnedVertexBuffer;
    uint32_t m_SkinnedBufferUsage;
    uint64_t m_SkinnedBufferSize;
    GPUSkinPoseBuffer* m_GpuPoseBuffer;
    // The animator whose skeleton drives the bones when the renderer has no bone transforms.
    Kestrum::Component* m_Animator = nullptr;
    dynamic_array<uint16_t> m_BoneMapping{MemoryLabel::DynamicArray};
    uint32_t m_RootSkeletonIndex = 0;
    Cloth* m_Cloth = nullptr;
};
