/*
 * Runs compute work on the GLES device: programs, uniforms, storage and constant buffers,
 * append/counter values, random write targets, dispatches and draws without vertex data. For a
 * kernel, UpdateComputeResources binds the resources, queues the barriers they need and lists what
 * will be written; DispatchComputeProgram then flushes those barriers, stamps the listed writes
 * and dispatches. The stamps are compared with the barrier counter in m_State.barriers when a
 * resource is used again. Counters live in slots of one shared buffer while bound and are copied
 * back to their own small buffer when another counter takes the slot.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/ComputeResourceBindings.h"
#include "Runtime/GraphicsDevice/ComputeUniformParam.h"
#include "Runtime/GraphicsDevice/GLES/BufferManagerGLES.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace
{
constexpr int kComputeStage = 5;
constexpr int32_t kComputeBufferUsage = 9;
constexpr int32_t kComputeConstantBufferUsage = 8;
constexpr int32_t kSharedCounterUsage = 10;
// A GL atomic counter is one 32-bit unsigned integer, so slot n starts at byte 4n.
constexpr int32_t kCounterBytes = 4;
// Data buffers hold at most this many bytes.
constexpr uint64_t kMaxComputeBufferBytes = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());

// The GL program name a compute handle's cell holds.
uint32_t& ProgramNameOf(ComputeProgramHandle program)
{
    return *reinterpret_cast<uint32_t*>(program.object);
}

// An entry the driver did not export is not called.
template<class Setter, class... Arguments>
bool Call(Setter setter, Arguments... arguments)
{
    if (setter == nullptr)
        return false;
    setter(arguments...);
    return true;
}

// The setter of the uniform's type and shape with (program, location, count, data); false for a
// shape that has no GL setter.
bool SendComputeUniform(const GLEntryPoints& gl, uint32_t program, const ComputeUniformParam& parameter,
                        const void* data)
{
    const GLint location = parameter.location;
    const GLsizei count = parameter.arraySize;
    const auto* floats = static_cast<const GLfloat*>(data);
    const auto* ints = static_cast<const GLint*>(data);
    const auto* uints = static_cast<const GLuint*>(data);
    // Rows serve as array indices below, so the range is checked first: rows 1 to 4 become indices
    // 0 to 3.
    if (parameter.rows < 1 || parameter.rows > 4)
        return false;
    if (parameter.type == ComputeUniformParam::kInt)
    {
        const decltype(gl.glProgramUniform1iv) setters[] = {gl.glProgramUniform1iv, gl.glProgramUniform2iv,
                                                            gl.glProgramUniform3iv, gl.glProgramUniform4iv};
        return Call(setters[parameter.rows - 1], program, location, count, ints);
    }
    // Types other than kInt and kFloat are all sent through the unsigned setters.
    if (parameter.type != ComputeUniformParam::kFloat)
    {
        const decltype(gl.glProgramUniform1uiv) setters[] = {gl.glProgramUniform1uiv, gl.glProgramUniform2uiv,
                                                             gl.glProgramUniform3uiv, gl.glProgramUniform4uiv};
        return Call(setters[parameter.rows - 1], program, location, count, uints);
    }
    // One column means a scalar or vector with rows as its component count: rows 3 selects
    // glProgramUniform3fv, and arraySize 5 then sends five such vectors.
    if (parameter.columns == 1)
    {
        const decltype(gl.glProgramUniform1fv) setters[] = {gl.glProgramUniform1fv, gl.glProgramUniform2fv,
                                                            gl.glProgramUniform3fv, gl.glProgramUniform4fv};
        return Call(setters[parameter.rows - 1], program, location, count, floats);
    }
    // Matrices by columns, then rows; a single-row matrix has no GL form.
    using MatrixSetter = decltype(gl.glProgramUniformMatrix4fv);
    // GL names its matrices columns first, so 4 columns and 3 rows pick matrices[2][1], which is
    // glProgramUniformMatrix4x3fv.
    const MatrixSetter matrices[3][3] = {
        {gl.glProgramUniformMatrix2fv, gl.glProgramUniformMatrix2x3fv, gl.glProgramUniformMatrix2x4fv},
        {gl.glProgramUniformMatrix3x2fv, gl.glProgramUniformMatrix3fv, gl.glProgramUniformMatrix3x4fv},
        {gl.glProgramUniformMatrix4x2fv, gl.glProgramUniformMatrix4x3fv, gl.glProgramUniformMatrix4fv},
    };
    if (parameter.columns < 2 || parameter.columns > 4 || parameter.rows < 2)
        return false;
    // GL_FALSE means no transpose, so the floats must already lie column after column.
    return Call(matrices[parameter.columns - 2][parameter.rows - 2], program, location, count, GL_FALSE, floats);
}
}

// Checks the index for both setters and raises the high-water mark that bounds the loops over the
// targets. Callers get null for a bad index and then leave the state alone.
StateCacheGLES::RandomWriteTarget* GfxDeviceGLES::RandomWriteTargetAt(int32_t index)
{
    if (index < 0 || index >= StateCacheGLES::kRandomWriteTargetCount)
    {
        WarningString("Random write target index out of bounds");
        return nullptr;
    }
    // The mark never drops here: setting target 3 and then target 1 leaves it at 3, so later loops
    // visit 0 to 3 and must cope with unset entries between them.
    m_State.highestRandomWriteTarget = std::max(m_State.highestRandomWriteTarget, index);
    return &m_State.randomWriteTargets[index];
}

// Storing a whole new record also drops a buffer id set earlier, so a target holds a texture or a
// buffer, not both.
void GfxDeviceGLES::SetRandomWriteTargetTexture(int32_t index, TextureID texture)
{
    if (StateCacheGLES::RandomWriteTarget* target = RandomWriteTargetAt(index))
        *target = StateCacheGLES::RandomWriteTarget{texture, 0};
}

void GfxDeviceGLES::SetRandomWriteTargetBuffer(int32_t index, uint32_t bufferId)
{
    if (StateCacheGLES::RandomWriteTarget* target = RandomWriteTargetAt(index))
        *target = StateCacheGLES::RandomWriteTarget{TextureID{}, bufferId};
}

void GfxDeviceGLES::ClearRandomWriteTargets()
{
    for (int32_t i = 0; i <= m_State.highestRandomWriteTarget; ++i)
        m_State.randomWriteTargets[i] = StateCacheGLES::RandomWriteTarget{};
    // With -1 the loops that run up to and including the mark do nothing.
    m_State.highestRandomWriteTarget = -1;
}

// Returns an empty handle when compute is unsupported, the code is null, or compiling or linking
// fails. On success the handle owns a heap cell with the GL program name, which
// DestroyComputeProgram must free.
ComputeProgramHandle GfxDeviceGLES::CreateComputeProgram(const uint8_t* code, uint64_t size)
{
    if (!GetGraphicsCaps().hasComputeShaders || code == nullptr)
        return {};
    // The input is counted by size and need not end in a zero byte, while the compile call takes a
    // C string; the copy supplies the terminator.
    const std::string source(reinterpret_cast<const char*>(code), size);
    // A failed compile or link is printed and its object deleted by the checks.
    uint32_t shader = m_Layer.CompileShader(kComputeStage, source.c_str());
    if (!m_Layer.CheckShader(shader))
        return {};
    uint32_t program = m_Layer.CreateComputeProgram(shader);
    m_Layer.LinkProgram(program);
    // The linked program keeps what it needs of the shader.
    m_Layer.DeleteShader(shader);
    if (!m_Layer.CheckProgram(program))
    {
        ErrorString("ERROR: Unable to link compute shader!");
        return {};
    }
    uint32_t* cell = KS_NEW(uint32_t, MemoryLabel::GfxDevice)(program);
    return ComputeProgramHandle{reinterpret_cast<uintptr_t>(cell)};
}

void GfxDeviceGLES::DestroyComputeProgram(ComputeProgramHandle& program)
{
    if (!program.IsValid())
        return;
    // The name is read out of the cell, so the program goes before the cell is freed. Clearing the
    // handle through the reference covers the caller's variable only; other copies of it must not
    // be used again.
    m_Layer.DeleteProgram(ProgramNameOf(program));
    KS_DELETE(&ProgramNameOf(program), MemoryLabel::GfxDevice);
    program = {};
}

void GfxDeviceGLES::SetComputeUniform(ComputeProgramHandle program, const ComputeUniformParam& parameter, uint64_t size,
                                      const void* data)
{
    if (!program.IsValid() || data == nullptr)
        return;
    // Counts are in 4-byte elements. A float4 array of 2 has rows 4, columns 1 and arraySize 2, so
    // 8 are expected; 40 bytes give 10, which warns and sends the first 8, while 28 bytes give 7
    // and set nothing. The product is taken in 64 bits so that large dimensions do not wrap at 32.
    const int64_t expected = static_cast<int64_t>(parameter.rows) * parameter.columns * parameter.arraySize;
    const uint64_t given = size / 4;
    if (expected <= 0)
        return;
    if (given > static_cast<uint64_t>(expected))
    {
        WarningStringF("ComputeShader: Trying to set uniform with %i elements whereas only %i were expected. The "
                       "excess data is being discarded.",
                       static_cast<int>(given), static_cast<int>(expected));
    }
    else if (given < static_cast<uint64_t>(expected))
    {
        // Setting the whole uniform would read past the data.
        ErrorStringF("ComputeShader: Trying to set uniform with %i elements whereas %i were expected. Could not set "
                     "uniform.",
                     static_cast<int>(given), static_cast<int>(expected));
        return;
    }
    SendComputeUniform(m_Layer.gl, ProgramNameOf(program), parameter, data);
}

// Zero bits mean that there is nothing to wait for, which lets callers pass on the result of
// WaitFor or Flush without testing it.
void GfxDeviceGLES::IssueMemoryBarrier(uint32_t glBits)
{
    if (glBits != 0 && m_Layer.gl.glMemoryBarrier != nullptr)
        m_Layer.gl.glMemoryBarrier(glBits);
}

void GfxDeviceGLES::FlushMemoryBarriers()
{
    IssueMemoryBarrier(m_State.barriers.Flush());
}

// Registers a buffer under an id chosen by the caller. Append and counter buffers get a second
// 4-byte buffer, which holds the count whenever it has no slot in the shared counter buffer.
void GfxDeviceGLES::CreateComputeBuffer(uint32_t id, uint64_t count, uint64_t stride, uint32_t flags)
{
    if (!GetGraphicsCaps().hasComputeShaders)
        return;
    // count x stride must neither wrap nor pass what a GL buffer here can hold.
    if (count == 0 || stride == 0 || count > kMaxComputeBufferBytes / stride)
    {
        ErrorStringF("Cannot create a compute buffer of %llu elements of %llu bytes",
                     static_cast<unsigned long long>(count), static_cast<unsigned long long>(stride));
        return;
    }
    // An id may be reused. The old record has to go first, as emplace leaves an existing entry in
    // place and the newly acquired buffers would then have no owner.
    DestroyComputeBuffer(id);
    ComputeBufferGLES record;
    record.data = GetBufferManagerGLES().AcquireBuffer(static_cast<int32_t>(count * stride), kComputeBufferUsage, true);
    record.flags = flags;
    if ((flags & (ComputeBufferGLES::kAppend | ComputeBufferGLES::kCounter)) != 0)
        record.counter = GetBufferManagerGLES().AcquireBuffer(kCounterBytes, kComputeBufferUsage, true);
    m_ComputeBuffers.emplace(id, record);
}

void GfxDeviceGLES::DestroyComputeBuffer(uint32_t id)
{
    const auto found = m_ComputeBuffers.find(id);
    if (found == m_ComputeBuffers.end())
        return;
    ComputeBufferGLES& record = found->second;
    record.data->Release();
    if (record.counter != nullptr)
        record.counter->Release();
    // Occupant 0 marks a free slot. Without this reset the slot would still name the destroyed id,
    // and a new buffer under that id could be taken for its occupant.
    if (record.slot >= 0)
        m_SharedCounters.occupants[record.slot] = 0;
    m_ComputeBuffers.erase(found);
}

// Uploads from the start of the buffer. The id stays the same, but the GL buffer behind it may be
// replaced, so GL names must be read from the record at each bind.
void GfxDeviceGLES::SetComputeBufferData(uint32_t bufferId, const void* data, uint64_t size)
{
    const auto found = m_ComputeBuffers.find(bufferId);
    if (found == m_ComputeBuffers.end() || data == nullptr || size == 0)
        return;
    if (size > kMaxComputeBufferBytes)
    {
        ErrorStringF("Cannot upload %llu bytes to a compute buffer: it is too large",
                     static_cast<unsigned long long>(size));
        return;
    }
    ComputeBufferGLES& record = found->second;
    BufferManagerGLES& manager = GetBufferManagerGLES();
    const auto bytes = static_cast<int32_t>(size);
    // A buffer the GPU may still be reading is swapped rather than overwritten, and so is one that
    // is too small: 100 bytes for a 64-byte buffer acquire a new one. When the buffer is kept, the
    // barrier orders earlier shader writes before the upload.
    if (manager.IsInFlight(*record.data) || record.data->GetSize() < bytes)
    {
        record.data->Release();
        record.data = manager.AcquireBuffer(bytes, kComputeBufferUsage, false);
    }
    else
    {
        IssueMemoryBarrier(m_State.barriers.WaitFor(MemoryBarriersGLES::kBufferUpdate, record.lastWrite));
    }
    record.data->Upload(0, bytes, data);
    MemoryBarriersGLES& barriers = m_State.barriers;
    record.lastWrite = barriers.GetCounter();
    if (barriers.GetLastBarrier(MemoryBarriersGLES::kBufferUpdate) < barriers.GetCounter())
        barriers.AddPending(MemoryBarriersGLES::kBufferUpdate);
}

// Reads back at most what the buffer holds: a request for 1024 bytes from a 256-byte buffer fills
// the first 256 and leaves the rest of the destination untouched. If mapping fails, nothing is
// written.
void GfxDeviceGLES::GetComputeBufferData(uint32_t bufferId, void* destination, uint64_t size)
{
    const auto found = m_ComputeBuffers.find(bufferId);
    if (found == m_ComputeBuffers.end() || destination == nullptr)
        return;
    ComputeBufferGLES& record = found->second;
    // Shader writes are not made visible to buffer mapping by themselves, so the barrier has to
    // precede Map.
    IssueMemoryBarrier(m_State.barriers.WaitFor(MemoryBarriersGLES::kBufferUpdate, record.lastWrite));
    // The minimum is taken in 64 bits before narrowing, so a huge size cannot turn into a negative
    // or truncated length.
    const auto bytes = static_cast<int32_t>(std::min<uint64_t>(size, static_cast<uint64_t>(record.data->GetSize())));
    if (bytes <= 0)
        return;
    const void* mapped = record.data->Map(0, bytes, GL_MAP_READ_BIT);
    if (mapped == nullptr)
        return;
    memcpy(destination, mapped, static_cast<size_t>(bytes));
    record.data->Unmap();
}

// Binds one buffer for a kernel and queues the barriers its last write calls for; they are issued
// together at the dispatch. An unknown handle is ignored.
void GfxDeviceGLES::BindComputeBuffer(uint32_t handle, int32_t binding, const ComputeResourceBindings::Counter& counter,
                                      bool markWritten)
{
    const auto found = m_ComputeBuffers.find(handle);
    if (found == m_ComputeBuffers.end())
        return;
    ComputeBufferGLES& record = found->second;
    // A buffer without a storage binding still goes through the tracking below and may have its
    // counter bound.
    if (binding != ComputeResourceBindings::kNoBinding)
        m_Layer.BindShaderStorageBuffer(binding, record.data->GetGLBuffer());
    record.data->MarkUsedByGPU();
    MemoryBarriersGLES& barriers = m_State.barriers;
    barriers.AddPendingIfNeeded(MemoryBarriersGLES::kShaderStorage, record.lastWrite);
    // Indirect arguments are fetched by the command processor, which needs a barrier of its own
    // besides the one for shader storage.
    if ((record.flags & ComputeBufferGLES::kIndirectArguments) != 0)
        barriers.AddPendingIfNeeded(MemoryBarriersGLES::kCommand, record.lastWrite);
    if (markWritten)
    {
        // The write is listed, not stamped, because the kernel has not run yet; StampWrites does
        // that at the dispatch.
        m_KernelWrites.push_back(PendingWriteGLES{PendingWriteGLES::kBuffer, handle});
        record.data->MarkUpdated();
    }
    if (record.counter != nullptr && counter.binding >= 0 && counter.offset >= 0)
        BindComputeCounter(handle, record, counter);
}

// Brings the buffer's counter into the slot the shader expects, then binds the shared buffer. An
// offset of 8 means slot 2. Afterwards record.slot and occupants[slot] must name each other, since
// eviction, destruction and count copies rely on that link.
void GfxDeviceGLES::BindComputeCounter(uint32_t handle, ComputeBufferGLES& record,
                                       const ComputeResourceBindings::Counter& counter)
{
    const int32_t slot = counter.offset / kCounterBytes;
    if (slot >= SharedCountersGLES::kSlotCount)
    {
        ErrorStringF("Counter offset %d lies beyond the %d counter slots", counter.offset,
                     SharedCountersGLES::kSlotCount);
        return;
    }
    // CopyComputeBufferCount takes a negative value here as a counter with no binding and copies
    // nothing.
    record.counterBinding = counter.binding;
    BufferManagerGLES& manager = GetBufferManagerGLES();
    // The shared buffer is acquired at the first counter bind and then kept for all counters.
    if (m_SharedCounters.buffer == nullptr)
        m_SharedCounters.buffer =
            manager.AcquireBuffer(SharedCountersGLES::kSlotCount * kCounterBytes, kSharedCounterUsage, true);
    DataBufferGLES& shared = *m_SharedCounters.buffer;
    MemoryBarriersGLES& barriers = m_State.barriers;
    const int32_t slotOffset = slot * kCounterBytes;

    // Another buffer's counter in the slot goes back to that buffer first.
    const uint32_t occupant = m_SharedCounters.occupants[slot];
    // If buffer 7 holds slot 2 and buffer 9 wants it, bytes 8 to 11 are saved to buffer 7's own
    // counter buffer before they are overwritten. Slot -1 then tells later code to look for the
    // count there.
    if (occupant != 0 && occupant != handle)
    {
        const auto other = m_ComputeBuffers.find(occupant);
        if (other != m_ComputeBuffers.end())
        {
            IssueMemoryBarrier(barriers.WaitFor(MemoryBarriersGLES::kAtomicCounter, other->second.lastCounterWrite));
            other->second.counter->CopyFrom(shared, slotOffset, 0, kCounterBytes);
            other->second.slot = -1;
        }
        m_SharedCounters.occupants[slot] = 0;
    }
    // The value has to be moved: from the old slot if there is one, otherwise from the buffer's
    // own counter. Going from slot 2 to slot 5 copies bytes 8 to 11 to 20 to 23 and frees slot 2.
    // The barrier is issued at once because the copy runs now, not at the dispatch.
    if (record.slot != slot)
    {
        IssueMemoryBarrier(barriers.WaitFor(MemoryBarriersGLES::kAtomicCounter, record.lastCounterWrite));
        if (record.slot >= 0)
        {
            shared.CopyFrom(shared, record.slot * kCounterBytes, slotOffset, kCounterBytes);
            m_SharedCounters.occupants[record.slot] = 0;
        }
        else
        {
            shared.CopyFrom(*record.counter, 0, slotOffset, kCounterBytes);
        }
    }
    else
    {
        // Nothing is copied when the counter is already in place, so the barrier can wait for the
        // next flush.
        barriers.AddPendingIfNeeded(MemoryBarriersGLES::kAtomicCounter, record.lastCounterWrite);
    }
    // The reset follows the move, as the copy would otherwise put the old count back over the
    // zero. Both places are cleared so that they agree.
    if (counter.reset)
    {
        const uint32_t zero = 0;
        record.counter->Upload(0, kCounterBytes, &zero);
        shared.Upload(slotOffset, kCounterBytes, &zero);
    }
    // A bound counter is listed as written even when its buffer is bound for reading, since the
    // shader may still change the count.
    m_KernelWrites.push_back(PendingWriteGLES{PendingWriteGLES::kBufferCounter, handle});
    record.slot = slot;
    m_SharedCounters.occupants[slot] = handle;
    shared.MarkUsedByGPU();
    m_Layer.BindAtomicCounterBuffer(counter.binding, shared.GetGLBuffer());
}

// Writes the current count of an append or counter buffer into another buffer at a byte offset,
// for example as an argument of an indirect draw.
void GfxDeviceGLES::CopyComputeBufferCount(uint32_t sourceId, uint32_t destinationId, uint32_t offset)
{
    const auto source = m_ComputeBuffers.find(sourceId);
    const auto destination = m_ComputeBuffers.find(destinationId);
    if (source == m_ComputeBuffers.end() || destination == m_ComputeBuffers.end() ||
        source->second.counterBinding < 0 || m_SharedCounters.buffer == nullptr)
        return;
    ComputeBufferGLES& from = source->second;
    ComputeBufferGLES& to = destination->second;
    // The count must land inside the destination.
    if (static_cast<uint64_t>(offset) + kCounterBytes > static_cast<uint64_t>(to.data->GetSize()))
    {
        ErrorStringF("Cannot copy a buffer count to offset %u of a buffer of %d bytes", offset, to.data->GetSize());
        return;
    }
    MemoryBarriersGLES& barriers = m_State.barriers;
    IssueMemoryBarrier(barriers.WaitFor(MemoryBarriersGLES::kBufferUpdate, from.lastWrite));
    IssueMemoryBarrier(barriers.WaitFor(MemoryBarriersGLES::kAtomicCounter, from.lastCounterWrite));
    IssueMemoryBarrier(barriers.WaitFor(MemoryBarriersGLES::kBufferUpdate, to.lastWrite));
    // While a counter has a slot, the shared buffer holds its live value and its own buffer may be
    // out of date.
    if (from.slot >= 0)
        to.data->CopyFrom(*m_SharedCounters.buffer, from.slot * kCounterBytes, static_cast<int32_t>(offset),
                          kCounterBytes);
    else
        to.data->CopyFrom(*from.counter, 0, static_cast<int32_t>(offset), kCounterBytes);
}

// Binds a texture for shader writes and adds it to the caller's list, which keeps kernel writes
// apart from draw writes. Nothing is bound or listed when the texture, its format or the GL entry
// is unavailable.
void GfxDeviceGLES::BindRandomWriteTexture(TextureID texture, uint32_t imageUnit, std::vector<PendingWriteGLES>& writes)
{
    TextureRecordGLES* record = texture.IsValid() ? FindTextureRecordGLES(texture) : nullptr;
    if (record == nullptr || record->name == 0 || m_Layer.gl.glBindImageTexture == nullptr)
        return;
    const int32_t format = record->renderTextureFormat;
    // The range test must come before the lookup, because the format indexes
    // randomWriteFormatSupport.
    if (format < 0 || format >= GraphicsCapabilities::kRenderTextureFormatCount ||
        !GetGraphicsCaps().randomWriteFormatSupport[format])
    {
        WarningString("Bad render texture format for random writes: Not supported as GL image unit format.");
        return;
    }
    m_State.barriers.AddPendingIfNeeded(MemoryBarriersGLES::kShaderImageAccess, record->lastImageWrite);
    writes.push_back(PendingWriteGLES{PendingWriteGLES::kTexture, texture.value});
    const GLESTranslationTables& tables = m_Layer.GetTranslationTables();
    const uint32_t internalFormat = tables.GetFormatRow(tables.GetRenderTextureFormatRow(format, false)).internalFormat;
    // Level 0 is bound with layered set to GL_TRUE, so a shader can reach all layers of an array,
    // cube or 3D texture. The image is write-only.
    m_Layer.gl.glBindImageTexture(imageUnit, record->name, 0, GL_TRUE, 0, GL_WRITE_ONLY, internalFormat);
}

void GfxDeviceGLES::BindRandomWriteTargetTextures()
{
    // The list is rebuilt on each call, so textures that are no longer targets are not stamped
    // again.
    m_DrawWrites.clear();
    // Target index i is image unit i.
    for (int32_t i = 0; i <= m_State.highestRandomWriteTarget; ++i)
        BindRandomWriteTexture(m_State.randomWriteTargets[i].texture, static_cast<uint32_t>(i), m_DrawWrites);
}

// Marks listed resources as written. With the counter at 7 they get 8, so a barrier issued before
// the write does not count as covering it. Resources are looked up by id, and those destroyed
// since the bind are skipped.
void GfxDeviceGLES::StampWrites(const std::vector<PendingWriteGLES>& writes)
{
    // The next barrier of any kind moves the counter to this stamp or past it.
    const uint64_t stamp = m_State.barriers.GetCounter() + 1;
    for (const PendingWriteGLES& write : writes)
    {
        if (write.kind == PendingWriteGLES::kTexture)
        {
            if (TextureRecordGLES* record = FindTextureRecordGLES(TextureID{write.id}))
                record->lastImageWrite = stamp;
            continue;
        }
        const auto found = m_ComputeBuffers.find(write.id);
        if (found == m_ComputeBuffers.end())
            continue;
        if (write.kind == PendingWriteGLES::kBuffer)
            found->second.lastWrite = stamp;
        else
            found->second.lastCounterWrite = stamp;
    }
}

// Call this before the dispatch that uses the bindings. It starts a new write list; a second
// dispatch without another call stamps the same list again.
void GfxDeviceGLES::UpdateComputeResources(const ComputeResourceBindings& bindings)
{
    m_KernelWrites.clear();
    for (int32_t i = 0; i < bindings.bufferCount; ++i)
        BindComputeBuffer(bindings.buffers[i].buffer, bindings.buffers[i].binding, bindings.buffers[i].counter, false);
    for (int32_t i = 0; i < bindings.randomWriteCount; ++i)
    {
        const ComputeResourceBindings::RandomWrite& write = bindings.randomWrites[i];
        // One binding field serves both kinds: the flag bit selects a texture, and the remaining
        // bits are its image unit. Without the flag the whole value is a storage buffer binding.
        if ((write.binding & ComputeResourceBindings::kTextureBindingBit) != 0)
            BindRandomWriteTexture(TextureID{write.resource},
                                   write.binding & ~ComputeResourceBindings::kTextureBindingBit, m_KernelWrites);
        else
            BindComputeBuffer(write.resource, static_cast<int32_t>(write.binding), write.counter, true);
    }
}

void GfxDeviceGLES::DispatchComputeProgram(ComputeProgramHandle program, uint32_t x, uint32_t y, uint32_t z)
{
    if (!program.IsValid() || m_Layer.gl.glDispatchCompute == nullptr)
        return;
    UseInternalProgram(ProgramNameOf(program));
    m_State.barriers.Allow(MemoryBarriersGLES::kDispatchAllowed);
    // Flushing has to come before stamping. If the counter is 7 and the stamp 8 were given first,
    // a flush that moved the counter to 8 would make the coming writes look already covered, and
    // their next reader would skip its barrier.
    FlushMemoryBarriers();
    StampWrites(m_KernelWrites);
    m_Layer.gl.glDispatchCompute(x, y, z);
}

// Draws without vertex buffers; the shader has to derive its positions, typically from the vertex
// index.
void GfxDeviceGLES::DrawNullGeometry(int32_t topology, int32_t vertexCount, int32_t instanceCount)
{
    if (vertexCount <= 0)
        return;
    BeforeDrawCall();
    // Quadrilaterals have no GL form.
    if (topology == 2)
        return;
    // An instance count of 0 or 1, or a device without instancing, gives a single plain draw.
    const bool instanced = instanceCount >= 2 && GetGraphicsCaps().hasInstancing;
    m_Layer.DrawArrays(topology, 0, vertexCount, instanced ? instanceCount : 1);
}

void GfxDeviceGLES::CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, uint32_t* ids)
{
    const bool compute = GetGraphicsCaps().hasComputeShaders;
    for (int32_t i = 0; i < count; ++i)
    {
        // Id 0 reports a buffer that was not created: compute is unsupported, or the size is zero
        // or does not fit in int32_t.
        ids[i] = 0;
        if (!compute || sizes[i] == 0 || sizes[i] > kMaxComputeBufferBytes)
            continue;
        ids[i] = CreateComputeBufferID();
        m_ComputeConstantBuffers[ids[i]] =
            GetBufferManagerGLES().AcquireBuffer(static_cast<int32_t>(sizes[i]), kComputeConstantBufferUsage, false);
    }
}

void GfxDeviceGLES::DestroyComputeConstantBuffers(int32_t count, const uint32_t* ids)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const auto found = m_ComputeConstantBuffers.find(ids[i]);
        if (found == m_ComputeConstantBuffers.end())
            continue;
        found->second->Release();
        m_ComputeConstantBuffers.erase(found);
    }
}

// Uploads the dirty blocks and binds each known block that has a bind point. A mask of 5 uploads
// blocks 0 and 2 and just rebinds the others. Block i takes its data from data + offsets[i].
void GfxDeviceGLES::UpdateComputeConstantBuffers(int32_t count, const uint32_t* buffers, uint32_t dirtyMask,
                                                 const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets,
                                                 const int32_t* bindPoints)
{
    BufferManagerGLES& manager = GetBufferManagerGLES();
    for (int32_t i = 0; i < count; ++i)
    {
        const auto found = m_ComputeConstantBuffers.find(buffers[i]);
        if (bindPoints[i] < 0 || found == m_ComputeConstantBuffers.end())
            continue;
        // A reference to the map's pointer, so a replacement acquired below is stored in the map
        // as well.
        DataBufferGLES*& buffer = found->second;
        // The mask has 32 bits, and shifting by 32 or more is undefined, so the index is tested
        // before the shift.
        if (i < 32 && (dirtyMask & (1u << i)) != 0 && data != nullptr)
        {
            // Draws or dispatches already issued may still read the old values, so the new ones go
            // into another buffer of the same size.
            if (manager.IsInFlight(*buffer))
            {
                const int32_t size = buffer->GetSize();
                buffer->Release();
                buffer = manager.AcquireBuffer(size, kComputeConstantBufferUsage, false);
            }
            // Never more than the block holds.
            const auto bytes = static_cast<int32_t>(std::min<uint64_t>(sizes[i], buffer->GetSize()));
            buffer->Upload(0, bytes, data + offsets[i]);
        }
        m_Layer.BindUniformBuffer(bindPoints[i], buffer->GetGLBuffer());
        // Marked on every bind, uploaded or not, so that the next IsInFlight test takes this use
        // into account.
        buffer->MarkUsedByGPU();
    }
}

// Takes its vertex and instance counts from a compute buffer. An unknown buffer or a topology of 2
// draws nothing.
void GfxDeviceGLES::DrawNullGeometryIndirect(int32_t topology, uint32_t bufferId, uint32_t offset)
{
    const auto found = m_ComputeBuffers.find(bufferId);
    if (found == m_ComputeBuffers.end() || topology == 2)
        return;
    ComputeBufferGLES& record = found->second;
    MemoryBarriersGLES& barriers = m_State.barriers;
    // A kernel may just have written the arguments, so the command barrier is queued and allowed
    // before the draw is prepared and issued.
    barriers.AddPendingIfNeeded(MemoryBarriersGLES::kCommand, record.lastWrite);
    barriers.Allow(MemoryBarriersGLES::kIndirectDrawAllowed);
    BeforeDrawCall();
    m_Layer.BindDrawIndirectBuffer(record.data->GetGLBuffer());
    record.data->MarkUsedByGPU();
    m_Layer.DrawArraysIndirect(topology, offset);
}
