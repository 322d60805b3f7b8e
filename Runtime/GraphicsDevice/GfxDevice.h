#pragma once

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>

struct AsyncUploadHandle;
struct Matrix4x4f;
class VertexData;

// The interface through which the engine talks to the graphics hardware: the block of built-in
// shader parameter values every device shares, texture uploads, and the time-sliced upload of
// textures read in the background. Back ends implement the device operations.
class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }

    // Uploads the levels of a two-dimensional texture; false when the device refused them.
    virtual bool UploadTexture2D(TextureID texture, const GfxTextureUpload& upload) = 0;
    // Uploads the six faces of a cube map, one after the other in the data.
    virtual void UploadTextureCube(TextureID texture, const GfxTextureUpload& upload) = 0;
    // Applies the sampling settings of the texture's packed settings word.
    virtual void SetTextureParams(TextureID texture, int32_t dimension, uint32_t settings) = 0;
    // Gives the texture a debug label.
    virtual void SetTextureName(TextureID texture, const char* name) = 0;

    // Sets the world matrix of the next draws with its transform-type flags.
    virtual void SetWorldMatrix(const Matrix4x4f& matrix, uint32_t transformFlags) = 0;
    // Draws the ranges from the buffers in one call, with the vertex channels given.
    virtual void DrawBuffers(const GfxMeshBuffers& buffers, const DrawBuffersRange* ranges, int32_t rangeCount,
                             uint32_t channels) = 0;
    virtual void AddBatchingStats(int32_t primitives, int32_t vertices, int32_t instances) = 0;
    // A dynamic batch: meshes transformed into the device's shared vertex and index buffers, drawn
    // in one call at the end. Quadrilaterals become two triangles each. False when the device has
    // no room for the totals.
    virtual bool BeginDynamicBatch(uint32_t channels, uint32_t vertexCount, uint32_t indexCount, int32_t topology) = 0;
    virtual void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexData& vertices, uint32_t firstVertex,
                                  uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                  uint32_t transformFlags) = 0;
    virtual void EndDynamicBatch() = 0;
    // Whether a hull or domain shader stage is active (tessellated draws).
    virtual bool HasHullOrDomainStage() const = 0;

    // One frame's share of the background texture uploads: time slice in milliseconds, ring buffer
    // size in megabytes (the quality level's values).
    virtual void AsyncResourceUpload(int32_t timeSliceMs, int32_t bufferSizeMB);
    // Runs upload steps until the handle's upload has finished.
    virtual void WaitForAsyncResourceUpload(const AsyncUploadHandle& handle, int32_t bufferSizeMB);

    // Frame operations of the player loop. A device without hardware does nothing here: it is
    // always valid, presents at the end of the frame it rendered and only tracks whether a frame
    // is open.
    virtual bool IsValidState() const { return true; }
    // Tries to recover a lost device; false when it is still lost.
    virtual bool HandleInvalidState() { return true; }
    virtual bool GetPresentsAtEndOfFrame() const { return true; }
    virtual void BeginFrame() { m_InsideFrame = true; }
    virtual void EndFrame() { m_InsideFrame = false; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    virtual void PresentFrame() {}
    virtual void FinishRendering() {}
    virtual void WaitForAllJobs() {}
    virtual void SetInvertProjectionMatrix(bool invert) { (void)invert; }
    virtual bool GetSRGBWrite() const { return m_SRGBWrite; }
    virtual void SetSRGBWrite(bool enabled) { m_SRGBWrite = enabled; }
    virtual void ResetFrameStats() {}
    virtual void AdvanceDynamicVertexBuffer() {}
    // Forgets every cached render state, so the next draws set everything again.
    virtual void InvalidateState() {}

private:
    BuiltinShaderParamValues m_BuiltinParamValues;
    bool m_InsideFrame = false;
    bool m_SRGBWrite = false;
};

// The process-wide device the engine renders through: set once at graphics start-up, null before.
bool IsGfxDeviceCreated();
GfxDevice* GetGfxDevice();
void SetGfxDevice(GfxDevice* device);
