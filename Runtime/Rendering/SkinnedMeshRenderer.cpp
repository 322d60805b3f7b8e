/*
 * Deforms a mesh by bones and blend shapes and draws the result from a vertex buffer that each
 * renderer owns. UpdateAllSkinnedMeshes walks the list of visible, enabled and active renderers;
 * PrepareSkin collects matrices, weights and vertex layout in a SkinMeshInfo, and SubmitSkin sends
 * that record to the GPU or to a device job that fills the buffer. m_SkinJobFence stands for the
 * job in flight, and submitting, drawing and cleanup wait on it. Renderers with a cloth take
 * another route, through m_CpuVertices: UpdateClothSkinning deforms on the CPU and
 * UploadClothVertices later copies the result to the buffer. Bone matrices come from m_Bones, or
 * from an animator's skeleton while that array is empty.
 */
#include "Runtime/Rendering/SkinnedMeshRenderer.h"

#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/MatrixKernels.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GPUSkinning.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Geometry/BoundingVolumes.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Skinning/BlendShapeDeformation.h"
#include "Runtime/Rendering/Skinning/SkinDeformation.h"
#include "Runtime/Rendering/Skinning/SkinMatrixSource.h"
#include "Runtime/Rendering/Skinning/SkinMeshInfo.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
void HandleSkinnedMeshDeleted(Object* receiver, int32_t, MessageData*)
{
    // The cast holds because InitializeClass registers this handler for this class ID.
    static_cast<SkinnedMeshRenderer*>(receiver)->OnMeshDeleted();
}

void HandleSkinnedMeshModified(Object* receiver, int32_t, MessageData*)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->OnMeshModified();
}

// The device job: the record travels as a pointer in the request's data.
void RunSkinJob(GfxJobOutput* output, const void* jobData)
{
    SkinMeshInfo* info;
    std::memcpy(&info, jobData, sizeof(info));
    // The mapping is known only when the device runs the job, which is why PrepareSkin leaves
    // these two fields alone.
    info->mappedVertices = output->vertexPointer;
    info->mappedVertexSize = output->vertexCount;
    // From here the record belongs to the job; SubmitSkin and SkinNow don't free it once a request
    // was made.
    SkinMeshInfoJob(info);
}

// The renderers skinned every frame.
List<SkinnedMeshRenderer>& SkinList()
{
    // A function-local static is built on first use, so the list doesn't depend on the order in
    // which static objects are initialised.
    static List<SkinnedMeshRenderer> list;
    return list;
}

int32_t QualityLevelBonesPerVertex()
{
    // Without quality settings the limit falls back to 4 bones.
    const QualitySettings* settings = GetQualitySettingsIfAny();
    return settings != nullptr ? settings->GetCurrent().blendWeights : 4;
}
}

void SkinnedMeshRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnDidModifyMeshDelete, &HandleSkinnedMeshDeleted, Mesh::kClassID);
    RegisterMessageHandler(kClassID, kOnDidModifyMesh, &HandleSkinnedMeshModified, kNoMessageParameter);
    // Every listed renderer is skinned once per rendered frame, after the late script updates.
    GetPlayerLoopHooks().skinnedMeshesUpdate = &UpdateAllSkinnedMeshes;
}

void SkinnedMeshRenderer::CleanupClass()
{
    // The hook is cleared only while it is still this function, so one that somebody else
    // installed survives.
    if (GetPlayerLoopHooks().skinnedMeshesUpdate == &UpdateAllSkinnedMeshes)
        GetPlayerLoopHooks().skinnedMeshesUpdate = nullptr;
}

// Both list nodes carry this pointer, which is how a walk over the list gets back to the renderer.
// The buffer usage starts at 0, a value PrepareSkin doesn't choose, so its first run is sure to
// size the buffer. The dirty flag makes the first UpdateTransformInfo with a mesh compute the box.
SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererSkinnedMesh, label, mode),
      m_MeshUserNode(this),
      m_SkinListNode(this),
      m_SkinJobFence(0),
      m_CachedMesh(nullptr),
      m_Bones(MemoryLabel::DynamicArray),
      m_BlendShapeCount(0),
      m_BlendShapesValid(true),
      m_BlendShapeWeights(label),
      m_CpuVertices(MemoryLabel::DynamicArray),
      m_AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)),
      m_Quality(0),
      m_UpdateWhenOffscreen(false),
      m_DirtyAABB(true),
      m_NeedsSkin(false),
      m_SkinnedVertexBuffer(nullptr),
      m_SkinnedBufferUsage(0),
      m_SkinnedBufferSize(0),
      m_GpuPoseBuffer(nullptr)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

int32_t SkinnedMeshRenderer::GetDynamicClassID() const
{
    return kClassID;
}

// The order of the calls is the serialized layout, and the Align calls pad after fields that may
// end off a boundary. A remapping pass is interested in object references only, so it visits the
// mesh, the bones and the root bone and skips plain values.
template<class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(2);
    if constexpr (!TransferFunction::kIsRemapper)
    {
        transfer.Transfer(m_Quality, "m_Quality", kMetaDebugProperty);
        transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", kMetaDebugProperty);
        transfer.Align();
    }
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", kMetaHideInEditor);
    transfer.Align();
    if constexpr (!TransferFunction::kIsRemapper)
        transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    if constexpr (!TransferFunction::kIsRemapper)
    {
        transfer.Transfer(m_AABB, "m_AABB");
        transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", kMetaHideInEditor);
        transfer.Align();
    }
}

IMPLEMENT_OBJECT_TRANSFER(SkinnedMeshRenderer)

