#pragma once

#include "Runtime/GraphicsDevice/NullGfxDevice.h"

#include <cstdint>
#include <string>
#include <vector>

// A device without hardware that keeps every upload, draw and buffer call it receives in order,
// with copies of the data handed to it: what tests read to see what the engine issued. It accepts
// uploads, makes buffers in memory and render surfaces that succeed; everything else is the null
// device's.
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
        // A whole dynamic batch, recorded when it ends.
        kDynamicBatch,
        kCreateBuffer,
        kUpdateBuffer,
        kDeleteBuffer,
        kCreateRenderSurface,
        kDestroyRenderSurface,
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
        // Draws: the buffers, ranges and channels; world matrices and their flags.
        GfxMeshBuffers buffers;
        std::vector<DrawBuffersRange> ranges;
        uint32_t channels = 0;
        float matrix[16] = {};
        uint32_t transformFlags = 0;
        // Batching statistics.
        int32_t primitives = 0;
        int32_t vertices = 0;
        int32_t instances = 0;
        // Dynamic batches: the topology, the meshes added, the transformed vertices and the indices.
        int32_t topology = 0;
        std::vector<uint8_t> batchVertices;
        std::vector<uint16_t> batchIndices;
        // Buffers: the buffer, and for updates the usage, mode and flags (the bytes are in data).
        GfxBuffer* buffer = nullptr;
        int32_t usage = 0;
        int32_t mode = 0;
        uint32_t flags = 0;
        // Render surfaces.
        RenderSurfaceBase* surface = nullptr;
    };

    // A buffer in memory: the bytes of its last update.
    class Buffer : public GfxBuffer
    {
    public:
        using GfxBuffer::GfxBuffer;
        std::vector<uint8_t> bytes;
    };

    ~RecordingGfxDevice() override;

    bool UploadTexture2D(TextureID texture, const GfxTextureUpload& upload) override;
    void UploadTextureCube(TextureID texture, const GfxTextureUpload& upload) override;
    void SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                          int32_t anisoLevel, bool hasMipMap, int32_t colorSpace, float mipBias,
                          int32_t shadowSamplingMode) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetWorldMatrixAndType(const Matrix4x4f& matrix, uint32_t transformType) override;
    void DrawBuffers(const GfxMeshBuffers& buffers, const DrawBuffersRange* ranges, int32_t rangeCount,
                     uint32_t channels) override;
    void AddBatchingStats(int32_t primitives, int32_t vertices, int32_t objects) override;
    bool BeginDynamicBatching(uint32_t channels, uint32_t vertexCount, uint32_t indexCount, int32_t topology) override;
    void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexData& vertices, uint32_t firstVertex,
                          uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                          uint32_t transformFlags) override;
    void EndDynamicBatching() override;
    bool IsShaderActive(ShaderStage stage) const override;
    void SetHullOrDomainStage(bool active) { m_HullOrDomainStage = active; }
    GfxBuffer* CreateIndexBuffer() override;
    GfxBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, uint64_t size, const void* data,
                      uint32_t flags) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    bool CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t format) override;
    bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) override;

    const std::vector<Call>& GetCalls() const { return m_Calls; }
    size_t CountCalls(CallKind kind) const;
    void ClearCalls() { m_Calls.clear(); }

private:
    Call& Record(CallKind kind, TextureID texture = TextureID());
    GfxBuffer* MakeBuffer(GfxBuffer::Kind kind);
    void RecordUpload(CallKind kind, TextureID texture, const GfxTextureUpload& upload);

    std::vector<Call> m_Calls;
    bool m_HullOrDomainStage = false;
    // The dynamic batch being built, and how many meshes it holds.
    bool m_InDynamicBatch = false;
    Call m_Batch;
};
