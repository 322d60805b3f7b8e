/*
 * Carries out the compute commands of the stream, together with random-write targets and draws
 * without vertex buffers. ExecuteComputeCommand picks the case by id, reads its fields in stream
 * order and calls m_Device, which must be set by then. Programs and constant buffers are named by
 * pointers to boxes, which creation fills and later commands read when they run. Bulk data passes
 * through m_TempBuffer, which is released after each use. Lists are limited by
 * CheckComputeListCount, and commands that return results to the client signal m_ReplySemaphore.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/ComputeResourceBindings.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"

#include <cstring>

namespace
{
// A counted group of entries in place; null (and the reader failed) when it cannot be in a stream.
const void* ReadComputeGroup(GfxCommandReader& reader, uint32_t count, uint32_t entrySize)
{
    // The product is formed in 64 bits, since 268435456 entries of 16 bytes would come out as 0 in
    // 32 bits and pass the limit.
    const uint64_t bytes = uint64_t(count) * entrySize;
    if (bytes > CommandStreamBuffer::kMaxSize)
    {
        ErrorStringF("A group of %u compute entries cannot be in a command stream", count);
        // A group that cannot be read cannot be stepped over either, so the reader is marked
        // failed for the caller to see.
        reader.MarkFailed();
        return nullptr;
    }
    return reader.ReadInPlace(static_cast<uint32_t>(bytes));
}
}

// Judges the count and reads nothing: 16 passes, 17 is logged and refused. Consuming the entries
// of a refused list is left to the caller.
bool GfxDeviceWorker::CheckComputeListCount(uint32_t count, uint32_t id)
{
    // The device's tables hold this many; a longer list is consumed and left out.
    KS_ERROR_RETURN_IF(count > kMaxComputeListEntries, false,
                       "Gfx command %u carries %u compute entries, more than %u; it is skipped", id, count,
                       kMaxComputeListEntries);
    return true;
}

// True means that the id belongs to this group, even if the record was refused or incomplete.
// False comes from the default case alone and lets RunCommand try the next group.
bool GfxDeviceWorker::ExecuteComputeCommand(uint32_t id, GfxCommandReader& reader)
{
    GfxDevice& device = *m_Device;
    switch (id)
    {
    case kGfxCmd_SetComputeBufferData:
    {
        const uint32_t buffer = reader.ReadU32();
        const uint64_t size = reader.ReadAligned64();
        // A size above the stream limit reserves no memory, so a bad size cannot cause a huge
        // allocation. The device is called only if ReadStreamedData reports success, and the data
        // pointer it gets is good just for that call.
        m_TempBuffer.resize_uninitialized(static_cast<size_t>(size <= CommandStreamBuffer::kMaxSize ? size : 0));
        if (reader.ReadStreamedData(m_TempBuffer.data(), size))
            device.SetComputeBufferData(buffer, m_TempBuffer.data(), size);
        FreeTempBuffer();
        return true;
    }
    case kGfxCmd_GetComputeBufferData:
    {
        const uint32_t buffer = reader.ReadU32();
        const uint64_t size = reader.ReadAligned64();
        void* destination = reader.ReadPointer<void>();
        reader.Release();
        // The device writes straight into the client's memory, which must stay alive until the
        // signal. The signal is sent for a null destination too, or the waiting client would never
        // wake.
        if (destination != nullptr)
            device.GetComputeBufferData(buffer, destination, size);
        m_ReplySemaphore.Signal();
        return true;
    }
    case kGfxCmd_CopyComputeBufferCount:
    {
        const uint32_t source = reader.ReadU32();
        const uint32_t destination = reader.ReadU32();
        // At most one read stands among the arguments of a call, because C++ does not fix the
        // order in which arguments are evaluated. Two reads there could swap their values, so the
        // earlier fields go into locals first.
        device.CopyComputeBufferCount(source, destination, reader.ReadU32());
        return true;
    }
    case kGfxCmd_SetRandomWriteTargetTexture:
    {
        const int32_t index = reader.ReadI32();
        device.SetRandomWriteTargetTexture(index, TextureID{reader.ReadU32()});
        return true;
    }
    case kGfxCmd_SetRandomWriteTargetBuffer:
    {
        const int32_t index = reader.ReadI32();
        device.SetRandomWriteTargetBuffer(index, reader.ReadU32());
        return true;
    }
    case kGfxCmd_ClearRandomWriteTargets: device.ClearRandomWriteTargets(); return true;
    case kGfxCmd_CreateComputeProgram:
    {
        // The new handle is stored through this pointer without a reply. Later commands carry the
        // same pointer and look the handle up when they run, by which time stream order has seen
        // to its creation.
        ComputeProgramHandle* box = reader.ReadPointer<ComputeProgramHandle>();
        const uint64_t size = reader.ReadAligned64();
        m_TempBuffer.resize_uninitialized(static_cast<size_t>(size <= CommandStreamBuffer::kMaxSize ? size : 0));
        // The data is read before the box is tested, so its bytes leave the stream even when there
        // is nowhere to put the handle.
        if (reader.ReadStreamedData(m_TempBuffer.data(), size) && box != nullptr)
            *box = device.CreateComputeProgram(m_TempBuffer.data(), size);
        FreeTempBuffer();
        return true;
    }
    case kGfxCmd_DestroyComputeProgram:
        if (ComputeProgramHandle* box = reader.ReadPointer<ComputeProgramHandle>())
        {
            // The box is freed along with the program, so no command after this one may name it.
            device.DestroyComputeProgram(*box);
            KS_FREE(box, MemoryLabel::GfxThread);
        }
        return true;
    case kGfxCmd_ReflectComputeProgram:
    {
        // The record is copied out so that nothing below depends on stream memory once the reader
        // has released it. The tables it points to belong to the waiting client and are filled
        // before the signal.
        const GfxReflectComputeRecord record = reader.ReadAlignedCopy<GfxReflectComputeRecord>();
        reader.Release();
        if (record.program != nullptr && record.kernel != nullptr && record.constantBuffers != nullptr &&
            record.resources != nullptr)
            device.ResolveComputeProgramResources(*record.program, *record.kernel, *record.constantBuffers,
                                                  *record.resources, record.preserveExisting != 0);
        m_ReplySemaphore.Signal();
        return true;
    }
    // Both commands carry the same list of boxes, so they share the reading and part ways
    // afterwards.
    case kGfxCmd_CreateComputeConstantBuffers:
    case kGfxCmd_DestroyComputeConstantBuffers:
    {
        const uint32_t count = reader.ReadU32();
        if (!CheckComputeListCount(count, id))
        {
            // The refused entries are still read, to leave the stream at the next command. The
            // failure test ends the loop early when the count is larger than what the stream
            // holds.
            for (uint32_t i = 0; i < count && !reader.Failed(); ++i)
                reader.ReadPointer<GfxComputeConstantBufferBox>();
            return true;
        }
        GfxComputeConstantBufferBox* boxes[kMaxComputeListEntries] = {};
        uint32_t sizes[kMaxComputeListEntries] = {};
        uint32_t ids[kMaxComputeListEntries] = {};
        // A null box keeps its place with size 0 and id 0, so entry i of the tables always matches
        // box i.
        for (uint32_t i = 0; i < count; ++i)
        {
            boxes[i] = reader.ReadPointer<GfxComputeConstantBufferBox>();
            if (boxes[i] != nullptr)
            {
                sizes[i] = boxes[i]->size;
                ids[i] = boxes[i]->id;
            }
        }
        if (id == kGfxCmd_CreateComputeConstantBuffers)
        {
            // Creation starts from cleared ids, not from those the boxes held before, and the
            // results are then copied back box by box.
            for (uint32_t& result : ids)
                result = 0;
            device.CreateComputeConstantBuffers(static_cast<int32_t>(count), sizes, ids);
            for (uint32_t i = 0; i < count; ++i)
                if (boxes[i] != nullptr)
                    boxes[i]->id = ids[i];
            return true;
        }
        device.DestroyComputeConstantBuffers(static_cast<int32_t>(count), ids);
        // The ids were copied into the table above, and the boxes are given up only after the
        // device has used them.
        for (uint32_t i = 0; i < count; ++i)
            KS_FREE(boxes[i], MemoryLabel::GfxThread);
        return true;
    }
    case kGfxCmd_CreateComputeBuffer:
    {
        const uint32_t buffer = reader.ReadU32();
        const uint64_t count = reader.ReadAligned64();
        const uint64_t stride = reader.ReadAligned64();
        device.CreateComputeBuffer(buffer, count, stride, reader.ReadU32());
        return true;
    }
    case kGfxCmd_DestroyComputeBuffer: device.DestroyComputeBuffer(reader.ReadU32()); return true;
    case kGfxCmd_UpdateComputeConstantBuffers:
    {
        const uint32_t count = reader.ReadU32();
        const uint32_t dirtyMask = reader.ReadU32();
        // The verdict is kept instead of acted on at once, because the entries and the data behind
        // them must be consumed either way. With a count of 17, all 17 entries are read, none is
        // stored and the device is not called.
        const bool fits = CheckComputeListCount(count, id);
        uint32_t buffers[kMaxComputeListEntries] = {};
        uint32_t sizes[kMaxComputeListEntries] = {};
        uint32_t offsets[kMaxComputeListEntries] = {};
        int32_t bindPoints[kMaxComputeListEntries] = {};
        for (uint32_t i = 0; i < count && !reader.Failed(); ++i)
        {
            const GfxComputeConstantBufferBox* box = reader.ReadPointer<GfxComputeConstantBufferBox>();
            const uint32_t size = reader.ReadU32();
            const uint32_t offset = reader.ReadU32();
            const int32_t bindPoint = reader.ReadI32();
            if (!fits)
                continue;
            // The id is taken from the box now, when the command runs, so a buffer created earlier
            // in the stream is already known.
            buffers[i] = box != nullptr ? box->id : 0;
            sizes[i] = size;
            offsets[i] = offset;
            bindPoints[i] = bindPoint;
        }
        const uint64_t dataSize = reader.ReadAligned64();
        m_TempBuffer.resize_uninitialized(
            static_cast<size_t>(dataSize <= CommandStreamBuffer::kMaxSize ? dataSize : 0));
        // The read has to stand left of the test: with the operands swapped, a refused list would
        // leave its data in the stream to be taken for commands.
        if (reader.ReadStreamedData(m_TempBuffer.data(), dataSize) && fits)
            device.UpdateComputeConstantBuffers(static_cast<int32_t>(count), buffers, dirtyMask, m_TempBuffer.data(),
                                                sizes, offsets, bindPoints);
        FreeTempBuffer();
        return true;
    }
    case kGfxCmd_ComputeProgramHook:
        // The pointer is read just to move the stream past it.
        reader.ReadPointer<ComputeProgramHandle>();
        device.NoOperationE();
        return true;
    case kGfxCmd_UpdateComputeResources:
    {
        // Both groups are consumed before their counts are judged, so a refused record leaves the
        // stream in step.
        const uint32_t bufferCount = reader.ReadU32();
        const void* buffers = ReadComputeGroup(reader, bufferCount, sizeof(ComputeResourceBindings::Buffer));
        const uint32_t randomWriteCount = reader.ReadU32();
        const void* randomWrites =
            ReadComputeGroup(reader, randomWriteCount, sizeof(ComputeResourceBindings::RandomWrite));
        // Failure is tested first, since counts from a failed reader mean nothing and would only
        // add misleading log lines.
        if (reader.Failed() || !CheckComputeListCount(bufferCount, id) || !CheckComputeListCount(randomWriteCount, id))
            return true;
        ComputeResourceBindings bindings;
        // The bindings point into the stream's own memory and are not copied here, so they hold
        // only while this command is being run.
        bindings.buffers = static_cast<const ComputeResourceBindings::Buffer*>(buffers);
        bindings.bufferCount = static_cast<int32_t>(bufferCount);
        bindings.randomWrites = static_cast<const ComputeResourceBindings::RandomWrite*>(randomWrites);
        bindings.randomWriteCount = static_cast<int32_t>(randomWriteCount);
        device.UpdateComputeResources(bindings);
        return true;
    }
    case kGfxCmd_DispatchComputeProgram:
    {
        const ComputeProgramHandle* program = reader.ReadPointer<ComputeProgramHandle>();
        const uint32_t x = reader.ReadU32();
        const uint32_t y = reader.ReadU32();
        const uint32_t z = reader.ReadU32();
        // The three group counts are read before this test, so a null program skips the dispatch
        // but not its bytes.
        if (program != nullptr)
            device.DispatchComputeProgram(*program, x, y, z);
        return true;
    }
    case kGfxCmd_DrawWithoutVertexBuffers:
    {
        const int32_t topology = reader.ReadI32();
        const int32_t vertexCount = reader.ReadI32();
        // The last field is read inside the call, after the two locals, which keeps the reads in
        // stream order.
        device.DrawNullGeometry(topology, vertexCount, reader.ReadI32());
        return true;
    }
    case kGfxCmd_DrawWithoutVertexBuffersIndirect:
    {
        const int32_t topology = reader.ReadI32();
        const uint32_t buffer = reader.ReadU32();
        device.DrawNullGeometryIndirect(topology, buffer, reader.ReadU32());
        return true;
    }
    default: return false;
    }
}