void SkinnedMeshRenderer::AwakeFromLoad(int32_t mode)
{
    // The pose buffer is created once; the null check keeps a repeated awake from leaking the
    // earlier one.
    GfxDevice* device = GetGfxDevice();
    if (m_GpuPoseBuffer == nullptr && device != nullptr)
        m_GpuPoseBuffer = device->CreateGPUSkinPoseBuffer();
    Super::AwakeFromLoad(mode);
    UpdateCachedMesh();
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    UpdateSkinListMembership(gameObject != nullptr && gameObject->IsActive());
    SetTransformDirty();
}

void SkinnedMeshRenderer::CleanupBeforeDelete()
{
    // A running job writes into the vertex buffer and reads m_SkinJobOutput inside this object, so
    // it must finish before either goes away.
    WaitForSkinJob();
    ClearAnimatorBinding();
    m_MeshUserNode.RemoveFromList();
    m_SkinListNode.RemoveFromList();
    if (GfxDevice* device = GetGfxDevice())
    {
        if (m_GpuPoseBuffer != nullptr)
            device->DeleteGPUSkinPoseBuffer(m_GpuPoseBuffer);
        if (m_SkinnedVertexBuffer != nullptr)
            device->DeleteBuffer(m_SkinnedVertexBuffer);
    }
    m_GpuPoseBuffer = nullptr;
    m_SkinnedVertexBuffer = nullptr;
    Super::CleanupBeforeDelete();
}

void SkinnedMeshRenderer::Reset()
{
    Super::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    // Only the instance ID is stored, with 0 for no mesh; UpdateCachedMesh then resolves it to the
    // raw pointer that the rest of the class uses.
    m_Mesh.SetInstanceID(mesh != nullptr ? mesh->GetInstanceID() : 0);
    UpdateCachedMesh();
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh.Deref();
}

void SkinnedMeshRenderer::OnMeshDeleted()
{
    // Drops the raw pointer before it can dangle. The methods that use the mesh test it for null,
    // and a blend-shape count of 0 makes the weight getter return 0.
    m_CachedMesh = nullptr;
    m_BlendShapeCount = 0;
}

void SkinnedMeshRenderer::OnMeshModified()
{
    if (m_CachedMesh == nullptr)
        return;
    // The verdict is kept because PrepareSkin reads it each time: invalid data makes it apply no
    // blend shapes, while bones still work.
    m_BlendShapesValid = ValidateBlendShapeData(m_CachedMesh->GetBlendShapeData(),
                                                m_CachedMesh->GetSharedMeshData().m_VertexData.GetVertexCount(),
                                                m_CachedMesh->GetInstanceID());
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh.Deref();
    const bool changed = mesh != m_CachedMesh;
    if (changed)
    {
        // The pointer has to be switched before OnMeshModified below, which validates whatever
        // m_CachedMesh points to.
        m_CachedMesh = mesh;
        MarkSceneNodeDirty();
        SetTransformDirty();
        m_MeshUserNode.RemoveFromList();
        if (mesh != nullptr)
            mesh->AddUser(m_MeshUserNode);
        // Blend-shape data is checked once per mesh; bad data is logged and left unapplied.
        OnMeshModified();
    }
    // The bone mapping was built from a mesh's bone-name hashes, so it is dropped even if the
    // pointer is the same; PrepareSkin binds again when it needs to.
    ClearAnimatorBinding();
    m_BlendShapeCount = mesh != nullptr ? int32_t(mesh->GetBlendShapeData().channels.size()) : 0;
    // A cloth rebuilds itself for the new mesh from a fresh hand-over.
    if (changed && m_Cloth != nullptr)
        SkinForCloth();
}

void SkinnedMeshRenderer::SetBones(const dynamic_array<PPtr<Transform>>& bones)
{
    // A non-empty array takes over from an animator binding, since GetSkinMatrices uses the
    // animator only while m_Bones is empty.
    m_Bones = bones;
}

void SkinnedMeshRenderer::SetRootBone(Transform* root)
{
    m_RootBone.SetInstanceID(root != nullptr ? root->GetInstanceID() : 0);
    SetTransformDirty();
}

Transform* SkinnedMeshRenderer::GetSkinRootTransform() const
{
    // Without a root bone the renderer's own transform is the space that skinning and bounds work
    // in.
    if (Transform* root = m_RootBone.Deref())
        return root;
    return GetTransformForRendering();
}

int32_t SkinnedMeshRenderer::GetBonesPerVertex() const
{
    // A quality of 0 defers to the quality level, which is looked up only in that case.
    return SkinBonesPerVertex(m_Quality, m_Quality == 0 ? QualityLevelBonesPerVertex() : 0);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int32_t index) const
{
    // The cast turns a negative index into a huge one, so -1 fails the same upper-bound tests.
    // Both limits count, because the stored weights may be fewer or more than the mesh's channels.
    const uint32_t i = uint32_t(index);
    return i < m_BlendShapeWeights.size() && i < uint32_t(m_BlendShapeCount) ? m_BlendShapeWeights[i] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int32_t index, float value)
{
    const uint32_t i = uint32_t(index);
    if (i >= uint32_t(m_BlendShapeCount))
    {
        ErrorStringF(GetInstanceID(), "Array index (%d) is out of bounds (size=%d)", index, m_BlendShapeCount);
        return;
    }
    // Storage grows on the first write beyond its end, straight to the channel count. With 2
    // stored weights, 5 channels and index 3, entries 2 to 4 are zeroed and then entry 3 is set;
    // without the fill they would hold garbage.
    if (i >= m_BlendShapeWeights.size())
    {
        const size_t previous = m_BlendShapeWeights.size();
        m_BlendShapeWeights.resize_uninitialized(size_t(m_BlendShapeCount));
        std::fill(m_BlendShapeWeights.begin() + previous, m_BlendShapeWeights.end(), 0.0f);
    }
    m_BlendShapeWeights[i] = value;
}

