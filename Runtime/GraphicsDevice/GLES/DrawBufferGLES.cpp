/*
 * Keeps the data of an index or vertex buffer in one GL buffer borrowed from the buffer manager.
 * Update replaces the whole contents, while a BeginWrite and EndWrite pair fills a range, either
 * through a mapping or through a CPU shadow that EndWrite uploads. These paths get their buffer
 * from EnsureStorage, which trades a buffer that is too small or still in flight for another one
 * and does not carry the old contents over. The usage mode picks the pool the buffer comes from,
 * so a change of mode gives the held buffer back.
 */
#include "Runtime/GraphicsDevice/GLES/DrawBufferGLES.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GLES/BufferManagerGLES.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <limits>

namespace
{
enum DrawBufferUsageMode : int32_t
{
    kDrawBufferStatic = 0,
    kDrawBufferDynamic = 1,
    kDrawBufferStream = 2,
    kDrawBufferCopy = 3,
};
// The pool usage whose buffers get their storage when acquired rather than at the first upload.
constexpr int32_t kPreallocatedDataUsage = 3;
// These match what the mappers return for mode 0, the initial m_UsageMode. A first Update with
// mode 0 sees no change of mode and so relies on them.
constexpr int32_t kInitialIndexDataUsage = 4;
constexpr int32_t kInitialVertexDataUsage = 0;
// Dynamic writes: the whole buffer may be dropped, flushed by hand, no wait for the GPU.
constexpr uint32_t kDynamicMapAccess =
    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
// Stream writes append to what was written earlier in the buffer, so nothing is invalidated.
constexpr uint32_t kStreamMapAccess = GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
// Pool buffers are sized in 32 bits.
constexpr uint64_t kMaxDrawBufferBytes = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
}

int32_t IndexBufferUsageMapperGLES::Map(int32_t usageMode)
{
    switch (usageMode)
    {
    case kDrawBufferStatic: return 4;
    case kDrawBufferStream: return 6;
    // Mode 3 lands here too and gives 5, so an index buffer never gets the preallocated usage.
    default: return 5;
    }
}

int32_t VertexBufferUsageMapperGLES::Map(int32_t usageMode)
{
    // Modes 0 to 3 are their own pool usages, and mode 3 thereby selects the preallocated one. Any
    // other value, such as 7, becomes 1.
    switch (usageMode)
    {
    case kDrawBufferStatic:
    case kDrawBufferDynamic:
    case kDrawBufferStream:
    case kDrawBufferCopy: return usageMode;
    default: return 1;
    }
}

DrawBufferGLES::DrawBufferGLES(Kind kind)
    : GfxBuffer(kind),
      m_DataBufferUsage(kind == kIndexBufferKind ? kInitialIndexDataUsage : kInitialVertexDataUsage),
      m_Shadow(MemoryLabel::GfxDevice)
{
}

DrawBufferGLES::~DrawBufferGLES()
{
    ReleaseDataBuffer();
}

int32_t DrawBufferGLES::MapUsage(int32_t usageMode) const
{
    return GetKind() == kIndexBufferKind ? IndexBufferUsageMapperGLES::Map(usageMode)
                                         : VertexBufferUsageMapperGLES::Map(usageMode);
}

uint32_t DrawBufferGLES::GetGLBuffer() const
{
    return m_DataBuffer != nullptr ? m_DataBuffer->GetGLBuffer() : 0;
}

void DrawBufferGLES::ReleaseDataBuffer()
{
    if (m_DataBuffer == nullptr)
        return;
    m_DataBuffer->Release();
    // Cleared so that a later release, such as the destructor's, does not hand the same buffer
    // back twice.
    m_DataBuffer = nullptr;
}

bool DrawBufferGLES::EnsureStorage(uint64_t size)
{
    KS_ERROR_RETURN_IF(size > kMaxDrawBufferBytes, false, "Buffer of %llu bytes is too large",
                       static_cast<unsigned long long>(size));
    const int32_t bytes = static_cast<int32_t>(size);
    if (m_DataBuffer != nullptr)
    {
        // Holding 1024 bytes, a request for 4096 swaps the buffer, and so does a request for 512
        // while the GPU may still read it. Otherwise the buffer is reused in place.
        if (m_DataBuffer->GetSize() < bytes || GetBufferManagerGLES().IsInFlight(*m_DataBuffer))
        {
            ReleaseDataBuffer();
        }
        else
        {
            if (m_DataBufferUsage == kPreallocatedDataUsage)
                m_DataBuffer->EnsureSize(bytes);
            return true;
        }
    }
    // The old buffer is already gone here, so a failed acquire leaves the object with no buffer
    // and GetGLBuffer returns 0.
    m_DataBuffer = GetBufferManagerGLES().AcquireBuffer(bytes, m_DataBufferUsage, false);
    if (m_DataBuffer == nullptr)
        return false;
    if (m_DataBufferUsage == kPreallocatedDataUsage)
        m_DataBuffer->AllocateStorage(bytes, nullptr);
    return true;
}

