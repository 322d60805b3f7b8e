/*
 * Turns a canvas's elements into one packed array of drawable inputs, in two stages.
 * FillBatchInputSlice handles one range of elements and writes its kept inputs into the stretch of
 * build.inputs set aside for that range, so several slices can be filled at the same time.
 * MergeBatchInputSlices must run once after all of them: it closes the gaps, adds up the totals
 * and compares them with the room in the target. A kept input with mesh data holds a reference on
 * it, and a refused rebuild hands those back through ReleaseBatchInputs.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/UICanvas/CanvasBatchBuild.h"
#include "Runtime/UICanvas/CanvasBatchData.h"

#include <algorithm>
#include <cstring>

namespace
{
// Screen-space rects that are empty on both axes draw nothing.
bool IsRectEmptyOnBothAxes(const CanvasBounds& bounds)
{
    // A rect from (5, 0) to (5, 10) has no width but some height, so it does not count as empty.
    return bounds.min.x >= bounds.max.x && bounds.min.y >= bounds.max.y;
}

// A material that is live and loaded; never loads (worker threads).
bool IsMaterialLive(int32_t instanceID)
{
    // The result is only compared with null and never dereferenced.
    return instanceID != 0 && InstanceIDToObjectForLoading(instanceID, InstanceIDLookupLock::kLocked) != nullptr;
}

// Sets every field except element, which the caller fills in. The input array is raw memory, so a
// field added to BatchInput needs a line here or it holds garbage.
void CopyElementIntoInput(const CanvasElement& element, uint32_t slot, BatchInput& input)
{
    // An element without slots is still copied once as slot 0. Its material is then 0, which fails
    // the drawable test unless the element is a nested canvas.
    const bool used = slot < element.slotCount;
    input.material = used ? element.materials[slot] : 0;
    input.textureID = element.textureID;
    input.textureParams = element.textureParams;
    input.meshData = element.meshData;
    input.submesh = used ? element.submeshes[slot] : SubMesh();
    if (!used)
        input.submesh.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    input.index = 0;
    input.matrix = element.matrix;
    input.rectMin = element.rectMin;
    input.rectMax = element.rectMax;
    input.canvasBounds = element.canvasBounds;
    input.colour = element.colour;
    input.inheritedAlpha = element.inheritedAlpha;
    input.clipRect = element.clipRect;
    input.alphaTexture = element.alphaTexture;
    input.clipping = element.clipping;
    input.nestedCanvas = element.nestedCanvas;
    input.flat = element.flat;
    input.culled = element.culled;
    input.drawable = 1;
}

// The drawable test of a filled input; placeholders always draw.
bool IsInputDrawable(const BatchInput& input, bool screenSpace)
{
    // Tested first because a placeholder needs neither mesh nor material and would fail the tests
    // below.
    if (input.nestedCanvas)
        return true;
    if (screenSpace && IsRectEmptyOnBothAxes(input.canvasBounds))
        return false;
    if (input.meshData == nullptr || input.submesh.vertexCount == 0 || input.submesh.indexCount == 0)
        return false;
    // Written as !(x > 0) so that a NaN alpha is rejected as well as zero and negative ones.
    if (input.culled || !(input.inheritedAlpha > 0.0f) || !(input.colour.a > 0.0f))
        return false;
    // The object lookup comes last, so slots that fail the plain field tests never reach it.
    return IsMaterialLive(input.material);
}
}

// Checks the index range, the vertex range, the position channel and then each index in turn, so
// the cost grows with the index count.
bool IsSubMeshWithinMeshData(const SubMesh& submesh, const SharedMeshData& meshData)
{
    // The sums are done in 64 bits: an index count of 0x80000000 times 2 would wrap to 0 in 32
    // bits and pass.
    const uint64_t indexBytes = meshData.m_IndexBuffer.size();
    const uint64_t firstByte = submesh.firstByte;
    // With firstByte 12 and 6 indices the range ends at byte 24, so a 22-byte index buffer is
    // refused.
    if (firstByte % 2 != 0 || firstByte + uint64_t(submesh.indexCount) * 2 > indexBytes)
        return false;
    const uint64_t vertexEnd = uint64_t(submesh.firstVertex) + submesh.vertexCount;
    if (vertexEnd > meshData.m_VertexData.GetVertexCount())
        return false;
    if (submesh.vertexCount > kMaxCanvasSubBatchVertices)
        return false;
    const ChannelInfo& position = meshData.m_VertexData.GetChannel(kShaderChannelVertex);
    if (position.format != kChannelFormatFloat || position.dimension < 3 ||
        meshData.m_VertexData.GetDataPtr() == nullptr)
        return false;
    // Copied with memcpy so the read does not depend on how the index bytes are aligned.
    uint16_t index;
    const uint8_t* indexData = meshData.m_IndexBuffer.data() + firstByte;
    for (uint32_t i = 0; i < submesh.indexCount; ++i)
    {
        memcpy(&index, indexData + uint64_t(i) * 2, sizeof(index));
        // Indices count from the start of the mesh data, not of the sub-mesh: firstVertex 100 with
        // 4 vertices accepts 100 to 103.
        if (index < submesh.firstVertex || index >= vertexEnd)
            return false;
    }
    return true;
}

void FillBatchInputSlice(CanvasBatchBuild& build, int32_t sliceIndex)
{
    CanvasInputSlice& slice = build.slices[sliceIndex];
    // Each element owns kMaxCanvasElementSlots places, so a slice can keep every slot without
    // reaching the next slice's stretch.
    BatchInput* out = build.inputs + int64_t(slice.firstElement) * kMaxCanvasElementSlots;
    int32_t kept = 0;
    int32_t malformed = 0;
    slice.vertexSum = 0;
    slice.indexSum = 0;
    slice.bounds = CanvasBounds::Empty();
    for (int32_t e = slice.firstElement; e < slice.firstElement + slice.elementCount; ++e)
    {
        const CanvasElement& element = build.elements[e];
        // At least one pass is made, so that a nested canvas without slots still gets its
        // placeholder.
        const uint32_t slots = std::max<uint32_t>(1, std::min(element.slotCount, kMaxCanvasElementSlots));
        for (uint32_t k = 0; k < slots; ++k)
        {
            BatchInput& input = out[kept];
            CopyElementIntoInput(element, k, input);
            input.element = e;
            bool drawable = IsInputDrawable(input, build.settings.screenSpace);
            // A sub-mesh outside its mesh data would make the geometry job read and index past it.
            if (drawable && !input.nestedCanvas && !IsSubMeshWithinMeshData(input.submesh, *input.meshData))
            {
                drawable = false;
                ++malformed;
            }
            if (!drawable)
                continue;
            // The reference this input holds until its geometry is written or the rebuild is refused.
            if (input.meshData != nullptr)
                input.meshData->AddRef();
            // This numbering is local to the slice. A rejected slot leaves kept unchanged, so the
            // next one overwrites it.
            input.index = kept++;
            // Placeholders add no geometry to the totals, but their bounds still count below.
            if (!input.nestedCanvas)
            {
                slice.vertexSum += input.submesh.vertexCount;
                slice.indexSum += input.submesh.indexCount;
            }
            slice.bounds.Encapsulate(input.canvasBounds);
        }
    }
    slice.keptCount = kept;
    if (malformed != 0)
        WarningStringF("Canvas: %d element slot(s) dropped: the sub-mesh lies outside its mesh data", malformed);
}

void MergeBatchInputSlices(CanvasBatchBuild& build)
{
    int32_t count = 0;
    uint64_t vertices = 0;
    uint64_t indices = 0;
    CanvasBounds bounds = CanvasBounds::Empty();
    for (int32_t s = 0; s < build.sliceCount; ++s)
    {
        const CanvasInputSlice& slice = build.slices[s];
        const BatchInput* from = build.inputs + int64_t(slice.firstElement) * kMaxCanvasElementSlots;
        // Slices are packed in ascending order. No slice keeps more than its stretch holds, so the
        // destination never lies past the source, but the two may overlap, hence memmove.
        if (from != build.inputs + count && slice.keptCount != 0)
            memmove(build.inputs + count, from, sizeof(BatchInput) * size_t(slice.keptCount));
        count += slice.keptCount;
        vertices += slice.vertexSum;
        indices += slice.indexSum;
        bounds.Encapsulate(slice.bounds);
    }
    // If slice 0 kept 3 inputs, the first input of slice 1 changes its index from 0 to 3.
    for (int32_t i = 0; i < count; ++i)
        build.inputs[i].index = i;
    build.inputCount = count;
    build.vertexTotal = vertices;
    build.indexTotal = indices;
    build.bounds = bounds;
    if (vertices > build.target.vertexCapacity || indices > build.target.indexCapacity)
    {
        // The element sizes changed after the canvas counted them: writing would overrun the
        // buffers. Draw nothing this time and let the next rebuild grow the buffers.
        WarningStringF("Canvas: batch geometry needs %llu vertices and %llu indices but only %u and %u were "
                       "reserved; the canvas is rebuilt with larger buffers",
                       static_cast<unsigned long long>(vertices), static_cast<unsigned long long>(indices),
                       build.target.vertexCapacity, build.target.indexCapacity);
        // BuildCanvasBatches takes these into account when it next sizes the buffers.
        build.batchData->requiredVertexCount = static_cast<uint32_t>(std::min<uint64_t>(vertices, UINT32_MAX));
        build.batchData->requiredIndexCount = static_cast<uint32_t>(std::min<uint64_t>(indices, UINT32_MAX));
        // Needs inputCount to be set already, as it walks that many inputs. The later steps then
        // run with no inputs.
        ReleaseBatchInputs(build);
    }
}

void ReleaseBatchInputs(CanvasBatchBuild& build)
{
    for (int32_t i = 0; i < build.inputCount; ++i)
        ReleaseCanvasMeshData(build.inputs[i].meshData);
    // With the count at zero, a second call releases nothing.
    build.inputCount = 0;
    build.vertexTotal = 0;
    build.indexTotal = 0;
    build.bounds = CanvasBounds::Empty();
}