bool SkinnedMeshRenderer::GetBoneWorldMatrices(Matrix4x4f* output, int32_t count) const
{
    // The count must not exceed the bone array, as the loop indexes it directly. A missing bone
    // gets the identity and the rest go on; the result is true if at least one bone exists, so a
    // count of 0 gives false.
    if (count < 0 || size_t(count) > m_Bones.size())
        return false;
    bool any = false;
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* bone = m_Bones[i].Deref();
        if (bone == nullptr)
        {
            output[i].SetIdentity();
            continue;
        }
        output[i] = bone->GetLocalToWorldMatrix();
        any = true;
    }
    return any;
}

bool SkinnedMeshRenderer::GetSkinMatrices(const Matrix4x4f& rootInverse, Matrix4x4f* output, int32_t count) const
{
    // The animator delivers finished skin matrices, so neither the root inverse nor the bind poses
    // are applied on this route.
    if (m_Bones.empty() && m_Animator != nullptr)
        return GetAnimatorSkinMatrices(output, count);
    if (m_CachedMesh == nullptr || !GetBoneWorldMatrices(output, count))
        return false;
    const dynamic_array<Matrix4x4f>& bindPoses = m_CachedMesh->GetSharedMeshData().m_BindPoses;
    if (bindPoses.size() < size_t(count))
        return false;
    // Works in place: output holds the bones' world matrices on entry and the skin matrices
    // afterwards. Each one takes a vertex from the bind pose through its bone to the world and
    // then into the root's space.
    MultiplyMatrixArrayWithBase4x4(rootInverse, output, bindPoses.data(), output, size_t(count));
    return true;
}

bool SkinnedMeshRenderer::CanSkinOnGPU() const
{
    // The pose buffer is made in AwakeFromLoad when a device is present; without it the renderer
    // stays on the CPU path.
    return m_GpuPoseBuffer != nullptr && GetPlayerSettings().gpuSkinning && GetGraphicsCaps().hasTransformFeedback;
}

// The caller owns the returned record and must give it to SubmitSkin or free it. Null means there
// is nothing to skin or the mesh and bones don't fit together. The flags choose whether the GPU
// may be used, whether a device buffer is set up and whether output goes to m_CpuVertices.
SkinMeshInfo* SkinnedMeshRenderer::PrepareSkin(uint32_t flags)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return nullptr;
    // BecameVisible raises this flag for a renderer that may have missed the frame's pass; once a
    // record is being prepared, Render no longer has to skin on demand.
    m_NeedsSkin = false;
    SharedMeshData& data = mesh->GetSharedMeshData();
    const VertexData& vertices = data.m_VertexData;
    int32_t boneCount = int32_t(data.m_BindPoses.size());
    // This is the length of a prefix: the copy further down takes that many weights from the start
    // of the array.
    const int32_t blendCount = m_BlendShapesValid
                                   ? CountBlendChannelsToApply(m_BlendShapeWeights.data(),
                                                               int32_t(m_BlendShapeWeights.size()), m_BlendShapeCount)
                                   : 0;
    // A skinned mesh needs one bone box per bind pose, so 30 bind poses with 28 boxes are logged
    // and not skinned.
    if (boneCount > 0 && !data.m_Skin.empty() && mesh->GetBoneBounds().size() != data.m_BindPoses.size())
    {
        ErrorString("Bone influences do not match bones.", GetInstanceID());
        return nullptr;
    }
    // Bones are read from the transforms of m_Bones, or from an animator's skeleton without them.
    if (data.m_Skin.empty() || (m_Bones.empty() && !BindToAnimator()))
        boneCount = 0;
    // Zero bones don't end the preparation; the record can still carry blend shapes or a cloth's
    // scale.
    const bool skin = boneCount > 0;
    // Blend shapes force the CPU path, because the source SubmitSkin fills for the GPU has no
    // place for their weights.
    const bool gpu = skin && blendCount == 0 && (flags & kAllowGPU) != 0 && CanSkinOnGPU();

    // Cloth without bones takes the root's scale into its vertices.
    const bool clothScale = !skin && m_Cloth != nullptr;
    // The last argument asks for the scale matrix, which is written to matrices[0] although the
    // bone count is 0.
    SkinMeshInfo* info = AllocateSkinMeshInfo(boneCount, blendCount, clothScale);
    if (clothScale)
    {
        Transform* root = GetSkinRootTransform();
        Matrix3x3f scale;
        scale.SetIdentity();
        if (root != nullptr)
            scale = root->GetWorldScale();
        Matrix4x4f& matrix = info->matrices[0];
        matrix.SetIdentity();
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
                matrix.Get(row, column) = scale.Get(row, column);
        }
    }
    info->boneCount = boneCount;
    info->blendCount = blendCount;
    info->vertexCount = int32_t(vertices.GetVertexCount());
    info->skinOnGPU = gpu;
    if (skin)
    {
        info->bonesPerVertex = GetBonesPerVertex();
        // The influences are fetched for the chosen number of bones per vertex, so that number has
        // to be settled first.
        info->influences = data.GetSkinData(info->bonesPerVertex);
        Transform* root = GetSkinRootTransform();
        Matrix4x4f rootInverse;
        rootInverse.SetIdentity();
        // Scale is left out of the inverse so that it stays in the skinned vertices.
        // UpdateTransformInfo matches this by giving skinned meshes a rotation and translation
        // matrix only.
        if (root != nullptr)
            rootInverse = root->GetWorldToLocalMatrixNoScale();
        if (info->influences == nullptr || !GetSkinMatrices(rootInverse, info->matrices, boneCount))
        {
            // The caller receives null and can't free the record, so it must be released here.
            FreeSkinMeshInfo(info);
            return nullptr;
        }
    }
    if (blendCount > 0)
    {
        std::memcpy(info->blendWeights, m_BlendShapeWeights.data(), sizeof(float) * size_t(blendCount));
        info->blendShapeData = &mesh->GetBlendShapeData();
    }
    // Only stream 0 is deformed. Equal source and output strides keep its layout, which lets
    // Render swap the skinned buffer in for that stream.
    const StreamInfo& stream = vertices.GetStream(0);
    info->sourceVertices = vertices.GetDataPtr() != nullptr ? vertices.GetDataPtr() + stream.offset : nullptr;
    info->sourceStride = info->outputStride = stream.stride;

    GfxDevice* device = GetGfxDevice();
    if ((flags & kNoDeviceBuffer) == 0 && device != nullptr)
    {
        if (m_SkinnedVertexBuffer == nullptr)
            m_SkinnedVertexBuffer = device->CreateVertexBuffer();
        const uint32_t usage = gpu ? 3 : device->GetRenderer() == 0 ? 2 : 1;
        // The buffer is sized again only when its usage or byte size changes: 1000 vertices with a
        // stride of 40 need 40000 bytes, and later frames of the same mesh reuse them. No contents
        // are passed, since skinning or the cloth upload writes them.
        const uint64_t size = SkinOutputSize(*info);
        if (usage != m_SkinnedBufferUsage || size != m_SkinnedBufferSize)
        {
            device->UpdateBuffer(m_SkinnedVertexBuffer, int32_t(usage), 0, size, nullptr, 0);
            m_SkinnedBufferUsage = usage;
            m_SkinnedBufferSize = size;
        }
    }
    // What follows serves CPU deformation only; SubmitSkin works out the channels for the GPU by
    // itself.
    if (gpu)
        return info;
    const ChannelInfo& normal = vertices.GetChannel(kShaderChannelNormal);
    const ChannelInfo& tangent = vertices.GetChannel(kShaderChannelTangent);
    // Normals or tangents kept in another stream count as absent here, because their offsets would
    // not apply to stream 0.
    info->hasNormals = normal.IsValid() && normal.stream == 0;
    info->normalOffset = normal.offset;
    info->hasTangents = tangent.IsValid() && tangent.stream == 0;
    info->tangentOffset = tangent.offset;
    if ((flags & kOutputToCpuVertices) != 0)
    {
        // The record points into m_CpuVertices, so the array must not be resized before the
        // deformation has run.
        m_CpuVertices.resize_uninitialized(size_t(SkinOutputSize(*info)));
        info->outputVertices = m_CpuVertices.data();
    }
    return info;
}

