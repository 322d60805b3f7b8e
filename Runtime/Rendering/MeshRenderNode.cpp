/*
 * Draws and releases mesh render nodes from the data block each one keeps in the queue's byte
 * buffer. The block is copied out before use, so no pointer into the buffer is held while drawing.
 * A run goes to RenderMeshRun as a whole, unless nodes carry their own property values and the
 * caller did not ask for the first node's to serve all; then each node is drawn singly. Release
 * must come after the last draw, since it empties the block that the draws read.
 */
#include "Runtime/Rendering/MeshRenderNode.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/Rendering/Batching/MeshRunRendering.h"
#include "Runtime/Rendering/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/RenderLoops/DrawStateOperations.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeQueue.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstring>
#include <type_traits>

// The constant lets code reserve the block without the full type. With 8-byte pointers it is four
// pointers (32), the ID with padding (8) and the last pointer (8), 48 in all; a field that changes
// the size must change the constant too.
static_assert(sizeof(MeshRenderNodeData) == kMeshRenderNodeDataSize);
// The block is moved with memcpy, which is defined only for trivially copyable types; a member
// with its own destructor or reference counting would break that.
static_assert(std::is_trivially_copyable_v<MeshRenderNodeData>);

namespace
{
void DrawMeshNodeSubset(RenderNodeQueue& queue, size_t nodeIndex, const ShaderChannelAssignments& channels,
                        int32_t subMeshIndex, bool applyOwnProperties)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const MeshRenderNodeData data = ReadMeshRenderNodeData(queue, nodeIndex);
    MeshDrawStreams streams;
    // Returns before the matrix or properties are set, so a node with nothing to draw leaves that
    // state as it was.
    if (!BuildMeshDrawStreams(data, channels.sourceMask, streams))
        return;
    // The range depends on whether a hull or domain shader is active, so the shaders of this draw
    // must already be bound here.
    const bool tessellating = device->IsShaderActive(kShaderStageHull) || device->IsShaderActive(kShaderStageDomain);
    const SharedMeshData::SubMeshes& subMeshes = data.meshData->m_SubMeshes;
    DrawBuffersRange range;
    if (!SelectSubMeshDrawRange(subMeshes.data(), static_cast<uint32_t>(subMeshes.size()), subMeshIndex, tessellating,
                                range) ||
        range.vertexCount == 0)
        return;
    const RenderNode& node = queue.nodes[nodeIndex];
    ApplyObjectMatrix(node.worldMatrix, static_cast<uint32_t>(node.transformType));
    if (applyOwnProperties && node.customProperties != nullptr)
        device->ApplyShaderParametersCopy(*node.customProperties);
    device->DrawBuffers(streams.indexBuffer, streams.streams, static_cast<int32_t>(streams.streamCount), &range, 1,
                        streams.declaration, channels);
}

bool AnyNodeHasOwnProperties(const RenderNodeQueue& queue, const RenderNodeSubset* subsets, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (queue.nodes[static_cast<size_t>(subsets[i].nodeIndex)].customProperties != nullptr)
            return true;
    }
    return false;
}

// The node's draw as the batching sees it; no streams (nothing to draw) when the mesh has none for
// the channels, or when the sub-mesh it selects is empty.
MeshBatchInstance BatchInstanceOf(const RenderNodeQueue& queue, const RenderNodeSubset& subset,
                                  const ShaderChannelAssignments& channels, MeshDrawStreams& streams)
{
    const size_t nodeIndex = static_cast<size_t>(subset.nodeIndex);
    const RenderNode& node = queue.nodes[nodeIndex];
    const MeshRenderNodeData data = ReadMeshRenderNodeData(queue, nodeIndex);
    MeshBatchInstance instance;
    instance.geometry = data.meshData;
    instance.hasAdditionalStreams = data.extraMeshData != nullptr;
    instance.staticBatchID = static_cast<uint32_t>(node.staticBatchKey);
    instance.worldMatrix = node.worldMatrix;
    instance.transformFlags = static_cast<uint32_t>(node.transformType);
    instance.subMeshIndex = subset.subsetIndex;
    SetMeshBatchStreams(instance, BuildMeshDrawStreams(data, channels.sourceMask, streams), streams);
    return instance;
}
}

