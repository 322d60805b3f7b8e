/*
 * Runs a canvas rebuild as a chain of steps: fill the inputs, merge them, sort, build batches,
 * write geometry. BuildCanvasBatches sizes and maps the device buffers, then passes them as the
 * target to ScheduleCanvasBatchBuild, which runs the chain on the job queue or directly on the
 * calling thread. One heap-allocated CanvasBatchBuild carries the state from step to step, and the
 * last step frees it. The batch fence covers everything up to the batches, the geometry fence the
 * vertex and index writes. Both entry points wait for the previous rebuild before they touch the
 * shared CanvasBatchData.
 */
#include "Runtime/UICanvas/CanvasBatching.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UICanvas/CanvasBatchBuilder.h"
#include "Runtime/UICanvas/CanvasDepthSort.h"
#include "Runtime/UICanvas/CanvasGeometryWriter.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// Elements per input job at least.
constexpr int64_t kMinimumElementsPerSlice = 1024;
// Index and vertex buffers keep their contents between frames and are rewritten by rebuilds.
constexpr int32_t kDynamicBufferUsage = 1;
constexpr int32_t kBufferModeWrite = 1;

// The memory is raw and no constructors run. A count of 0 still asks for one element.
template<class T>
T* AllocateJobArray(int64_t count)
{
    return static_cast<T*>(KS_MALLOC(sizeof(T) * size_t(std::max<int64_t>(count, 1)), MemoryLabel::TempJobAlloc));
}

void FillBatchInputsJob(void* userData, unsigned slice)
{
    FillBatchInputSlice(*static_cast<CanvasBatchBuild*>(userData), static_cast<int32_t>(slice));
}

// Allocates the arrays of the later steps here because inputCount is known only after the merge. A
// refused rebuild leaves it at 0, and the chain still runs to its end so that everything is freed.
void MergeBatchInputsJob(void* userData)
{
    CanvasBatchBuild& build = *static_cast<CanvasBatchBuild*>(userData);
    MergeBatchInputSlices(build);
    build.sorted = AllocateJobArray<BatchInput>(build.inputCount);
    build.items = AllocateJobArray<BatchDrawItem>(build.inputCount);
}

void SortBatchInputsJob(void* userData)
{
    SortBatchInputs(*static_cast<CanvasBatchBuild*>(userData));
}

void BuildBatchesJob(void* userData)
{
    BuildBatches(*static_cast<CanvasBatchBuild*>(userData));
}

// Must be the last step to use the build, since it frees the three arrays and then the build
// itself.
void WriteBatchGeometryJob(void* userData)
{
    CanvasBatchBuild* build = static_cast<CanvasBatchBuild*>(userData);
    WriteBatchGeometry(build->items, build->itemCount, build->colorSpace, build->target);
    KS_FREE(build->inputs, MemoryLabel::TempJobAlloc);
    KS_FREE(build->sorted, MemoryLabel::TempJobAlloc);
    KS_FREE(build->items, MemoryLabel::TempJobAlloc);
    // The build was made with placement new, so its destructor has to be called by hand before the
    // memory is freed.
    build->~CanvasBatchBuild();
    KS_FREE(build, MemoryLabel::TempJobAlloc);
}

// The sub-batch array keeps its entries and their property sheets; only the used count goes back
// to 0.
void ResetBatchCounts(CanvasBatchData& data)
{
    data.batches.resize_uninitialized(0);
    data.elementIndexEnds.resize_uninitialized(0);
    data.usedSubBatches = 0;
    data.bounds = CanvasBounds::Empty();
}

// The canvas vertex layout in one stream: position, normal, colour, uv0, uv1, tangent.
VertexChannelsLayout MakeCanvasVertexLayout()
{
    VertexChannelsLayout layout;
    // Channels that are not set below are left with dimension 0.
    memset(&layout, 0, sizeof(layout));
    // Each offset is the sum of the sizes before it: 12 bytes of position, 12 of normal, 4 of
    // colour, 8 for each uv and 16 of tangent. The tangent starts at 44 and ends at 60, the vertex
    // size used in EnsureBatchBuffers.
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    layout.channels[kShaderChannelNormal] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
    layout.channels[kShaderChannelColor] = ChannelInfo{0, 24, kChannelFormatColor, 4};
    layout.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 28, kChannelFormatFloat, 2};
    layout.channels[kShaderChannelTexCoord1] = ChannelInfo{0, 36, kChannelFormatFloat, 2};
    layout.channels[kShaderChannelTangent] = ChannelInfo{0, 44, kChannelFormatFloat, 4};
    return layout;
}