// Takes over the record: it is freed here on the GPU path and when the buffer doesn't fit, and
// otherwise passes to the job. At most one request is appended, so the caller needs one free slot
// per record.
void SkinnedMeshRenderer::SubmitSkin(SkinMeshInfo* info, bool isLast, GfxDevice& device, GfxBufferJobRequest* requests,
                                     int32_t& requestCount)
{
    // There is a single fence and a single output slot per renderer, and an earlier job may still
    // be using them.
    WaitForSkinJob();
    if (info->skinOnGPU)
    {
        device.UpdateSkinPoseBuffer(m_GpuPoseBuffer, info->matrices, info->boneCount);
        MeshDrawStreams streams;
        GfxBuffer* skin = m_CachedMesh->GetSkinBuffer(info->bonesPerVertex);
        if (skin != nullptr && m_CachedMesh->GetMeshBuffers(streams, 0, nullptr, false))
        {
            GPUSkinningSource source;
            // Reads the mesh's own undeformed vertices and writes to this renderer's buffer, so
            // renderers that share a mesh don't disturb each other.
            source.vertices = streams.streams[0].buffer;
            source.vertexStride = uint32_t(info->sourceStride);
            source.skin = skin;
            source.vertexCount = uint32_t(info->vertexCount);
            source.bonesPerVertex = uint32_t(info->bonesPerVertex);
            const VertexData& vertices = m_CachedMesh->GetSharedMeshData().m_VertexData;
            if (vertices.HasChannel(kShaderChannelNormal))
                source.channelMask |= GPUSkinningSource::kNormal;
            if (vertices.HasChannel(kShaderChannelTangent))
                source.channelMask |= GPUSkinningSource::kTangent;
            device.SkinOnGPU(source, m_SkinnedVertexBuffer, m_GpuPoseBuffer, isLast);
        }
        FreeSkinMeshInfo(info);
        return;
    }
    // The job writes exactly the buffer's vertexCount x stride bytes; a buffer of another size is
    // never handed to it.
    const uint64_t size = SkinOutputSize(*info);
    // The upper limit is there because the request stores the byte count in 32 bits.
    if (m_SkinnedVertexBuffer == nullptr || size == 0 || size != m_SkinnedBufferSize || size > UINT32_MAX)
    {
        FreeSkinMeshInfo(info);
        return;
    }
    // The record points at source vertices inside the shared mesh data; this reference keeps them
    // alive if the mesh lets go of the data while the job runs.
    info->retainedMeshData = m_CachedMesh->AcquireSharedMeshData();
    m_SkinJobFence = device.AllocateGfxJobId();
    GfxBufferJobRequest& request = requests[requestCount++];
    request = GfxBufferJobRequest();
    request.jobId = m_SkinJobFence;
    // Only the pointer's bytes travel in the request, so the pointer has to fit into its data
    // block.
    static_assert(sizeof(SkinMeshInfo*) <= kGfxJobDataBytes);
    std::memcpy(request.jobData, &info, sizeof(info));
    request.vertexBuffer = m_SkinnedVertexBuffer;
    request.vertexOffset = 0;
    request.vertexBytes = uint32_t(size);
    // The job reads its mapping from here until it is waited for.
    request.output = &m_SkinJobOutput;
}

