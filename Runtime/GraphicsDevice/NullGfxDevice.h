#pragma once

#include "Runtime/GraphicsDevice/GfxDevice.h"

// The device of a run without graphics hardware: every operation does nothing and answers false,
// so uploads are refused and draws are dropped; the frame operations are the base device's
// (always valid, presents at the end of the frame).
class NullGfxDevice : public GfxDevice
{
public:
    bool UploadTexture2D(TextureID, const GfxTextureUpload&) override { return false; }
    void UploadTextureCube(TextureID, const GfxTextureUpload&) override {}
    void SetTextureParams(TextureID, int32_t, uint32_t) override {}
    void SetTextureName(TextureID, const char*) override {}
    void SetWorldMatrix(const Matrix4x4f&, uint32_t) override {}
    void DrawBuffers(const GfxMeshBuffers&, const DrawBuffersRange*, int32_t, uint32_t) override {}
    void AddBatchingStats(int32_t, int32_t, int32_t) override {}
    bool BeginDynamicBatch(uint32_t, uint32_t, uint32_t, int32_t) override { return false; }
    void DynamicBatchMesh(const Matrix4x4f&, const VertexData&, uint32_t, uint32_t, const uint16_t*, uint32_t,
                          uint32_t) override
    {
    }
    void EndDynamicBatch() override {}
    bool HasHullOrDomainStage() const override { return false; }
};
