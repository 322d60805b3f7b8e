/*
 * Recycles GL buffers through one size-sorted pool per usage. A released buffer goes straight to
 * its pool, or to the in-flight list while the GPU may still use it. AdvanceFrame drives the rest:
 * it learns which frames are finished, moves the frame counter on, returns finished buffers to the
 * pools and now and then deletes idle ones. All of this rests on the last-use frame stored in the
 * buffers, so users must stamp a buffer when the GPU uses it. Apart from the destructor's path,
 * the public calls that change the lists belong on the owning thread.
 */
#include "Runtime/GraphicsDevice/GLES/BufferManagerGLES.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <algorithm>

namespace
{
BufferManagerGLES* s_Manager = nullptr;

// Idle buffers are collected every this many frames.
constexpr int32_t kCollectionInterval = 10;
// A buffer goes once its idle frames plus its size term reach this; the size term (one per 6000
// bytes, at most 50) makes large buffers go after 9 idle frames instead of 59.
constexpr float kIdleLimit = 59.0f;
constexpr float kSizeWeight = 0.00016666666f;
constexpr float kMaxSizeTerm = 50.0f;

void DestroyBuffer(DataBufferGLES* buffer)
{
    KS_DELETE(buffer, MemoryLabel::GfxDevice);
}
}

BufferManagerGLES::BufferManagerGLES() : m_OwnerThread(pthread_self()) {}

BufferManagerGLES::~BufferManagerGLES()
{
    DestroyAll();
}

void BufferManagerGLES::AssertOwningThread() const
{
    KS_ASSERT(pthread_equal(m_OwnerThread, pthread_self()));
}

// In flight means last used after the newest finished frame and no later than the current one.
// With frame 8 current and 4 completed, uses in frames 5 to 8 count and a use in frame 4 does not.
bool BufferManagerGLES::IsInFlight(const DataBufferGLES& buffer) const
{
    const int32_t lastUse = buffer.GetLastUseFrame();
    return m_CurrentFrame >= lastUse && lastUse > m_CompletedFrame;
}

size_t BufferManagerGLES::GetPooledCount() const
{
    size_t count = 0;
    for (const Pool& pool : m_Pools)
        count += pool.size();
    return count;
}

// Returns the smallest pooled buffer that fits, provided it is under one and a half times the
// request: for 1000 bytes, 1499 is taken and 1500 is not. The result can therefore be larger than
// asked for, and without clear it holds old contents.
DataBufferGLES* BufferManagerGLES::AcquireBuffer(int32_t size, int32_t usage, bool clear)
{
    AssertOwningThread();
    // A usage without a buffer target would hand out a buffer that cannot be bound: refused.
    if (usage < 0 || usage >= DataBufferGLES::kUsageCount)
    {
        PrintConsole("ERROR: Invalid DataBufferGLES usage: %d", usage);
        return nullptr;
    }
    Pool& pool = m_Pools[usage];
    // Among equal sizes this finds the first, which is the one pooled longest, because AddToPool
    // inserts behind its equals.
    const auto smallest =
        std::lower_bound(pool.begin(), pool.end(), size,
                         [](const PooledBuffer& pooled, int32_t wanted) { return pooled.size < wanted; });
    // The product is formed in 64 bits because three times a large size overflows an int32_t.
    if (smallest != pool.end() && static_cast<int64_t>(smallest->size) < static_cast<int64_t>(size) * 3 / 2)
    {
        DataBufferGLES* buffer = smallest->buffer;
        pool.erase(smallest);
        if (clear)
        {
            int kind = 0;
            uint32_t hint = 0;
            DataBufferGLES::DescribeUsage(usage, &kind, &hint);
            GetCurrentGLCallLayer()->ClearBufferRange(buffer->GetGLBuffer(), kind, 0,
                                                      static_cast<uint64_t>(buffer->GetSize()));
        }
        return buffer;
    }
    // A new buffer made without clear has no GL storage yet; its first upload, map or copy
    // allocates it.
    return KS_NEW(DataBufferGLES, MemoryLabel::GfxDevice)(*this, size, usage, clear);
}

// Hands ownership back to the manager, so the caller must drop its pointer. Null is accepted and
// ignored.
void BufferManagerGLES::ReleaseBuffer(DataBufferGLES* buffer)
{
    AssertOwningThread();
    if (buffer == nullptr)
        return;
    if (IsInFlight(*buffer))
        m_InFlight.push_back(buffer);
    else
        AddToPool(buffer);
}

void BufferManagerGLES::AddToPool(DataBufferGLES* buffer)
{
    Pool& pool = m_Pools[buffer->GetUsage()];
    const int32_t size = buffer->GetSize();
    const auto after = std::upper_bound(pool.begin(), pool.end(), size, [](int32_t wanted, const PooledBuffer& pooled) {
        return wanted < pooled.size;
    });
    pool.insert(after, PooledBuffer{size, buffer});
}

