/*
 * Walks a list of draws that share a pass and splits it into runs: parts of a combined mesh become
 * one multi-range draw, two or more small meshes are gathered into one dynamic batch, and whatever
 * is left is drawn alone. A run is measured first, ending at the first instance that does not fit,
 * then drawn, and the cursor moves past it, so the order of the list is kept. The totals found
 * while measuring a dynamic run are what the device is told to expect, so measuring and appending
 * must agree. Instances without geometry, streams or sub-meshes are skipped, and they end a run.
 */
#include "Runtime/Rendering/Batching/MeshBatching.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/Batching/BatchGeometry.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/Rendering/Mesh/Mesh.h"

#include <algorithm>
#include <bit>

namespace
{
// Bits 2 to 6. Within a dynamic run these channels must agree in format, which SameCopiedFormats
// checks.
constexpr uint32_t kCopiedChannels = 0x7C;
constexpr size_t kStackRanges = 70;
// One below kDynamicBatchMaxIndices. It limits the first instance of a run; those that join are
// limited by the running total.
constexpr uint32_t kDynamicBatchMaxInstanceIndices = 31999;

const SharedMeshData& GeometryOf(const MeshBatchInstance& instance)
{
    return *instance.geometry;
}

// The instance's sub-mesh, its index clamped to the mesh's last one.
const SubMesh& SubMeshOf(const MeshBatchInstance& instance)
{
    // Needs at least one sub-mesh, since size() - 1 would wrap on an empty list; IsDrawable has to
    // pass first. With three sub-meshes, index 7 gives the last one (2) and index -1 gives 0.
    const SharedMeshData::SubMeshes& subMeshes = GeometryOf(instance).m_SubMeshes;
    const size_t last = subMeshes.size() - 1;
    const size_t index = instance.subMeshIndex < 0 ? 0 : std::min(static_cast<size_t>(instance.subMeshIndex), last);
    return subMeshes[index];
}

// Must hold before the other helpers touch an instance, because they dereference geometry and
// streams unchecked.
bool IsDrawable(const MeshBatchInstance& instance)
{
    return instance.geometry != nullptr && instance.streams != nullptr && !GeometryOf(instance).m_SubMeshes.empty();
}

// Strips need additional indices to be joined, so they are counted as longer than they are. A
// strip of 10 indices counts as 13 in the run totals (extra 3) and as 11 in the start check (extra
// 1); other topologies count as they are.
uint32_t StripExtra(const SubMesh& subMesh, uint32_t extra)
{
    return subMesh.topology == kPrimitiveTriangleStrip ? extra : 0;
}

// The 300-vertex / 900-channel rule, and vertices the batch can read.
bool FitsDynamicBatch(const MeshBatchInstance& instance, uint32_t channels)
{
    const SubMesh& subMesh = SubMeshOf(instance);
    // The channel product is the tighter limit above three channels: with five, at most 900 / 5 =
    // 180 vertices fit. The mask passed in is the widened one, so channels added to close a gap
    // count as well.
    const uint32_t channelCount = static_cast<uint32_t>(std::popcount(channels));
    const VertexData& vertices = GeometryOf(instance).m_VertexData;
    return subMesh.vertexCount <= kDynamicBatchMaxVertices &&
           static_cast<uint64_t>(subMesh.vertexCount) * channelCount <= kDynamicBatchMaxVertexChannels &&
           vertices.GetDataPtr() != nullptr && CanAppendBatchVertices(vertices, channels);
}

bool CanStartDynamicBatch(const MeshBatchInstance& instance, uint32_t channels)
{
    const SubMesh& subMesh = SubMeshOf(instance);
    // Tests the first instance only. Line strips are refused here and not again in
    // ExtendDynamicRun, because a run keeps the topology of its first instance.
    return (instance.transformFlags & kTransformFlagNoDynamicBatch) == 0 && !instance.hasAdditionalStreams &&
           subMesh.topology != kPrimitiveLineStrip &&
           subMesh.indexCount + StripExtra(subMesh, 1) <= kDynamicBatchMaxInstanceIndices &&
           FitsDynamicBatch(instance, channels);
}

// The batch takes its vertex layout from the first instance, so the others must store the
// requested channels of this range with the same format and dimension. Channels outside the range
// are not compared.
bool SameCopiedFormats(const MeshBatchInstance& a, const MeshBatchInstance& b, uint32_t channels)
{
    const VertexData& first = GeometryOf(a).m_VertexData;
    const VertexData& other = GeometryOf(b).m_VertexData;
    for (int32_t channel = kShaderChannelColor; channel <= kShaderChannelTexCoord3; ++channel)
    {
        if ((channels & ChannelMask(channel)) == 0)
            continue;
        const ChannelInfo& x = first.GetChannel(channel);
        const ChannelInfo& y = other.GetChannel(channel);
        if (x.format != y.format || x.dimension != y.dimension)
            return false;
    }
    return true;
}

void DrawRanges(GfxDevice& device, const MeshDrawStreams& streams, const DrawBuffersRange* ranges, size_t count,
                const ShaderChannelAssignments& assignments)
{
    device.DrawBuffers(streams.indexBuffer, streams.streams, static_cast<int32_t>(streams.streamCount), ranges,
                       static_cast<int32_t>(count), streams.declaration, assignments);
}

void DrawAlone(GfxDevice& device, const MeshBatchInstance& instance, const ShaderChannelAssignments& assignments)
{
    device.SetWorldMatrixAndType(instance.worldMatrix, instance.transformFlags);
    // Quads without tessellation (and strips with it) draw their triangle-list copy, as the device
    // may not draw them as they are.
    const bool tessellated = device.IsShaderActive(kShaderStageHull) || device.IsShaderActive(kShaderStageDomain);
    const DrawBuffersRange range = GetSubMeshDrawRange(SubMeshOf(instance), tessellated);
    DrawRanges(device, *instance.streams, &range, 1, assignments);
}

// The length of the static run starting at the instance.
size_t ExtendStaticRun(const MeshBatchInstance* instances, size_t count, uint32_t channels)
{
    const MeshBatchInstance& first = instances[0];
    const SubMesh& firstSubMesh = SubMeshOf(first);
    // The first instance is not held against the index limit, so a run has a length of at least 1
    // and the caller's cursor always advances.
    uint32_t indexTotal = firstSubMesh.indexCount + StripExtra(firstSubMesh, 3);
    size_t length = 1;
    while (length < count)
    {
        const MeshBatchInstance& next = instances[length];
        // The whole run is drawn with the first instance's streams, so a part in another vertex
        // buffer has to end it. Availability is compared under the pass's mask: a difference in a
        // channel the pass does not ask for does not matter.
        if (!IsDrawable(next) || next.staticBatchID != first.staticBatchID ||
            next.streams->streams[0].buffer != first.streams->streams[0].buffer ||
            (next.availableChannels & channels) != (first.availableChannels & channels))
            break;
        const SubMesh& subMesh = SubMeshOf(next);
        if (subMesh.topology != firstSubMesh.topology)
            break;
        // Summed in 64 bits so that large index counts cannot wrap before the comparison.
        const uint64_t total = static_cast<uint64_t>(indexTotal) + subMesh.indexCount + StripExtra(subMesh, 3);
        if (total > GfxDevice::GetStaticBatchIndexLimit())
            break;
        indexTotal = static_cast<uint32_t>(total);
        ++length;
    }
    return length;
}

// The length of the dynamic run starting at the instance (1 when nothing joins it), with its totals.
size_t ExtendDynamicRun(const MeshBatchInstance* instances, size_t count, uint32_t channels, uint32_t& vertexTotal,
                        uint32_t& indexTotal)
{
    const MeshBatchInstance& first = instances[0];
    const SubMesh& firstSubMesh = SubMeshOf(first);
    // Both totals are set even when nothing joins; the caller uses them only for a length of 2 or
    // more.
    vertexTotal = firstSubMesh.vertexCount;
    indexTotal = firstSubMesh.indexCount + StripExtra(firstSubMesh, 3);
    size_t length = 1;
    while (length < count)
    {
        const MeshBatchInstance& next = instances[length];
        // A part of a combined mesh ends the run, so that it can start a static run of its own.
        if ((next.transformFlags & kTransformFlagNoDynamicBatch) != 0 || next.staticBatchID != 0 || !IsDrawable(next) ||
            next.hasAdditionalStreams)
            break;
        const SubMesh& subMesh = SubMeshOf(next);
        if (subMesh.topology != firstSubMesh.topology || !FitsDynamicBatch(next, channels))
            break;
        const uint32_t vertices = vertexTotal + subMesh.vertexCount;
        const uint32_t indices = indexTotal + subMesh.indexCount + StripExtra(subMesh, 3);
        // The vertex total must stay below its limit, while the index total may reach it. Triangle
        // meshes of 300 vertices and 900 indices stop at 35 instances: 31500 indices fit, 32400 do
        // not.
        if (vertices >= kDynamicBatchVertexLimit || indices > kDynamicBatchMaxIndices)
            break;
        if (!SameCopiedFormats(first, next, channels & kCopiedChannels) ||
            (next.availableChannels & channels) != (first.availableChannels & channels))
            break;
        vertexTotal = vertices;
        indexTotal = indices;
        ++length;
    }
    return length;
}

void DrawDynamicRun(GfxDevice& device, const MeshBatchInstance* instances, size_t count,
                    const ShaderChannelAssignments& assignments, uint32_t channels, uint32_t vertexTotal,
                    uint32_t indexTotal)
{
    const int32_t topology = SubMeshOf(instances[0]).topology;
    // Channels the meshes lack are left out. The first instance can answer for the run because
    // ExtendDynamicRun required equal availability.
    const uint32_t batchChannels = channels & instances[0].availableChannels;
    const VertexData& firstVertices = GeometryOf(instances[0]).m_VertexData;
    MeshVertexFormat* format =
        GetMeshVertexFormatManager().GetFormat(GetBatchVertexLayout(firstVertices, batchChannels));
    VertexDeclaration* declaration = format->GetVertexDeclaration(assignments.sourceMask, nullptr);
    // The totals are announced before any mesh is appended, so they have to cover everything the
    // loop below adds, strip extras included.
    if (!device.BeginDynamicBatching(assignments, batchChannels, GetBatchVertexSize(firstVertices, batchChannels),
                                     declaration, vertexTotal, indexTotal, topology))
    {
        // The batch could not be started, so the instances are drawn from their own buffers and
        // none is lost.
        for (size_t i = 0; i < count; ++i)
            DrawAlone(device, instances[i], assignments);
        return;
    }
    for (size_t i = 0; i < count; ++i)
    {
        const MeshBatchInstance& instance = instances[i];
        const SharedMeshData& geometry = GeometryOf(instance);
        const SubMesh& subMesh = SubMeshOf(instance);
        // firstByte is an offset in bytes, so it is added before the cast to 16-bit indices.
        const uint16_t* indices = reinterpret_cast<const uint16_t*>(geometry.m_IndexBuffer.data() + subMesh.firstByte);
        device.DynamicBatchMesh(instance.worldMatrix, geometry.m_VertexData, subMesh.firstVertex, subMesh.vertexCount,
                                indices, subMesh.indexCount, instance.transformFlags);
    }
    device.EndDynamicBatching(instances[0].transformFlags);
}
}