// Skins this one renderer on demand, for drawing before the frame's pass has reached it. True
// means a record was prepared and handed on, not that a job was scheduled.
bool SkinnedMeshRenderer::SkinNow()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    const bool allowGPU = OnDemandSkinningMayUseGPU(device->GetRenderer());
    SkinMeshInfo* info = PrepareSkin(allowGPU ? uint32_t(kAllowGPU) : 0u);
    if (info == nullptr)
        return false;
    GfxBufferJobRequest request;
    int32_t count = 0;
    // This is the only record, so on the GPU path it is also the last one. The count stays 0 when
    // skinning went to the GPU or the buffer was refused.
    SubmitSkin(info, allowGPU, *device, &request, count);
    if (count > 0)
        device->ScheduleGfxJobs(&RunSkinJob, &request, count);
    return true;
}

void SkinnedMeshRenderer::WaitForSkinJob()
{
    // A fence of 0 means no job is in flight, which makes repeated calls cheap.
    if (m_SkinJobFence == 0)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->WaitForGfxJob(m_SkinJobFence);
    m_SkinJobFence = 0;
}

void SkinnedMeshRenderer::BecameVisible()
{
    Super::BecameVisible();
    // Bounds that follow the bones may be out of date after a time out of view, so they are marked
    // for recomputation.
    if (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)
        SetTransformDirty();
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    UpdateSkinListMembership(gameObject != nullptr && gameObject->IsActive());
    // The renderer may have joined the list after this frame's pass, so the next draw has to skin
    // it.
    m_NeedsSkin = true;
}

void SkinnedMeshRenderer::BecameInvisible()
{
    Super::BecameInvisible();
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    UpdateSkinListMembership(gameObject != nullptr && gameObject->IsActive());
}

void SkinnedMeshRenderer::UpdateRenderer()
{
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    // Bounds follow the bones every frame, even off screen.
    if (GetEnabled() && active && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0))
    {
        QueueSceneUpdate(true);
        SetTransformDirty();
    }
    UpdateSkinListMembership(active);
    Super::UpdateRenderer();
}

void SkinnedMeshRenderer::Deactivate(int32_t reason)
{
    Super::Deactivate(reason);
    // An inactive renderer must leave the per-frame pass, and dropping the binding unregisters its
    // callback from the animator.
    m_SkinListNode.RemoveFromList();
    ClearAnimatorBinding();
}

void SkinnedMeshRenderer::UpdateSkinListMembership(bool active)
{
    const bool wanted = IsVisibleInScene() && GetEnabled() && active;
    // Returning when nothing changes keeps a listed node from being inserted a second time.
    if (wanted == m_SkinListNode.IsInList())
        return;
    if (wanted)
        SkinList().push_front(m_SkinListNode);
    else
        m_SkinListNode.RemoveFromList();
}

namespace
{
// The CRC-32 of the slash-joined names from below the ancestor down to the transform.
uint32_t PathHashBelow(const Transform& ancestor, const Transform& transform)
{
    // The chain is gathered from the leaf upwards and hashed backwards: for Body/Head below the
    // ancestor it holds Head, Body and the hash covers "Body/Head". If both transforms are the
    // same it stays empty and the result is 0, which BindToAnimator takes as no path.
    std::vector<const Transform*> chain;
    for (const Transform* t = &transform; t != nullptr && t != &ancestor; t = t->GetParent())
        chain.push_back(t);
    uint32_t crc = Crc32Init();
    for (size_t i = chain.size(); i-- > 0;)
    {
        // A slash goes before every name except the first one hashed.
        if (i + 1 != chain.size())
            crc = Crc32Update(crc, "/", 1);
        const char* name = chain[i]->GetName();
        crc = Crc32Update(crc, name, std::strlen(name));
    }
    return chain.empty() ? 0 : Crc32Finish(crc);
}
}

bool SkinnedMeshRenderer::BindToAnimator()
{
    ClearAnimatorBinding();
    if (m_CachedMesh == nullptr)
        return false;
    // The hashes run parallel to the bind poses, so a difference in length would pair bones with
    // the wrong matrices.
    const dynamic_array<uint32_t>& boneHashes = m_CachedMesh->GetBoneNameHashes();
    if (boneHashes.size() != m_CachedMesh->GetSharedMeshData().m_BindPoses.size())
    {
        ErrorString("Bones do not match bindpose.", m_CachedMesh->GetInstanceID());
        return false;
    }
    SkinMatrixSource* source = GetSkinMatrixSource();
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    Kestrum::Component* animator =
        source != nullptr && gameObject != nullptr ? source->FindBoneDriver(*gameObject) : nullptr;
    if (animator == nullptr)
        return false;
    // The animator may still be at work on its skeleton, so it has to finish before its bones are
    // looked up.
    source->WaitForBoneDriver(*animator);

    // Index 0 is the root when the animator sits on this game object. Otherwise the root is found
    // by the mesh's root-bone hash, or failing that by the hash of the path from the animator down
    // to this object.
    int16_t root = 0;
    if (animator->GetGameObjectPtr() != gameObject)
    {
        uint32_t hash = m_CachedMesh->GetRootBoneNameHash();
        if (hash == 0)
            hash = PathHashBelow(*animator->GetGameObjectPtr()->GetTransform(), *gameObject->GetTransform());
        if (hash == 0 || !source->GetSkeletonBoneIndices(*animator, &hash, 1, &root))
            return false;
    }
    m_RootSkeletonIndex = static_cast<uint32_t>(root);
    m_BoneMapping.resize_uninitialized(boneHashes.size());
    // A failed lookup empties the mapping but the animator is still recorded, so
    // ClearAnimatorBinding can undo the registration. The false result then makes PrepareSkin go
    // on without bones.
    if (!source->GetSkeletonBoneIndices(*animator, boneHashes.data(), int32_t(boneHashes.size()),
                                        reinterpret_cast<int16_t*>(m_BoneMapping.data())))
        m_BoneMapping.clear();
    m_Animator = animator;
    animator->AddEvent(&SkinnedMeshRenderer::OnAnimatorEvent, this);
    return !m_BoneMapping.empty();
}