void DrawBufferGLES::Update(int32_t usageMode, int32_t value, uint64_t size, const void* data)
{
    // Checked before anything is stored, so a refused update leaves value, mode and size as they
    // were.
    KS_ERROR_RETURN_IF(size > kMaxDrawBufferBytes, , "Buffer of %llu bytes is too large",
                       static_cast<unsigned long long>(size));
    m_Value = value;
    if (usageMode != m_UsageMode)
    {
        m_UsageMode = usageMode;
        m_DataBufferUsage = MapUsage(usageMode);
        // The held buffer belongs to the old usage; EnsureStorage then acquires one of the new
        // usage.
        ReleaseDataBuffer();
    }
    SetSize(size);
    if (!EnsureStorage(size))
        return;
    m_DataBuffer->Upload(0, static_cast<int32_t>(size), data);
}

void* DrawBufferGLES::BeginWrite(uint64_t offset, uint64_t size)
{
    const uint64_t bufferSize = GetSize();
    // Offset and length come from callers' arithmetic: a sum that wraps must not pass the check.
    KS_ERROR_RETURN_IF(offset > bufferSize, nullptr, "Illegal offset/size in BeginBufferWrite()");
    if (size == 0)
        size = bufferSize - offset;
    // The offset is at most bufferSize here, so the subtraction cannot wrap. With 100 bytes and
    // offset 60, a size of 40 passes and 41 is refused.
    KS_ERROR_RETURN_IF(size > bufferSize - offset, nullptr, "Illegal offset/size in BeginBufferWrite()");

    if (GetGraphicsCaps().gles.hasMapBufferRange)
    {
        uint32_t access = 0;
        if (m_UsageMode == kDrawBufferDynamic)
        {
            // The mapping below does not wait for the GPU, so a buffer still in flight has to be
            // swapped out first.
            if (!EnsureStorage(offset + size))
                return nullptr;
            access = kDynamicMapAccess;
        }
        else if (m_UsageMode == kDrawBufferStream)
        {
            // A stream write at offset 0 starts a new buffer that the later writes map into.
            if (offset == 0 && !EnsureStorage(bufferSize))
                return nullptr;
            // Writes at a later offset keep the current buffer even when it is in flight, because
            // a new one would lack the earlier writes. With no wait on mapping, they must stay off
            // ranges that queued draws still read.
            KS_ERROR_RETURN_IF(m_DataBuffer == nullptr, nullptr,
                               "A stream buffer's first write must begin at offset 0");
            access = kStreamMapAccess;
        }
        else
        {
            // Static buffers are written whole through UpdateBuffer.
            return nullptr;
        }
        void* mapped = m_DataBuffer->Map(static_cast<int32_t>(offset), static_cast<int32_t>(size), access);
        if (mapped == nullptr)
            return nullptr;
        m_Mapped = true;
        m_Writing = true;
        m_WriteOffset = offset;
        m_WriteSize = size;
        return mapped;
    }

    // The shadow spans the whole buffer, so a write at offset 256 lands at byte 256 of it. No GL
    // buffer is touched until EndWrite.
    if (m_Shadow.size() < bufferSize)
        m_Shadow.resize_uninitialized(bufferSize);
    m_Mapped = false;
    m_Writing = true;
    m_WriteOffset = offset;
    m_WriteSize = size;
    return m_Shadow.data() + offset;
}

void DrawBufferGLES::EndWrite(uint64_t bytesWritten)
{
    if (!m_Writing)
        return;
    m_Writing = false;
    if (bytesWritten > m_WriteSize)
    {
        // Bytes past the begun range were never handed out: only the range is made visible.
        ErrorStringF("EndBufferWrite of %llu bytes after a write of %llu bytes began",
                     static_cast<unsigned long long>(bytesWritten), static_cast<unsigned long long>(m_WriteSize));
        bytesWritten = m_WriteSize;
    }
    if (m_Mapped)
    {
        // The flush offset counts from the start of the mapped range, hence 0 and not
        // m_WriteOffset. It must come before the unmap, since explicitly flushed mappings publish
        // only what was flushed.
        m_DataBuffer->FlushMappedRange(0, static_cast<int32_t>(bytesWritten));
        m_DataBuffer->Unmap();
        m_Mapped = false;
        return;
    }
    // Storage must reach the end of the written range: 64 bytes at offset 256 ask for 320.
    if (!EnsureStorage(bytesWritten + m_WriteOffset))
        return;
    m_DataBuffer->Upload(static_cast<int32_t>(m_WriteOffset), static_cast<int32_t>(bytesWritten),
                         m_Shadow.data() + m_WriteOffset);
    // Other modes keep the shadow so that the next write need not allocate it again.
    if (m_UsageMode == kDrawBufferStatic)
    {
        m_Shadow.clear();
        m_Shadow.shrink_to_fit();
    }
}

void DrawBufferGLES::MarkUsedByGPU()
{
    // Draws have to report their use, because EnsureStorage reuses in place any buffer the manager
    // does not consider in flight.
    if (m_DataBuffer != nullptr)
        m_DataBuffer->MarkUsedByGPU();
}
