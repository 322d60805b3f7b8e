/*
 * Connects a renderer to its mesh and turns it into draws, either at once or through render nodes.
 * The mesh arrives as an instance ID and is resolved into a cached pointer; the renderer then
 * joins that mesh's user list and handles messages about its changes and deletion. Bounds, batch
 * keys and draws read the cached pointer and treat null as having no mesh. For queued rendering,
 * AddAsRenderNode stores the keys and retained records in a node, and the functions of
 * MeshRenderNode draw from those later.
 */
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Rendering/Batching/MeshRunRendering.h"
#include "Runtime/Rendering/Geometry/BoundingVolumes.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/MeshRenderNode.h"
#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"
#include "Runtime/Rendering/RenderLoops/DrawStateOperations.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <limits>

namespace
{
void HandleMeshModified(Object* receiver, int32_t, MessageData*)
{
    static_cast<MeshRenderer*>(receiver)->SetTransformDirtyAndMarkNode();
}

void HandleMeshDeleted(Object* receiver, int32_t, MessageData*)
{
    static_cast<MeshRenderer*>(receiver)->OnMeshDeleted();
}
}

void MeshRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnDidModifyMeshBounds, &HandleMeshModified, kNoMessageParameter);
    RegisterMessageHandler(kClassID, kOnDidModifyMesh, &HandleMeshModified, kNoMessageParameter);
    RegisterMessageHandler(kClassID, kOnDidModifyMeshDelete, &HandleMeshDeleted, Mesh::kClassID);
}

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererMesh, label, mode),
      m_MeshUserNode(this),
      m_CachedMesh(nullptr),
      m_MeshInstanceID(0)
{
}

MeshRenderer::~MeshRenderer() = default;

int32_t MeshRenderer::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    // The drawn mesh is not transferred here: its ID starts at 0 and is set through
    // SetMeshInstanceID.
    transfer.Transfer(m_AdditionalVertexStreams, "m_AdditionalVertexStreams", kMetaHideInEditor);
}

IMPLEMENT_OBJECT_TRANSFER(MeshRenderer)

void MeshRenderer::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::CleanupBeforeDelete()
{
    // Leaves the mesh's user list first, so the mesh no longer reaches this renderer while the
    // base class cleans up.
    m_MeshUserNode.RemoveFromList();
    Super::CleanupBeforeDelete();
}

void MeshRenderer::SetMeshInstanceID(int32_t instanceID)
{
    m_MeshInstanceID = instanceID;
    UpdateCachedMesh();
}

// Resolves the ID and moves the renderer from the old mesh's user list to the new one's. An
// unchanged mesh returns early, which keeps the static batch and the list entry. Subset indices
// are cleared only when a mesh was cached before, so those already present when the first mesh
// arrives survive.
void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = PPtr<Mesh>(m_MeshInstanceID).Deref();
    if (mesh == m_CachedMesh)
        return;
    // A renderer that changes its mesh leaves its static batch.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_CachedMesh = mesh;
    SetTransformDirtyAndMarkNode();
    m_MeshUserNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->AddUser(m_MeshUserNode);
}

Mesh* MeshRenderer::GetAdditionalVertexStreams() const
{
    return m_AdditionalVertexStreams.Deref();
}

void MeshRenderer::SetAdditionalVertexStreams(int32_t meshInstanceID)
{
    m_AdditionalVertexStreams.SetInstanceID(meshInstanceID);
}

int32_t MeshRenderer::GetStaticBatchMeshID() const
{
    // Nonzero only for a statically batched renderer: the combined mesh's ID when subset indices
    // are set, otherwise 0. Render nodes store it as their static batch key.
    return m_CachedMesh != nullptr && !GetSubsetIndices().empty() ? m_CachedMesh->GetInstanceID() : 0;
}

uint32_t MeshRenderer::GetMeshID() const
{
    return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshID() : 0;
}

