#pragma once

#include <cstdint>

class BufferManagerGLES;

// One GL buffer object of the back end, handed out and taken back by the buffer manager, with the
// frames in which it was allocated, updated and last read by the GPU.
class DataBufferGLES
{
public:
    static constexpr int kUsageCount = 11;

    // The usage must be one of the kUsageCount usages (the manager refuses others). With allocate
    // now the storage exists at once, filled with zero.
    DataBufferGLES(BufferManagerGLES& manager, int32_t size, int32_t usage, bool allocateNow);
    ~DataBufferGLES();
    DataBufferGLES(const DataBufferGLES&) = delete;
    DataBufferGLES& operator=(const DataBufferGLES&) = delete;

    void AllocateStorage(int32_t size, const void* data);
    // Grows the storage when it is missing or too small; never shrinks it.
    void EnsureSize(int32_t size);
    void Upload(int32_t offset, int32_t size, const void* data);
    void* Map(int32_t offset, int32_t length, uint32_t access);
    void FlushMappedRange(int32_t offset, int32_t length);
    void Unmap();
    void CopyFrom(DataBufferGLES& source, int32_t sourceOffset, int32_t destinationOffset, int32_t size);
    void MarkUpdated();
    // Every draw or dispatch that reads the buffer calls this.
    void MarkUsedByGPU();
    // Hands the buffer back to its manager.
    void Release();
    // After the context is lost: the GL name is gone with it, so nothing is deleted.
    void ForgetGLBuffer() { m_Buffer = 0; }

    uint32_t GetGLBuffer() const { return m_Buffer; }
    int32_t GetSize() const { return m_Size; }
    int32_t GetUsage() const { return m_Usage; }
    bool HasStorage() const { return m_StorageAllocated; }
    int32_t GetLastUseFrame() const { return m_LastUseFrame; }
    int32_t GetUpdateFrame() const { return m_UpdateFrame; }

    // The buffer-target kind and the GL usage hint of a usage; false for a usage outside the table.
    static bool DescribeUsage(int32_t usage, int* kind, uint32_t* hint);

private:
    int Kind() const;

    BufferManagerGLES& m_Manager;
    uint32_t m_Buffer = 0;
    int32_t m_Size;
    int32_t m_Usage;
    uint32_t m_UsageHint = 0;
    bool m_StorageAllocated = false;
    bool m_MappedForReading = false;
    int32_t m_AllocationFrame = 0;
    int32_t m_UpdateFrame = 0;
    int32_t m_LastUseFrame = 0;
};