uint32_t GetBatchChannelMask(uint32_t passChannels)
{
    const uint32_t copied = passChannels & kCopiedChannels;
    // Must return here: with no bit set, lowest would be 32 and highest -1, and the shifts below
    // would be undefined.
    if (copied == 0)
        return passChannels;
    const int lowest = std::countr_zero(copied);
    const int highest = 31 - std::countl_zero(copied);
    // For a pass mask of 0x29 (bits 0, 3 and 5), lowest is 3 and highest 5, so 0x3F without its
    // low three bits gives 0x38 and the result is 0x39: bit 4 is filled in and bit 0 kept.
    const uint32_t contiguous = ((2u << highest) - 1u) & ~((1u << lowest) - 1u);
    return passChannels | contiguous;
}

uint32_t GetPrimitiveCount(int32_t topology, uint32_t indexCount)
{
    switch (topology)
    {
    case kPrimitiveTriangles: return indexCount / 3;
    // The test keeps the unsigned subtraction from wrapping: 5 indices give 3 triangles, 1 gives
    // 0.
    case kPrimitiveTriangleStrip: return indexCount >= 2 ? indexCount - 2 : 0;
    // Each quad is drawn as two triangles.
    case kPrimitiveQuads: return indexCount / 4 * 2;
    case kPrimitiveLines: return indexCount / 2;
    case kPrimitiveLineStrip: return indexCount >= 1 ? indexCount - 1 : 0;
    case kPrimitivePoints: return indexCount;
    default: return 0;
    }
}

