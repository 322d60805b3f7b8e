#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class DataBufferGLES;

// The process's pool of GL buffers. A released buffer that the GPU may still read waits until the
// frames that used it are finished (known from fences, or assumed four frames behind without
// them), then serves requests of a similar size; idle buffers are deleted, large ones first. It
// belongs to the thread of the GL context; debug builds check that.
class BufferManagerGLES
{
public:
    BufferManagerGLES();
    ~BufferManagerGLES();
    BufferManagerGLES(const BufferManagerGLES&) = delete;
    BufferManagerGLES& operator=(const BufferManagerGLES&) = delete;

    // Null, with a console line, for a usage the back end does not know.
    DataBufferGLES* AcquireBuffer(int32_t size, int32_t usage, bool clear);
    void ReleaseBuffer(DataBufferGLES* buffer);
    // Once per frame, at the device's frame end.
    void AdvanceFrame();
    // The thread that takes the device's context over uses the buffers from then on.
    void AdoptCurrentThread() { m_OwnerThread = pthread_self(); }
    // After the context is lost: every held buffer is destroyed without a GL call.
    void ForgetAll();

    int32_t GetCurrentFrame() const { return m_CurrentFrame; }
    int32_t GetCompletedFrame() const { return m_CompletedFrame; }
    // Used by a frame the GPU may not have finished.
    bool IsInFlight(const DataBufferGLES& buffer) const;
    size_t GetPooledCount() const;
    size_t GetInFlightCount() const { return m_InFlight.size(); }

private:
    struct Fence
    {
        void* sync;
        int32_t frame;
    };
    struct PooledBuffer
    {
        int32_t size;
        DataBufferGLES* buffer;
    };
    // Sorted by size, equal sizes oldest first. A vector rather than a tree: buffers go in and out
    // of the pools every frame, and a tree node each time costs more than moving a few entries.
    typedef std::vector<PooledBuffer> Pool;

    void AssertOwningThread() const;
    void AddToPool(DataBufferGLES* buffer);
    void RetireCompletedFences();
    void MoveFinishedToPools();
    void DeleteIdleBuffers();
    void DestroyAll();

    int32_t m_CurrentFrame = 4;
    std::vector<DataBufferGLES*> m_InFlight;
    Pool m_Pools[11];
    std::deque<Fence> m_Fences;
    int32_t m_CompletedFrame = 0;
    pthread_t m_OwnerThread;
};

// The process's manager, made on first use.
BufferManagerGLES& GetBufferManagerGLES();
// At device destruction: deletes every held buffer and the manager.
void DestroyBufferManagerGLES();
