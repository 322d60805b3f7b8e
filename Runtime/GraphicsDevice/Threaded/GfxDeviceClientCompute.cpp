// The client device's compute programs, buffers and random-write targets. Programs and constant
// buffers are handed out as boxes that the worker fills with the real handles.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/ComputeResourceBindings.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"

namespace
{
// The real program behind a box; the box itself on the direct path holds it too.
ComputeProgramHandle RealProgram(ComputeProgramHandle program)
{
    // The handle is the address of a box, so the real handle is one read away; a handle of 0 gives
    // 0 instead of a read through null. Just the direct path uses this, because on the stream path
    // the worker may not have filled the box yet.
    const auto* box = reinterpret_cast<const uintptr_t*>(program.object);
    return ComputeProgramHandle{box != nullptr ? *box : 0};
}
}

void GfxDeviceClient::SetComputeBufferData(uint32_t bufferId, const void* data, uint64_t size)
{
    if (!m_Serialize)
        return Real().SetComputeBufferData(bufferId, data, size);
    MarkRecordingInvalid();
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_SetComputeBufferData>();
    writer.WriteU32(bufferId);
    writer.WriteAligned64(size);
    writer.WriteStreamedData(data, size);
}

void GfxDeviceClient::GetComputeBufferData(uint32_t bufferId, void* destination, uint64_t size)
{
    if (!m_Serialize)
        return Real().GetComputeBufferData(bufferId, destination, size);
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_GetComputeBufferData>();
    writer.WriteU32(bufferId);
    writer.WriteAligned64(size);
    writer.WritePointer(destination);
    // The record holds the caller's pointer. Returning before the worker has run it would let the
    // destination go away while it is still to be written.
    SubmitAndWait();
}

void GfxDeviceClient::CopyComputeBufferCount(uint32_t sourceId, uint32_t destinationId, uint32_t offset)
{
    if (!m_Serialize)
        return Real().CopyComputeBufferCount(sourceId, destinationId, offset);
    WriteFields<kGfxCmd_CopyComputeBufferCount>(sourceId, destinationId, offset);
}

void GfxDeviceClient::SetRandomWriteTargetTexture(int32_t index, TextureID texture)
{
    // Set before the paths split, so HasRandomWriteTargets answers alike on both, whatever index
    // or texture is given.
    m_RandomWriteActive = true;
    if (!m_Serialize)
        return Real().SetRandomWriteTargetTexture(index, texture);
    WriteFields<kGfxCmd_SetRandomWriteTargetTexture>(index, texture.value);
}

void GfxDeviceClient::SetRandomWriteTargetBuffer(int32_t index, uint32_t bufferId)
{
    m_RandomWriteActive = true;
    if (!m_Serialize)
        return Real().SetRandomWriteTargetBuffer(index, bufferId);
    WriteFields<kGfxCmd_SetRandomWriteTargetBuffer>(index, bufferId);
}

void GfxDeviceClient::ClearRandomWriteTargets()
{
    m_RandomWriteActive = false;
    if (!m_Serialize)
        return Real().ClearRandomWriteTargets();
    GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_ClearRandomWriteTargets>();
}

bool GfxDeviceClient::HasRandomWriteTargets() const
{
    return GetGraphicsCaps().hasComputeShaders && m_RandomWriteActive;
}

ComputeProgramHandle GfxDeviceClient::CreateComputeProgram(const uint8_t* code, uint64_t size)
{
    // Both paths hand out a box, so a program handle has one meaning throughout. It starts at 0
    // because on the stream path the caller gets the handle before the worker has stored the real
    // program.
    auto* box = static_cast<uintptr_t*>(KS_MALLOC_ALIGNED(sizeof(uintptr_t), 8, MemoryLabel::GfxThread));
    *box = 0;
    if (!m_Serialize)
        *box = Real().CreateComputeProgram(code, size).object;
    else
    {
        // The record carries the address of this one box, so playing it again would store a second
        // program over the first.
        MarkRecordingInvalid();
        GfxCommandWriter writer(*m_CommandStream);
        writer.WriteCommand<kGfxCmd_CreateComputeProgram>();
        writer.WritePointer(box);
        writer.WriteAligned64(size);
        writer.WriteStreamedData(code, size);
    }
    return ComputeProgramHandle{reinterpret_cast<uintptr_t>(box)};
}