// Polls the fences oldest first without waiting. GPU commands finish in order, so the first
// unsignaled fence ends the search: nothing behind it can be done either.
void BufferManagerGLES::RetireCompletedFences()
{
    GLCallLayer& layer = *GetCurrentGLCallLayer();
    while (!m_Fences.empty())
    {
        GLsync sync = static_cast<GLsync>(m_Fences.front().sync);
        if (layer.gl.glClientWaitSync(sync, 0, 0) != GL_ALREADY_SIGNALED)
            break;
        m_CompletedFrame = m_Fences.front().frame;
        layer.gl.glDeleteSync(sync);
        m_Fences.pop_front();
    }
    // Marks the end of the frame just recorded, which is why AdvanceFrame raises m_CurrentFrame
    // only afterwards.
    m_Fences.push_back(Fence{layer.gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), m_CurrentFrame});
}

void BufferManagerGLES::MoveFinishedToPools()
{
    // Buffers still in flight move to the front; the stable order lets the finished ones enter the
    // pools in the order they were released.
    const auto finished = std::stable_partition(m_InFlight.begin(), m_InFlight.end(),
                                                [this](const DataBufferGLES* buffer) { return IsInFlight(*buffer); });
    for (auto it = finished; it != m_InFlight.end(); ++it)
        AddToPool(*it);
    m_InFlight.erase(finished, m_InFlight.end());
}

// Idle time counts from the last GPU use, not from the release. A 63000-byte buffer has a size
// term of 10.5: at 48 idle frames the sum is 58.5 and it stays, at 49 it is 59.5 and it goes, at
// the next collection.
void BufferManagerGLES::DeleteIdleBuffers()
{
    for (Pool& pool : m_Pools)
    {
        std::erase_if(pool, [this](const PooledBuffer& pooled) {
            DataBufferGLES* buffer = pooled.buffer;
            const uint32_t idleFrames = static_cast<uint32_t>(m_CurrentFrame - buffer->GetLastUseFrame());
            const float sizeTerm = std::min(static_cast<float>(buffer->GetSize()) * kSizeWeight, kMaxSizeTerm);
            if (static_cast<float>(idleFrames) + sizeTerm < kIdleLimit || IsInFlight(*buffer))
                return false;
            // Destroying inside the predicate works because erase_if asks about an entry exactly
            // once.
            DestroyBuffer(buffer);
            return true;
        });
    }
}

void BufferManagerGLES::AdvanceFrame()
{
    AssertOwningThread();
    if (GetGraphicsCaps().gles.hasSyncObjects)
        RetireCompletedFences();
    else
        ++m_CompletedFrame;
    ++m_CurrentFrame;
    // Comes after both counters have moved, so buffers of newly finished frames are reusable in
    // the frame that starts now.
    MoveFinishedToPools();
    if (m_CurrentFrame % kCollectionInterval == 0)
        DeleteIdleBuffers();
}

// The buffers give up their GL names before DestroyAll runs their destructors, which make no GL
// call for name 0. Buffers handed out and not yet released are not reached from here.
void BufferManagerGLES::ForgetAll()
{
    AssertOwningThread();
    for (DataBufferGLES* buffer : m_InFlight)
        buffer->ForgetGLBuffer();
    for (Pool& pool : m_Pools)
    {
        for (const PooledBuffer& pooled : pool)
            pooled.buffer->ForgetGLBuffer();
    }
    // The fences died with the context as well.
    m_Fences.clear();
    DestroyAll();
}

// Does not wait for the GPU: GL keeps a deleted buffer's storage until pending commands are done
// with it.
void BufferManagerGLES::DestroyAll()
{
    for (DataBufferGLES* buffer : m_InFlight)
        DestroyBuffer(buffer);
    m_InFlight.clear();
    for (Pool& pool : m_Pools)
    {
        for (const PooledBuffer& pooled : pool)
            DestroyBuffer(pooled.buffer);
        pool.clear();
    }
    // With no call layer current, the sync objects cannot be deleted and only their records are
    // dropped.
    GLCallLayer* layer = GetCurrentGLCallLayer();
    for (const Fence& fence : m_Fences)
    {
        if (layer != nullptr)
            layer->gl.glDeleteSync(static_cast<GLsync>(fence.sync));
    }
    m_Fences.clear();
}

// After DestroyBufferManagerGLES the next call makes a new, empty manager, so a reference must not
// be kept across that.
BufferManagerGLES& GetBufferManagerGLES()
{
    if (s_Manager == nullptr)
        s_Manager = KS_NEW(BufferManagerGLES, MemoryLabel::GfxDevice)();
    return *s_Manager;
}

void DestroyBufferManagerGLES()
{
    if (s_Manager == nullptr)
        return;
    KS_DELETE(s_Manager, MemoryLabel::GfxDevice);
    s_Manager = nullptr;
}
