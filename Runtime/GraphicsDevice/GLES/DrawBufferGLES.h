#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>

class DataBufferGLES;

// Pool usage codes of index buffers by engine usage mode (static, dynamic, stream, and the rest).
struct IndexBufferUsageMapperGLES
{
    static int32_t Map(int32_t usageMode);
};

// Pool usage codes of vertex buffers by engine usage mode.
struct VertexBufferUsageMapperGLES
{
    static int32_t Map(int32_t usageMode);
};

// An index or vertex buffer of the GLES back end: at most one pooled GL buffer, renamed whenever
// the GPU may still read it, and a CPU shadow that takes writes when buffers cannot be mapped.
class DrawBufferGLES : public GfxBuffer
{
public:
    explicit DrawBufferGLES(Kind kind);
    ~DrawBufferGLES() override;

    // Replaces the contents: size bytes from data (none when null) at offset 0.
    void Update(int32_t usageMode, int32_t value, uint64_t size, const void* data);
    // A pointer for writing size bytes (0: up to the end) at offset, or null when the range does
    // not fit the buffer or a static buffer cannot be mapped.
    void* BeginWrite(uint64_t offset, uint64_t size);
    // Makes the bytes written since BeginWrite visible to the GPU.
    void EndWrite(uint64_t bytesWritten);
    // Keeps the GL buffer out of the pool until the frames that draw from it are finished.
    void MarkUsedByGPU();
    // A data buffer that holds at least size bytes and that the GPU is done with (for writes by
    // the GPU itself).
    bool EnsureStorage(uint64_t size);

    DataBufferGLES* GetDataBuffer() const { return m_DataBuffer; }
    uint32_t GetGLBuffer() const;
    int32_t GetDataBufferUsage() const { return m_DataBufferUsage; }
    int32_t GetUsageMode() const { return m_UsageMode; }
    int32_t GetValue() const { return m_Value; }

private:
    int32_t MapUsage(int32_t usageMode) const;
    void ReleaseDataBuffer();

    DataBufferGLES* m_DataBuffer = nullptr;
    int32_t m_DataBufferUsage;
    int32_t m_UsageMode = 0;
    int32_t m_Value = 0;
    dynamic_array<uint8_t> m_Shadow;
    bool m_Mapped = false;
    bool m_Writing = false;
    uint64_t m_WriteOffset = 0;
    uint64_t m_WriteSize = 0;
};