void GfxDeviceClient::DestroyComputeProgram(ComputeProgramHandle& program)
{
    auto* box = reinterpret_cast<uintptr_t*>(program.object);
    // Cleared first, with the box kept in a local, so a second destroy through the same variable
    // stops at the null check. Other copies of the handle keep the old address and must not be
    // used again.
    program.object = 0;
    if (box == nullptr)
        return;
    if (m_Serialize)
    {
        // The worker frees the box after the real program.
        GfxCommandWriter writer(*m_CommandStream);
        // Records written earlier may still carry this box's address. The stream puts the
        // destruction behind them; freeing the box here would take it away from the worker too
        // early.
        writer.WriteCommand<kGfxCmd_DestroyComputeProgram>();
        writer.WritePointer(box);
        return;
    }
    ComputeProgramHandle real{*box};
    Real().DestroyComputeProgram(real);
    KS_FREE(box, MemoryLabel::GfxThread);
}

void GfxDeviceClient::ResolveComputeProgramResources(ComputeProgramHandle program, ComputeShaderKernel& kernel,
                                                     ComputeConstantBufferList& constantBuffers,
                                                     ComputeResourceList& resources, bool preserveExisting)
{
    if (!m_Serialize)
        return Real().ResolveComputeProgramResources(RealProgram(program), kernel, constantBuffers, resources,
                                                     preserveExisting);
    // The worker reads the box through the handle, which stays alive while the client waits.
    GfxReflectComputeRecord record = {
        &program, &kernel, &constantBuffers, &resources, static_cast<uint8_t>(preserveExisting ? 1 : 0), {}};
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_ReflectComputeProgram>();
    // The caller's kernel and lists are reached through addresses too, so they must stay alive and
    // untouched until the wait is over.
    writer.WriteAligned(&record, sizeof(record));
    SubmitAndWait();
}

void GfxDeviceClient::CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, uint32_t* ids)
{
    // Checked ahead of both paths: -1 or 17 stops here before ids is touched, while 0 passes and
    // gives a record without entries.
    KS_ERROR_RETURN_IF(count < 0 || count > int32_t(kMaxComputeConstantBuffers), ,
                       "Cannot create %d compute constant buffers at once", count);
    if (!m_Serialize)
        return Real().CreateComputeConstantBuffers(count, sizes, ids);
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_CreateComputeConstantBuffers>();
    writer.WriteI32(count);
    for (int32_t i = 0; i < count; ++i)
    {
        // The caller names the buffer by the box's place in the client's table.
        auto* box = static_cast<GfxComputeConstantBufferBox*>(
            KS_MALLOC_ALIGNED(sizeof(GfxComputeConstantBufferBox), 8, MemoryLabel::GfxThread));
        *box = GfxComputeConstantBufferBox{0, sizes[i]};
        // The id is ready without a wait, although the real buffer does not exist yet. Later
        // records can name the box, since they are executed after this one.
        ids[i] = AddComputeConstantBufferBox(box);
        writer.WritePointer(box);
    }
}

void GfxDeviceClient::DestroyComputeConstantBuffers(int32_t count, const uint32_t* ids)
{
    KS_ERROR_RETURN_IF(count < 0 || count > int32_t(kMaxComputeConstantBuffers), ,
                       "Cannot destroy %d compute constant buffers at once", count);
    if (!m_Serialize)
        return Real().DestroyComputeConstantBuffers(count, ids);
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_DestroyComputeConstantBuffers>();
    // Each id leaves the table as its pointer is written. The slot can be reused at once, because
    // records name boxes by address and not by id. With ids 3 and 3, the second take finds an
    // empty slot and writes null, so the box is not handed over twice.
    writer.WriteI32(count);
    // The worker frees the boxes after the real buffers.
    for (int32_t i = 0; i < count; ++i)
        writer.WritePointer(TakeComputeConstantBufferBox(ids[i]));
}

void GfxDeviceClient::UpdateComputeConstantBuffers(int32_t count, const uint32_t* buffers, uint32_t dirtyMask,
                                                   const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets,
                                                   const int32_t* bindPoints)
{
    KS_ERROR_RETURN_IF(count < 0 || count > int32_t(kMaxComputeConstantBuffers), ,
                       "Cannot update %d compute constant buffers at once", count);
    if (!m_Serialize)
        return Real().UpdateComputeConstantBuffers(count, buffers, dirtyMask, data, sizes, offsets, bindPoints);
    // The data sent reaches to the furthest end of any entry, so the entries need no order.
    // Offsets 0 and 256 with sizes 64 and 16 end at 64 and 272, so 272 bytes go out, gap included.
    // dirtyMask plays no part in this.
    uint64_t dataSize = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // Widened before adding: in 32 bits, offset 4294967280 plus size 32 would wrap to 16 and
        // cut the data short.
        const uint64_t end = uint64_t(offsets[i]) + sizes[i];
        dataSize = end > dataSize ? end : dataSize;
    }
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_UpdateComputeConstantBuffers>();
    writer.WriteI32(count);
    writer.WriteU32(dirtyMask);
    for (int32_t i = 0; i < count; ++i)
    {
        // An id without a box still gets its entry, with a null pointer, so the record holds
        // exactly count entries.
        writer.WritePointer(FindComputeConstantBufferBox(buffers[i]));
        writer.WriteU32(sizes[i]);
        writer.WriteU32(offsets[i]);
        writer.WriteI32(bindPoints[i]);
    }
    writer.WriteAligned64(dataSize);
    writer.WriteStreamedData(data, dataSize);
}