void MeshRenderer::UpdateLocalAABB()
{
    if (m_CachedMesh == nullptr)
    {
        m_LocalAABB = kEmptyAABB;
        return;
    }
    if (GetSubsetIndices().empty())
    {
        m_LocalAABB = m_CachedMesh->GetLocalAABB();
        return;
    }
    // A statically batched renderer draws some sub-meshes of the combined mesh.
    const SharedMeshData::SubMeshes& subMeshes = m_CachedMesh->GetSharedMeshData().m_SubMeshes;
    const int32_t materials = GetMaterialCount();
    if (materials == 1)
    {
        // The cast turns a negative index into a huge one, so a single bounds test rejects both:
        // -1 becomes 4294967295.
        const uint32_t subset = static_cast<uint32_t>(GetSubsetIndex(0));
        m_LocalAABB = subset < subMeshes.size() ? subMeshes[subset].localAABB : kEmptyAABB;
        return;
    }
    const float infinity = std::numeric_limits<float>::infinity();
    Vector3f low(infinity, infinity, infinity);
    Vector3f high(-infinity, -infinity, -infinity);
    // Tells an empty union from a real one: without it, skipping every subset would build a box
    // from the infinities.
    bool any = false;
    for (int32_t material = 0; material < materials; ++material)
    {
        const uint32_t subset = static_cast<uint32_t>(GetSubsetIndex(material));
        if (subset >= subMeshes.size())
            continue;
        const AABB& box = subMeshes[subset].localAABB;
        const Vector3f boxLow = box.m_Center - box.m_Extent;
        const Vector3f boxHigh = box.m_Center + box.m_Extent;
        low = Vector3f(std::min(low.x, boxLow.x), std::min(low.y, boxLow.y), std::min(low.z, boxLow.z));
        high = Vector3f(std::max(high.x, boxHigh.x), std::max(high.y, boxHigh.y), std::max(high.z, boxHigh.z));
        any = true;
    }
    // Goes back from corners to centre and half size. Along one axis, boxes of centre 1, extent 1
    // and centre 5, extent 2 span 0 to 2 and 3 to 7; their union, 0 to 7, gives centre 3.5 and
    // extent 3.5.
    m_LocalAABB = any ? AABB((high + low) * 0.5f, (high - low) * 0.5f) : kEmptyAABB;
}

// The object matrix is not set here: RenderMultiple and BatchRenderer apply it before they call.
void MeshRenderer::Render(int32_t subsetIndex, const ShaderChannelAssignments& channels)
{
    if (m_CachedMesh == nullptr)
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (const ShaderPropertySheet* properties = GetCustomProperties())
        device->ApplyShaderParametersCopy(*properties);
    DrawMeshSubset(channels, *m_CachedMesh, subsetIndex, GetAdditionalVertexStreams());
}

void MeshRenderer::Render(int subsetIndex)
{
    const ShaderChannelAssignments channels{};
    Render(subsetIndex, channels);
}

bool MeshRenderer::RenderMultiple(const BatchRendererInstance* instances, size_t count,
                                  const ShaderChannelAssignments& channels)
{
    GfxDevice* device = GetGfxDevice();
    if (count == 0 || device == nullptr)
        return true;
    const ShaderPropertySheet* shared = instances[0].renderer->GetCustomProperties();
    // The comparison finishes or fails before anything is drawn, so the fallback can start again
    // at 0 without drawing an instance twice. With values A, A, B the mismatch shows at i = 2 and
    // three single draws follow.
    for (size_t i = 1; i < count; ++i)
    {
        if (!SameShaderProperties(instances[i].renderer->GetCustomProperties(), shared))
        {
            // Renderers whose own values differ cannot share a draw: each is drawn with its own.
            for (size_t j = 0; j < count; ++j)
            {
                ApplyObjectMatrix(instances[j].worldMatrix, static_cast<uint32_t>(instances[j].transformType));
                static_cast<MeshRenderer*>(instances[j].renderer)->Render(instances[j].subsetIndex, channels);
            }
            // True tells the caller that the instances are dealt with; on false BatchRenderer
            // would draw each of them again.
            return true;
        }
    }
    if (shared != nullptr)
        device->ApplyShaderParametersCopy(*shared);
    RenderMeshRun(*device, count, channels, [&](size_t i, MeshDrawStreams& streams) {
        // The downcast relies on the run holding one renderer type, which BatchRenderer ensures by
        // flushing when the type changes.
        return static_cast<const MeshRenderer*>(instances[i].renderer)
            ->BatchInstanceOf(instances[i], channels, streams);
    });
    return true;
}