void SkinnedMeshRenderer::ClearAnimatorBinding()
{
    if (m_Animator == nullptr)
        return;
    // Must name the same function and user data as AddEvent in BindToAnimator, or the animator
    // would go on calling this renderer.
    m_Animator->RemoveEvent(&SkinnedMeshRenderer::OnAnimatorEvent, this);
    // Waits so that work still running in the animator is over before the mapping is released.
    if (SkinMatrixSource* source = GetSkinMatrixSource())
        source->WaitForBoneDriver(*m_Animator);
    m_BoneMapping.clear();
    m_BoneMapping.shrink_to_fit();
    m_Animator = nullptr;
}

void SkinnedMeshRenderer::OnAnimatorEvent(void* userData, Object*, int32_t eventKind)
{
    // The animator raises kind 3 whenever it releases its bindings (and before it goes).
    constexpr int32_t kAnimatorBindingsReleased = 3;
    if (eventKind == kAnimatorBindingsReleased)
        static_cast<SkinnedMeshRenderer*>(userData)->ClearAnimatorBinding();
}

bool SkinnedMeshRenderer::GetAnimatorSkinMatrices(Matrix4x4f* output, int32_t count) const
{
    SkinMatrixSource* source = GetSkinMatrixSource();
    // The mapping and the bind poses must both cover count, since the call below receives bare
    // pointers and can't check their lengths.
    if (source == nullptr || m_CachedMesh == nullptr || m_BoneMapping.size() < size_t(count))
        return false;
    const dynamic_array<Matrix4x4f>& bindPoses = m_CachedMesh->GetSharedMeshData().m_BindPoses;
    if (bindPoses.size() < size_t(count))
        return false;
    return source->CalculateSkinMatrices(*m_Animator, reinterpret_cast<const int16_t*>(m_BoneMapping.data()),
                                         static_cast<int32_t>(m_RootSkeletonIndex), count, bindPoses.data(), output);
}

void UpdateAllSkinnedMeshes()
{
    GfxDevice* device = GetGfxDevice();
    List<SkinnedMeshRenderer>& list = SkinList();
    if (device == nullptr || list.empty())
        return;
    // Every renderer is prepared before any is submitted, so that the last GPU record is known: the
    // device runs the GPU skinning it has gathered when that record arrives.
    struct PreparedSkin
    {
        SkinnedMeshRenderer* renderer;
        SkinMeshInfo* info;
    };
    dynamic_array<PreparedSkin> prepared(MemoryLabel::TempAlloc);
    prepared.reserve(list.size());
    // SIZE_MAX matches no index, so without GPU records no submission is flagged as the last.
    size_t lastOnGPU = SIZE_MAX;
    for (ListNode<SkinnedMeshRenderer>& node : list)
    {
        SkinnedMeshRenderer& renderer = *node.GetData();
        // Cloth renderers share the list but are skinned by UpdateClothSkinning.
        if (renderer.GetCloth() != nullptr)
            continue;
        SkinMeshInfo* info = renderer.PrepareSkin(SkinnedMeshRenderer::kAllowGPU);
        if (info == nullptr)
            continue;
        // The size before the push is the index this record is about to get. For CPU, GPU, GPU,
        // CPU the value ends at 2.
        if (info->skinOnGPU)
            lastOnGPU = prepared.size();
        prepared.push_back(PreparedSkin{&renderer, info});
    }
    dynamic_array<GfxBufferJobRequest> requests(MemoryLabel::TempAlloc);
    // One slot per record is the most that SubmitSkin can fill. The slots may start uninitialised
    // because it assigns a whole request before setting fields.
    requests.resize_uninitialized(prepared.size());
    int32_t count = 0;
    for (size_t i = 0; i < prepared.size(); ++i)
        prepared[i].renderer->SubmitSkin(prepared[i].info, i == lastOnGPU, *device, requests.data(), count);
    if (count > 0)
        device->ScheduleGfxJobs(&RunSkinJob, requests.data(), count);
}

void SkinnedMeshRenderer::Render(int32_t subsetIndex, const ShaderChannelAssignments& channels)
{
    if (m_CachedMesh == nullptr)
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // A cloth's renderer draws what the cloth wrote back; it skins on demand only without a buffer.
    const bool needsSkin = m_Cloth == nullptr ? m_NeedsSkin : false;
    // SkinNow runs only when the first part holds; if it fails there are no deformed vertices to
    // show, so nothing is drawn.
    if ((needsSkin || m_SkinnedVertexBuffer == nullptr) && !SkinNow())
        return;
    if (const ShaderPropertySheet* properties = GetCustomProperties())
        device->ApplyShaderParametersCopy(*properties);
    // The buffer must be completely written before the draw below reads it.
    WaitForSkinJob();
    MeshDrawStreams streams;
    if (!m_CachedMesh->GetMeshBuffers(streams, channels.sourceMask, nullptr, false))
        return;
    // Only stream 0 is replaced; the other streams still come from the mesh's own buffers.
    streams.streams[0].buffer = m_SkinnedVertexBuffer;
    DrawMeshBuffers(streams, *m_CachedMesh, channels, subsetIndex);
}