void GfxDeviceClient::CreateComputeBuffer(uint32_t id, uint64_t count, uint64_t stride, uint32_t flags)
{
    if (!m_Serialize)
        return Real().CreateComputeBuffer(id, count, stride, flags);
    WriteFields<kGfxCmd_CreateComputeBuffer>(id, count, stride, flags);
}

void GfxDeviceClient::DestroyComputeBuffer(uint32_t id)
{
    if (!m_Serialize)
        return Real().DestroyComputeBuffer(id);
    if (id == 0)
        return;
    WriteFields<kGfxCmd_DestroyComputeBuffer>(id);
}

void GfxDeviceClient::UpdateComputeResources(const ComputeResourceBindings& bindings)
{
    if (!m_Serialize)
        return Real().UpdateComputeResources(bindings);
    // Negative counts become 0, since the cast to unsigned below would turn -1 into 4294967295
    // elements. The clamped number is also the one written, so count and data agree.
    const int32_t bufferCount = bindings.bufferCount < 0 ? 0 : bindings.bufferCount;
    const int32_t writeCount = bindings.randomWriteCount < 0 ? 0 : bindings.randomWriteCount;
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_UpdateComputeResources>();
    writer.WriteI32(bufferCount);
    writer.WriteInPlace(bindings.buffers, static_cast<uint32_t>(bufferCount) * sizeof(ComputeResourceBindings::Buffer));
    writer.WriteI32(writeCount);
    writer.WriteInPlace(bindings.randomWrites,
                        static_cast<uint32_t>(writeCount) * sizeof(ComputeResourceBindings::RandomWrite));
}

void GfxDeviceClient::DispatchComputeProgram(ComputeProgramHandle program, uint32_t x, uint32_t y, uint32_t z)
{
    if (!m_Serialize)
        return Real().DispatchComputeProgram(RealProgram(program), x, y, z);
    if (program.object == 0)
        return;
    // Sends the box's address, not its content. For a program created through the stream, the
    // create record comes first, so the worker has dealt with the box before it gets here.
    WriteFields<kGfxCmd_DispatchComputeProgram>(reinterpret_cast<const void*>(program.object), x, y, z);
}

uint32_t GfxDeviceClient::AddComputeConstantBufferBox(GfxComputeConstantBufferBox* box)
{
    // Reuses the first empty slot, so an id can come back after a destroy. With slots A, null, C
    // the new box gets id 2; with A, B, C it is appended and gets id 4.
    for (size_t i = 0; i < m_ComputeConstantBufferBoxes.size(); ++i)
    {
        if (m_ComputeConstantBufferBoxes[i] == nullptr)
        {
            m_ComputeConstantBufferBoxes[i] = box;
            return static_cast<uint32_t>(i + 1);
        }
    }
    m_ComputeConstantBufferBoxes.push_back(box);
    return static_cast<uint32_t>(m_ComputeConstantBufferBoxes.size());
}

GfxComputeConstantBufferBox* GfxDeviceClient::FindComputeConstantBufferBox(uint32_t id) const
{
    // 0 has to be ruled out before the subtraction, which would wrap to 4294967295.
    return id != 0 && id <= m_ComputeConstantBufferBoxes.size() ? m_ComputeConstantBufferBoxes[id - 1] : nullptr;
}

GfxComputeConstantBufferBox* GfxDeviceClient::TakeComputeConstantBufferBox(uint32_t id)
{
    GfxComputeConstantBufferBox* box = FindComputeConstantBufferBox(id);
    // A box that was found proves the id to be in range, so the index needs no second test.
    // Afterwards the table no longer knows the box, and the caller has to see that it gets freed.
    if (box != nullptr)
        m_ComputeConstantBufferBoxes[id - 1] = nullptr;
    return box;
}