// Creates the buffers on first need and grows them (never shrinks) to the totals.
void EnsureBatchBuffers(GfxDevice& device, CanvasBatchData& data, uint32_t vertices, uint32_t indices)
{
    if (data.vertexDeclaration == nullptr)
        data.vertexDeclaration = device.GetVertexDeclaration(MakeCanvasVertexLayout());
    if (data.vertexBuffer == nullptr)
        data.vertexBuffer = device.CreateVertexBuffer();
    // With a capacity of 400, a request for 300 changes nothing and one for 500 resizes the buffer
    // to 500. If the buffer could not be created the capacity stays as it was, and the caller
    // tests the pointer.
    if (data.vertexBuffer != nullptr && vertices > data.vertexCapacity)
    {
        device.UpdateBuffer(data.vertexBuffer, kDynamicBufferUsage, kBufferModeWrite, uint64_t(vertices) * 60, nullptr,
                            0);
        data.vertexCapacity = vertices;
    }
    if (data.indexBuffer == nullptr)
        data.indexBuffer = device.CreateIndexBuffer();
    if (data.indexBuffer != nullptr && indices > data.indexCapacity)
    {
        device.UpdateBuffer(data.indexBuffer, kDynamicBufferUsage, kBufferModeWrite, uint64_t(indices) * 2, nullptr, 0);
        data.indexCapacity = indices;
    }
}
}

// The elements are passed on by pointer, not copied, so the array has to stay alive and unchanged
// while the jobs read it.
void ScheduleCanvasBatchBuild(CanvasBatchData& batchData, int32_t elementCount, const CanvasElement* elements,
                              const CanvasBatchSettings& settings, float groupAlpha, const CanvasGeometryTarget& target)
{
    // Jobs of the previous rebuild may still be writing the arrays that are reset next.
    WaitForCanvasGeometry(batchData);
    ResetBatchCounts(batchData);
    if (elementCount <= 0 || elements == nullptr)
        return;
    auto* build = new (KS_MALLOC(sizeof(CanvasBatchBuild), MemoryLabel::TempJobAlloc)) CanvasBatchBuild();
    build->batchData = &batchData;
    build->elements = elements;
    build->elementCount = elementCount;
    build->settings = settings;
    // Read once here, so that all steps of the rebuild work with the same colour space.
    build->colorSpace = GetActiveColorSpace();
    build->globalColour = MakeCanvasGlobalColour(groupAlpha);
    build->target = target;
    // Sized for the worst case of every element using all its slots. The product is taken in 64
    // bits.
    build->inputs = AllocateJobArray<BatchInput>(int64_t(elementCount) * kMaxCanvasElementSlots);
    build->bounds = CanvasBounds::Empty();

    JobRange ranges[kMaxJobSlices];
    build->sliceCount = SplitJobRange(ranges, elementCount, kMinimumElementsPerSlice);
    for (int32_t s = 0; s < build->sliceCount; ++s)
        build->slices[s] =
            CanvasInputSlice{int32_t(ranges[s].start), int32_t(ranges[s].count), 0, 0, 0, CanvasBounds::Empty()};

    // 1023 elements run on this thread, 1024 go to the job queue.
    if (!JobQueueExists() || elementCount < kMinimumElementsPerSlice)
    {
        // No job system (tools, early start-up), or fewer elements than a slice's worth, which take
        // less time than a worker's wake-up: the same steps, in order, on this thread.
        for (int32_t s = 0; s < build->sliceCount; ++s)
            FillBatchInputsJob(build, unsigned(s));
        MergeBatchInputsJob(build);
        SortBatchInputsJob(build);
        BuildBatchesJob(build);
        // This frees the build, so nothing may use it afterwards.
        WriteBatchGeometryJob(build);
        return;
    }
    // The first two fences can be local: the batch job depends on them in turn, so waiting for
    // batchFence covers the earlier steps too.
    JobFence inputsFence;
    // The merge is passed as the closing job, which runs once after all slices are filled.
    ScheduleJobForEach(inputsFence, &FillBatchInputsJob, build, build->sliceCount, &MergeBatchInputsJob);
    JobFence sortFence;
    ScheduleJobDepends(sortFence, &SortBatchInputsJob, build, inputsFence);
    ScheduleJobDepends(batchData.batchFence, &BuildBatchesJob, build, sortFence);
    // Once this is scheduled a worker may free the build at any moment, so it must stay the last
    // use of it here.
    ScheduleJobDepends(batchData.geometryFence, &WriteBatchGeometryJob, build, batchData.batchFence);
}