MeshBatchInstance MeshRenderer::BatchInstanceOf(const BatchRendererInstance& draw,
                                                const ShaderChannelAssignments& channels,
                                                MeshDrawStreams& streams) const
{
    MeshBatchInstance instance;
    if (m_CachedMesh == nullptr)
        return instance;
    Mesh* extra = GetAdditionalVertexStreams();
    instance.geometry = &m_CachedMesh->GetSharedMeshData();
    instance.hasAdditionalStreams = extra != nullptr;
    instance.staticBatchID = static_cast<uint32_t>(GetStaticBatchMeshID());
    instance.worldMatrix = draw.worldMatrix;
    instance.transformFlags = static_cast<uint32_t>(draw.transformType);
    instance.subMeshIndex = draw.subsetIndex;
    SetMeshBatchStreams(instance, m_CachedMesh->GetMeshBuffers(streams, channels.sourceMask, extra, false), streams);
    return instance;
}

void MeshRenderer::RenderMultipleNodes(RenderNodeQueue& queue, const RenderNodeSubset* subsets, size_t count,
                                       const ShaderChannelAssignments& channels)
{
    // Nodes passed here must already agree on their property values, because the flag applies the
    // first node's and ignores the rest.
    RenderMultipleMeshNodes(queue, subsets, count, channels, kApplyFirstNodeProperties);
}

int32_t MeshRenderer::AddAsRenderNode(RenderNodeQueue& queue)
{
    if (m_CachedMesh == nullptr)
        return -1;
    // The node retains the records it draws from, so they must hold the current geometry.
    if ((m_CachedMesh->GetMeshFlags() & (Mesh::kVertexDataChanged | Mesh::kIndexDataChanged)) != 0)
        m_CachedMesh->CreateDeviceBuffers();
    // Fetched after CreateDeviceBuffers, so that the node gets the record in use once the upload
    // is done.
    SharedMeshRenderingData* rendering = m_CachedMesh->GetRenderingData();
    if (rendering == nullptr)
        return -1;
    const int32_t index = BaseRenderer::AddRenderNode(queue);
    const size_t at = static_cast<size_t>(index);
    const uint32_t offset = queue.AllocateCustomData(kMeshRenderNodeDataSize);
    RenderNode& node = queue.nodes[at];
    node.rendererType = kRendererMesh;
    node.meshKey = GetMeshID();
    node.staticBatchKey = GetStaticBatchMeshID();
    // An offset rather than a pointer, so it stays right if the queue's buffer moves as it grows.
    node.customDataOffset = offset;
    if (ShaderPropertySheet* properties = GetCustomProperties())
    {
        // The node keeps the sheet beyond this call, so it takes a reference of its own.
        properties->AddRef();
        node.customProperties = properties;
        node.customPropertiesLabel = GetMemoryLabel();
    }

    Mesh* extra = GetAdditionalVertexStreams();
    // The additional mesh gets the same upload, except when it is the renderer's own mesh, which
    // was brought up to date above.
    if (extra != nullptr && extra != m_CachedMesh &&
        (extra->GetMeshFlags() & (Mesh::kVertexDataChanged | Mesh::kIndexDataChanged)) != 0)
        extra->CreateDeviceBuffers();
    // Both additional pointers are passed or neither, so the node never pairs mesh data with a
    // missing rendering record.
    const bool withExtra = extra != nullptr && extra->GetRenderingData() != nullptr;
    MeshRenderNodeData data;
    // Retains the records, so the node can still draw after the renderer has moved to another
    // mesh. The cleanup function set below gives them back.
    FillMeshRenderNodeData(data, m_CachedMesh->GetSharedMeshData(), *rendering,
                           withExtra ? &extra->GetSharedMeshData() : nullptr,
                           withExtra ? extra->GetRenderingData() : nullptr, GetInstanceID(), nullptr);
    WriteMeshRenderNodeData(queue, at, data);
    node.drawSingle = &DrawMeshRenderNode;
    node.drawBatch = &DrawMeshRenderNodes;
    node.cleanup = &ReleaseMeshRenderNode;
    return index;
}