MeshRenderNodeData ReadMeshRenderNodeData(const RenderNodeQueue& queue, size_t nodeIndex)
{
    KS_ASSERT(nodeIndex < queue.nodes.size());
    const uint32_t offset = queue.nodes[nodeIndex].customDataOffset;
    // Checks the whole block, not just its start: with an offset of 96 the buffer must hold at
    // least 144 bytes.
    KS_ASSERT(offset + sizeof(MeshRenderNodeData) <= queue.buffer.size());
    MeshRenderNodeData data;
    std::memcpy(&data, queue.buffer.data() + offset, sizeof(data));
    return data;
}

void WriteMeshRenderNodeData(RenderNodeQueue& queue, size_t nodeIndex, const MeshRenderNodeData& data)
{
    KS_ASSERT(nodeIndex < queue.nodes.size());
    const uint32_t offset = queue.nodes[nodeIndex].customDataOffset;
    KS_ASSERT(offset + sizeof(MeshRenderNodeData) <= queue.buffer.size());
    std::memcpy(queue.buffer.data() + offset, &data, sizeof(data));
}

void DrawMeshRenderNode(RenderNodeQueue& queue, size_t nodeIndex, const ShaderChannelAssignments& channels,
                        int32_t subMeshIndex)
{
    DrawMeshNodeSubset(queue, nodeIndex, channels, subMeshIndex, true);
}

void RenderMultipleMeshNodes(RenderNodeQueue& queue, const RenderNodeSubset* subsets, size_t count,
                             const ShaderChannelAssignments& channels, uint32_t flags)
{
    GfxDevice* device = GetGfxDevice();
    if (count == 0 || device == nullptr)
        return;
    const bool applyFirst = (flags & kApplyFirstNodeProperties) != 0;
    if (applyFirst)
    {
        // The first node may have no values of its own; then nothing is applied and the others'
        // values are still not looked at.
        if (const ShaderPropertySheet* first = queue.nodes[static_cast<size_t>(subsets[0].nodeIndex)].customProperties)
            device->ApplyShaderParametersCopy(*first);
    }
    else if (AnyNodeHasOwnProperties(queue, subsets, count))
    {
        // Nodes whose own values differ cannot share a draw: each is drawn with its own.
        for (size_t i = 0; i < count; ++i)
            DrawMeshNodeSubset(queue, static_cast<size_t>(subsets[i].nodeIndex), channels, subsets[i].subsetIndex,
                               true);
        return;
    }
    // Reached only when one set of property values serves the run: the first node's, or no node's
    // at all.
    RenderMeshRun(*device, count, channels, [&](size_t i, MeshDrawStreams& streams) {
        return BatchInstanceOf(queue, subsets[i], channels, streams);
    });
}

void DrawMeshRenderNodes(RenderNodeQueue& queue, const RenderNodeSubset* subsets, size_t count,
                         const ShaderChannelAssignments& channels)
{
    // Flag 0 keeps each node's own values: if one of three nodes has any, all three become single
    // draws, while three nodes without values go through as one run.
    RenderMultipleMeshNodes(queue, subsets, count, channels, 0);
}

void ReleaseMeshRenderNode(RenderNodeQueue& queue, size_t nodeIndex)
{
    MeshRenderNodeData data = ReadMeshRenderNodeData(queue, nodeIndex);
    // Releasing clears the local copy only. Writing it back clears the pointers in the queue too,
    // so that a later read finds nulls instead of records already given back.
    ReleaseMeshRenderNodeData(data);
    WriteMeshRenderNodeData(queue, nodeIndex, data);
}