void SkinnedMeshRenderer::Render(int subsetIndex)
{
    const ShaderChannelAssignments channels{};
    Render(subsetIndex, channels);
}

// Encloses the bone boxes, each moved by its bone's matrix, so the result is in whatever space the
// matrices lead to: world for off-screen updates, the root's for the stored box.
bool SkinnedMeshRenderer::ComputeBoneBounds(const Matrix4x4f* matrices, int32_t count, AABB& bounds)
{
    if (m_CachedMesh == nullptr)
        return false;
    const dynamic_array<MinMaxBox>& boxes = m_CachedMesh->GetBoneBounds();
    if (count < 0 || boxes.size() < size_t(count) ||
        m_CachedMesh->GetSharedMeshData().m_BindPoses.size() > size_t(count))
        return false;
    const float infinity = std::numeric_limits<float>::infinity();
    // Starting inside out lets the first box set both corners. Boxes spanning 0 to 2 and 1 to 5
    // along x end as low 0 and high 5, which is centre 2.5 and extent 2.5.
    Vector3f low(infinity, infinity, infinity);
    Vector3f high(-infinity, -infinity, -infinity);
    for (int32_t bone = 0; bone < count; ++bone)
    {
        const MinMaxBox& box = boxes[bone];
        // An infinite box marks a bone without extent; its centre would be infinity minus
        // infinity, and that NaN would spoil the result.
        if (box.min.x == infinity || box.max.x == -infinity)
            continue;
        const AABB moved = TransformAABB(AABB((box.min + box.max) * 0.5f, (box.max - box.min) * 0.5f), matrices[bone]);
        const Vector3f boxLow = moved.m_Center - moved.m_Extent;
        const Vector3f boxHigh = moved.m_Center + moved.m_Extent;
        low = Vector3f(std::min(low.x, boxLow.x), std::min(low.y, boxLow.y), std::min(low.z, boxLow.z));
        high = Vector3f(std::max(high.x, boxHigh.x), std::max(high.y, boxHigh.y), std::max(high.z, boxHigh.z));
    }
    // If every bone was skipped, low is still above high and the bounds become a zero box, with
    // the call still succeeding.
    bounds =
        low.x <= high.x ? AABB((low + high) * 0.5f, (high - low) * 0.5f) : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    return true;
}

// Derives the draw matrix, its type and both bounds from the root. Off-screen updating tries the
// live bones first; otherwise the stored m_AABB is refreshed if dirty and then transformed.
void SkinnedMeshRenderer::UpdateTransformInfo()
{
    Transform* root = GetSkinRootTransform();
    if (root == nullptr)
        return;
    Matrix4x4f full;
    int32_t rootType = int32_t(root->GetLocalToWorldMatrix(full));
    const Matrix4x4f rotationTranslation = root->GetLocalToWorldMatrixNoScale();
    const bool skinned = m_CachedMesh == nullptr || !m_CachedMesh->GetSharedMeshData().m_Skin.empty();
    // Skinned and cloth vertices already contain the scale, so applying the full matrix would
    // scale them twice. A renderer without a mesh is treated as skinned.
    if (skinned || rootType == 0 || m_Cloth != nullptr)
    {
        m_LocalToWorld = rotationTranslation;
        m_TransformType = rootType & 4;
    }
    else
    {
        m_LocalToWorld = full;
        m_TransformType = rootType;
    }
    if (GetBonesPerVertex() != 1)
        m_TransformType |= 2;

    // Off-screen updates take the world bounds straight from the bones.
    if (m_UpdateWhenOffscreen && skinned && m_CachedMesh != nullptr)
    {
        const int32_t count = int32_t(m_CachedMesh->GetSharedMeshData().m_BindPoses.size());
        dynamic_array<Matrix4x4f> world(MemoryLabel::TempAlloc);
        world.resize_uninitialized(size_t(count));
        AABB bounds;
        // Bone boxes lie in bone space, so the bones' world matrices are enough and no bind pose
        // is involved. If a step fails, the stored box below is used instead.
        if (count > 0 && GetBoneWorldMatrices(world.data(), count) && ComputeBoneBounds(world.data(), count, bounds))
        {
            m_WorldAABB = bounds;
            // Undoes only position and rotation, which fits the scale-free matrix chosen above.
            m_LocalAABB = InverseTransformAABB(bounds, root->GetPosition(), root->GetRotation());
            return;
        }
    }

    if (m_DirtyAABB && m_CachedMesh != nullptr)
    {
        if (!skinned)
        {
            m_AABB = m_CachedMesh->GetLocalAABB();
            m_DirtyAABB = false;
        }
        else
        {
            // Bone boxes in the root's space, scale included.
            const int32_t count = int32_t(m_CachedMesh->GetSharedMeshData().m_BindPoses.size());
            dynamic_array<Matrix4x4f> matrices(MemoryLabel::TempAlloc);
            matrices.resize_uninitialized(size_t(count));
            const Matrix4x4f worldToRoot = root->GetWorldToLocalMatrix();
            AABB bounds;
            const bool computed = count > 0 && GetBoneWorldMatrices(matrices.data(), count);
            if (computed)
            {
                for (Matrix4x4f& matrix : matrices)
                {
                    // The copy is needed because matrix is also the destination, and the product
                    // would overwrite its own input.
                    const Matrix4x4f world = matrix;
                    MultiplyMatrices4x4(worldToRoot, world, matrix);
                }
            }
            // Success clears the dirty flag. On failure the box is zero but stays dirty, so the
            // next call tries again, for instance once the bones exist.
            if (computed && ComputeBoneBounds(matrices.data(), count, bounds))
            {
                m_AABB = bounds;
                m_DirtyAABB = false;
            }
            else
                m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        }
    }
    if (rootType == 0)
    {
        m_LocalAABB = m_AABB;
        m_WorldAABB = TransformAABB(m_AABB, rotationTranslation);
        return;
    }
    m_WorldAABB = TransformAABB(m_AABB, full);
    Matrix4x4f scaleOnly;
    // Cancelling rotation and translation leaves just the scale. For a root at x = 5 with scale 2,
    // the full matrix maps x to 2x + 5 and the inverse removes the 5, so a box of extent 1 gets a
    // local extent of 2.
    MultiplyMatrices4x4(root->GetWorldToLocalMatrixNoScale(), full, scaleOnly);
    m_LocalAABB = TransformAABB(m_AABB, scaleOnly);
}