// Expects at least one instance, all drawable and sharing the first one's streams, and the world
// matrix already set by the caller.
void DrawStaticBatchRun(GfxDevice& device, const MeshBatchInstance* instances, size_t count,
                        const ShaderChannelAssignments& assignments)
{
    DrawBuffersRange stackRanges[kStackRanges];
    dynamic_array<DrawBuffersRange> heapRanges(MemoryLabel::TempAlloc);
    DrawBuffersRange* ranges = stackRanges;
    if (count > kStackRanges)
    {
        // Left uninitialized because the loop below writes each of the count ranges before the
        // draw reads them.
        heapRanges.resize_uninitialized(count);
        ranges = heapRanges.data();
    }
    const bool tessellated = device.IsShaderActive(kShaderStageHull) || device.IsShaderActive(kShaderStageDomain);
    uint64_t primitives = 0;
    uint64_t vertices = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // Strips under tessellation and quadrilaterals without it draw the triangle-list copy.
        const DrawBuffersRange range = GetSubMeshDrawRange(SubMeshOf(instances[i]), tessellated);
        ranges[i] = range;
        primitives += GetPrimitiveCount(range.topology, range.indexCount);
        vertices += range.vertexCount;
    }
    DrawRanges(device, *instances[0].streams, ranges, count, assignments);
    // The sums are kept in 64 bits and capped at INT32_MAX, so a huge batch cannot turn the
    // statistics negative.
    device.AddBatchingStatsB(static_cast<int32_t>(std::min<uint64_t>(primitives, INT32_MAX)),
                             static_cast<int32_t>(std::min<uint64_t>(vertices, INT32_MAX)),
                             static_cast<int32_t>(count));
}

