#pragma once

#include "Runtime/GraphicsDevice/GfxDevice.h"

#include <cstdint>
#include <string>
#include <vector>

// A device without hardware that keeps every call it receives in order, with copies of the data
// handed to it: the device of headless runs until a rendering back end exists, and what tests
// read to see which uploads and draws the engine issued.
class RecordingGfxDevice : public GfxDevice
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
        uint32_t settings = 0;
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
    };

    bool UploadTexture2D(TextureID texture, const GfxTextureUpload& upload) override;
    void UploadTextureCube(TextureID texture, const GfxTextureUpload& upload) override;
    void SetTextureParams(TextureID texture, int32_t dimension, uint32_t settings) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetWorldMatrix(const Matrix4x4f& matrix, uint32_t transformFlags) override;
    void DrawBuffers(const GfxMeshBuffers& buffers, const DrawBuffersRange* ranges, int32_t rangeCount,
                     uint32_t channels) override;
    void AddBatchingStats(int32_t primitives, int32_t vertices, int32_t instances) override;
    bool BeginDynamicBatch(uint32_t channels, uint32_t vertexCount, uint32_t indexCount, int32_t topology) override;
    void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexData& vertices, uint32_t firstVertex,
                          uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                          uint32_t transformFlags) override;
    void EndDynamicBatch() override;
    bool HasHullOrDomainStage() const override { return m_HullOrDomainStage; }
    void SetHullOrDomainStage(bool active) { m_HullOrDomainStage = active; }

    const std::vector<Call>& GetCalls() const { return m_Calls; }
    size_t CountCalls(CallKind kind) const;
    void ClearCalls() { m_Calls.clear(); }

private:
    Call& Record(CallKind kind, TextureID texture);
    void RecordUpload(CallKind kind, TextureID texture, const GfxTextureUpload& upload);

    std::vector<Call> m_Calls;
    bool m_HullOrDomainStage = false;
    // The dynamic batch being built, and how many meshes it holds.
    bool m_InDynamicBatch = false;
    Call m_Batch;
};