// Returns -1 when there is no mesh or skinning on demand fails, and otherwise the result of
// AddRenderNode.
int32_t SkinnedMeshRenderer::AddAsRenderNode(RenderNodeQueue& queue)
{
    if (m_CachedMesh == nullptr)
        return -1;
    m_CachedMesh->CreateDeviceBuffers();
    if ((m_NeedsSkin || m_SkinnedVertexBuffer == nullptr) && !SkinNow())
        return -1;
    // The job has to be over before the node is queued, so that whoever draws it finds finished
    // vertices.
    WaitForSkinJob();
    return AddRenderNode(queue);
}

void SkinnedMeshRenderer::PassVerticesToCloth(bool runPostStep)
{
    IPhysics* physics = GetPhysicsModule();
    if (physics == nullptr || m_Cloth == nullptr || m_CpuVertices.empty() || m_CachedMesh == nullptr)
        return;
    const VertexData& vertices = m_CachedMesh->GetSharedMeshData().m_VertexData;
    const ChannelInfo& normal = vertices.GetChannel(kShaderChannelNormal);
    const ChannelInfo& tangent = vertices.GetChannel(kShaderChannelTangent);
    uint8_t* data = m_CpuVertices.data();
    // The pointers lead into one interleaved array with a common stride. A null normal or tangent
    // pointer tells the cloth that stream 0 has no such channel.
    physics->UpdateClothFromSkinnedMesh(*m_Cloth, data,
                                        normal.IsValid() && normal.stream == 0 ? data + normal.offset : nullptr,
                                        tangent.IsValid() && tangent.stream == 0 ? data + tangent.offset : nullptr,
                                        vertices.GetStream(0).stride, runPostStep);
}

void SkinnedMeshRenderer::SkinForCloth()
{
    // Without kAllowGPU the record is made for the CPU, so the deformation can run right here and
    // the vertices are ready for the cloth when it returns.
    SkinMeshInfo* info = PrepareSkin(kOutputToCpuVertices);
    if (info == nullptr)
        return;
    DeformSkinnedMesh(*info);
    PassVerticesToCloth(true);
    FreeSkinMeshInfo(info);
}

void SkinnedMeshRenderer::UpdateClothSkinning(dynamic_array<SkinnedMeshRenderer*>& renderers)
{
    for (ListNode<SkinnedMeshRenderer>& node : SkinList())
    {
        SkinnedMeshRenderer& renderer = *node.GetData();
        if (renderer.m_Cloth == nullptr)
            continue;
        // The device buffer is also sized here, since kNoDeviceBuffer is not set;
        // UploadClothVertices depends on that size.
        SkinMeshInfo* info = renderer.PrepareSkin(kOutputToCpuVertices);
        if (info == nullptr)
            continue;
        DeformSkinnedMesh(*info);
        renderer.PassVerticesToCloth(false);
        FreeSkinMeshInfo(info);
        // The list holds bare pointers for the later UploadClothVertices call, so these renderers
        // must stay alive until then.
        renderers.push_back(&renderer);
    }
}

void SkinnedMeshRenderer::UploadClothVertices(const dynamic_array<SkinnedMeshRenderer*>& renderers)
{
    GfxDevice* device = GetGfxDevice();
    IPhysics* physics = GetPhysicsModule();
    for (SkinnedMeshRenderer* renderer : renderers)
    {
        if (renderer->m_CpuVertices.empty())
            continue;
        const uint64_t size = renderer->m_CpuVertices.size();
        // The copy needs a buffer of exactly the array's byte size; otherwise the upload is
        // skipped and the bounds are still updated.
        if (device != nullptr && renderer->m_SkinnedVertexBuffer != nullptr && size == renderer->m_SkinnedBufferSize)
        {
            if (void* mapped = device->BeginBufferWrite(renderer->m_SkinnedVertexBuffer, 0, size))
            {
                std::memcpy(mapped, renderer->m_CpuVertices.data(), size_t(size));
                device->EndBufferWrite(renderer->m_SkinnedVertexBuffer, size);
            }
        }
        AABB bounds;
        Transform* root = renderer->GetSkinRootTransform();
        if (physics != nullptr && renderer->m_Cloth != nullptr && root != nullptr &&
            physics->GetClothWorldBounds(*renderer->m_Cloth, bounds))
        {
            // Brings the cloth's world box into the root's space with scale included, the space
            // m_AABB is kept in. Clearing the flag stops UpdateTransformInfo from replacing it
            // with a box built from the bones.
            renderer->m_AABB = TransformAABB(bounds, root->GetWorldToLocalMatrix());
            renderer->m_DirtyAABB = false;
        }
        renderer->MarkSceneNodeDirty();
    }
}