void RenderMeshBatch(GfxDevice& device, const MeshBatchInstance* instances, size_t count,
                     const ShaderChannelAssignments& assignments, bool dynamicBatching)
{
    const uint32_t channels = GetBatchChannelMask(assignments.sourceMask);
    size_t cursor = 0;
    // Static batch IDs 5, 5, 0, 0, 7, with two small matching meshes in the middle and dynamic
    // batching on, give a static run of 2, a dynamic run of 2 and a static run of 1.
    while (cursor < count)
    {
        const MeshBatchInstance& instance = instances[cursor];
        if (!IsDrawable(instance))
        {
            ++cursor;
            continue;
        }
        if (instance.staticBatchID != 0)
        {
            // Static parts take this path whatever dynamicBatching says, and a lone part is drawn
            // as a run of length 1.
            const size_t length = ExtendStaticRun(instances + cursor, count - cursor, channels);
            // A combined mesh lies in its root's space, which every part of the run shares.
            device.SetWorldMatrixAndType(instance.worldMatrix, instance.transformFlags);
            DrawStaticBatchRun(device, instances + cursor, length, assignments);
            cursor += length;
            continue;
        }
        if (dynamicBatching && CanStartDynamicBatch(instance, channels))
        {
            uint32_t vertexTotal = 0;
            uint32_t indexTotal = 0;
            const size_t length =
                ExtendDynamicRun(instances + cursor, count - cursor, channels, vertexTotal, indexTotal);
            // A run of one gains nothing from being copied into a batch, so it falls through to
            // DrawAlone.
            if (length >= 2)
            {
                DrawDynamicRun(device, instances + cursor, length, assignments, channels, vertexTotal, indexTotal);
                cursor += length;
                continue;
            }
        }
        DrawAlone(device, instance, assignments);
        ++cursor;
    }
}
