#pragma once

#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"

#include <cstdint>
#include <string>
#include <vector>

// A device without hardware that keeps every upload, draw and buffer call it receives in order,
// with copies of the data handed to it: what tests read to see what the engine issued. It accepts
// uploads, makes buffers in memory (mapped writes included) and render surfaces that succeed, a
// dynamic vertex buffer over those buffers and declarations that keep their layout; everything
// else is the null device's.
class RecordingGfxDevice : public NullGfxDevice
{
public:
    enum class CallKind
    {
        kUploadTexture2D,
        kUploadTextureCube,
        kSetTextureParams,
        kSetTextureName,
        kSetWorldMatrix,
        kDrawBuffers,
        kAddBatchingStats,
        kAddBatchingStatsB,
        kCreateBuffer,
        kUpdateBuffer,
        kBeginBufferWrite,
        kEndBufferWrite,
        kDeleteBuffer,
        kCreateRenderSurface,
        kDestroyRenderSurface,
        kInsertCPUFence,
        kWaitOnCPUFence,
    };

    struct Call
    {
        CallKind kind;
        TextureID texture;
        // Uploads: the shape and a copy of the bytes.
        GfxTextureUpload upload;
        std::vector<uint8_t> data;
        // Texture parameters.
        int32_t dimension = 0;
        int32_t filterMode = 0;
        int32_t wrapMode = 0;
        int32_t anisoLevel = 0;
        bool hasMipMap = false;
        int32_t colorSpace = 0;
        float mipBias = 0.0f;
        int32_t shadowSamplingMode = 0;
        std::string name;
        // Draws: the index buffer, streams, ranges, declaration and assignments, with copies of the
        // index buffer's and the first stream's bytes at the time of the draw; world matrices and
        // their flags.
        GfxBuffer* indexBuffer = nullptr;
        std::vector<VertexStreamSource> streams;
        std::vector<DrawBuffersRange> ranges;
        VertexDeclaration* declaration = nullptr;
        ShaderChannelAssignments assignments = {};
        std::vector<uint8_t> vertexBytes;
        std::vector<uint8_t> indexBytes;
        float matrix[16] = {};
        uint32_t transformFlags = 0;
        // Batching statistics.
        int32_t primitives = 0;
        int32_t vertices = 0;
        int32_t instances = 0;
        // Buffers: the buffer, and for updates the usage, mode and flags (the bytes are in data);
        // for mapped writes the offset and size (begin) or bytes written (end).
        GfxBuffer* buffer = nullptr;
        uint64_t offset = 0;
        uint64_t size = 0;
        int32_t usage = 0;
        int32_t mode = 0;
        uint32_t flags = 0;
        // Render surfaces.
        RenderSurfaceBase* surface = nullptr;
        // CPU fences: the id inserted or waited on.
        uint32_t fence = 0;
    };

    // A buffer in memory: the bytes of its last update and of mapped writes.
    class Buffer : public GfxBuffer
    {
    public:
        using GfxBuffer::GfxBuffer;
        std::vector<uint8_t> bytes;
    };

    // A declaration that keeps the layout it was made for.
    class Declaration : public VertexDeclaration
    {
    public:
        explicit Declaration(const VertexChannelsLayout& layout) : layout(layout) {}
        VertexChannelsLayout layout;
    };

    ~RecordingGfxDevice() override;

    bool UploadTexture2D(TextureID texture, const GfxTextureUpload& upload) override;
    void UploadTextureCube(TextureID texture, const GfxTextureUpload& upload) override;
    void SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                          int32_t anisoLevel, bool hasMipMap, int32_t colorSpace, float mipBias,
                          int32_t shadowSamplingMode) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetWorldMatrixAndType(const Matrix4x4f& matrix, uint32_t transformType) override;
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                     const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                     const ShaderChannelAssignments& assignments) override;
    void AddBatchingStats(int32_t primitives, int32_t vertices, int32_t objects) override;
    void AddBatchingStatsB(int32_t primitives, int32_t vertices, int32_t objects) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override;
    bool IsShaderActive(ShaderStage stage) const override;
    void SetHullOrDomainStage(bool active) { m_HullOrDomainStage = active; }
    GfxBuffer* CreateIndexBuffer() override;
    GfxBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, uint64_t size, const void* data,
                      uint32_t flags) override;
    // A write of size 0 maps the buffer to its end; writes beyond its size are refused.
    void* BeginBufferWrite(GfxBuffer* buffer, uint64_t offset, uint64_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, uint64_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    DynamicVBO* CreateDynamicVBO() override;
    // The dynamic vertex buffer's mode (1, the default, or 2) and minimum buffer sizes.
    void SetDynamicVBOConfiguration(int32_t mode, uint32_t minVertexBytes, uint32_t minIndexBytes);
    // Every mapped write from now on fails (null), as when the driver cannot map.
    void SetBufferWritesFail(bool fail) { m_BufferWritesFail = fail; }
    bool CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t format) override;
    bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) override;
    // Fences are numbered from 1 in insertion order.
    uint32_t InsertCPUFence() override;
    void WaitOnCPUFence(uint32_t fence) override;

    const std::vector<Call>& GetCalls() const { return m_Calls; }
    size_t CountCalls(CallKind kind) const;
    // Copies of the calls of the kind, in order.
    std::vector<Call> GetCallsOfKind(CallKind kind) const;
    void ClearCalls() { m_Calls.clear(); }

private:
    Call& Record(CallKind kind, TextureID texture = TextureID());
    GfxBuffer* MakeBuffer(GfxBuffer::Kind kind);
    void RecordUpload(CallKind kind, TextureID texture, const GfxTextureUpload& upload);

    class DeclarationCache : public VertexDeclarationCache
    {
    public:
        ~DeclarationCache() override { Clear(); }

    protected:
        VertexDeclaration* CreateVertexDeclaration(const VertexChannelsLayout& layout) override;
        void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
    };

    std::vector<Call> m_Calls;
    DeclarationCache m_Declarations;
    bool m_HullOrDomainStage = false;
    bool m_BufferWritesFail = false;
    int32_t m_DynamicVBOMode = 1;
    uint32_t m_MinVertexBytes = 0;
    uint32_t m_MinIndexBytes = 0;
    uint32_t m_LastCPUFence = 0;
};