void BuildCanvasBatches(CanvasBatchData& batchData, int32_t elementCount, const CanvasElement* elements,
                        uint32_t totalVertexCount, uint32_t totalIndexCount, const CanvasBatchSettings& settings,
                        float groupAlpha)
{
    // Has to come before the buffers are resized, as the last geometry job may still be writing
    // into their mapped memory.
    WaitForCanvasGeometry(batchData);
    ResetBatchCounts(batchData);
    // A rebuild refused for want of room asks for at least what it found.
    const uint32_t vertices = std::max(totalVertexCount, batchData.requiredVertexCount);
    // If the canvas counts 500 indices but a refused rebuild found 700, then 700 are reserved. The
    // stored needs are cleared below, so they apply to one rebuild only.
    const uint32_t indices = std::max(totalIndexCount, batchData.requiredIndexCount);
    batchData.requiredVertexCount = 0;
    batchData.requiredIndexCount = 0;
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr)
        EnsureBatchBuffers(*device, batchData, vertices, indices);
    if (elementCount <= 0 || elements == nullptr || vertices == 0 || indices == 0)
        return;

    CanvasGeometryTarget target;
    // The limits are the counts mapped for this rebuild, not the possibly larger capacity of the
    // buffers, because the merge checks the geometry against them.
    target.vertexCapacity = vertices;
    target.indexCapacity = indices;
    // Without a device or a buffer the rebuild is still scheduled, but nothing is mapped.
    const bool mapped = device != nullptr && batchData.vertexBuffer != nullptr && batchData.indexBuffer != nullptr;
    if (mapped)
    {
        // The byte sizes are kept because ending the writes later needs them.
        batchData.mappedVertexBytes = vertices * uint32_t(sizeof(CanvasVertex));
        batchData.mappedIndexBytes = indices * 2;
        target.vertices = static_cast<CanvasVertex*>(
            device->BeginBufferWrite(batchData.vertexBuffer, 0, batchData.mappedVertexBytes));
        target.indices =
            static_cast<uint16_t*>(device->BeginBufferWrite(batchData.indexBuffer, 0, batchData.mappedIndexBytes));
    }
    ScheduleCanvasBatchBuild(batchData, elementCount, elements, settings, groupAlpha, target);
    // Marked only now: the schedule first waits for the previous geometry, which would end these
    // writes before the geometry job made them. Only the main thread reads the mark.
    batchData.buffersMapped = mapped;
}

// Geometry may still be being written when this returns.
void WaitForCanvasBatches(CanvasBatchData& batchData)
{
    if (!batchData.batchFence.IsClear())
        SyncFence(batchData.batchFence);
}

void WaitForCanvasGeometry(CanvasBatchData& batchData)
{
    WaitForCanvasBatches(batchData);
    if (!batchData.geometryFence.IsClear())
        SyncFence(batchData.geometryFence);
    if (!batchData.buffersMapped)
        return;
    // Cleared first, so a repeated wait does not end the same writes twice.
    batchData.buffersMapped = false;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (batchData.vertexBuffer != nullptr)
        device->EndBufferWrite(batchData.vertexBuffer, batchData.mappedVertexBytes);
    if (batchData.indexBuffer != nullptr)
        device->EndBufferWrite(batchData.indexBuffer, batchData.mappedIndexBytes);
}

void ReleaseCanvasBatchData(CanvasBatchData& batchData)
{
    // The jobs may still be using the sheets and the mapped buffers, so nothing can be released
    // before this.
    WaitForCanvasGeometry(batchData);
    // Goes through the whole array and not just usedSubBatches, since entries left from a larger
    // rebuild still own their sheets.
    for (CanvasSubBatch& sub : batchData.subBatches)
        sub.sheet->Release(MemoryLabel::Renderer);
    batchData.subBatches = dynamic_array<CanvasSubBatch>(MemoryLabel::Renderer);
    batchData.batches = dynamic_array<CanvasBatch>(MemoryLabel::Renderer);
    batchData.elementIndexEnds = dynamic_array<uint32_t>(MemoryLabel::Renderer);
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr)
    {
        if (batchData.vertexBuffer != nullptr)
            device->DeleteBuffer(batchData.vertexBuffer);
        if (batchData.indexBuffer != nullptr)
            device->DeleteBuffer(batchData.indexBuffer);
    }
    // Pointers and capacities are reset together: with an old capacity, EnsureBatchBuffers would
    // create a new buffer and then skip giving it a size.
    batchData.vertexBuffer = nullptr;
    batchData.indexBuffer = nullptr;
    batchData.vertexCapacity = 0;
    batchData.indexCapacity = 0;
    // Only forgotten here, not deleted; the next rebuild asks the device for it again.
    batchData.vertexDeclaration = nullptr;
    batchData.usedSubBatches = 0;
    batchData.bounds = CanvasBounds::Empty();
    batchData.requiredVertexCount = 0;
    batchData.requiredIndexCount = 0;
    batchData.batchFence.Clear();
    batchData.geometryFence.Clear();
}
