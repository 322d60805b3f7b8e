/*
 * Declares a graphics device that works without hardware by remembering state and answering
 * queries from it. The setters for matrices, viewport, scissor, sRGB write, wireframe and render
 * targets store into members that the matching getters return, while the backface, cull and frame
 * flags are handed to the base class. Creation has nothing behind it: state objects and the
 * dynamic vertex buffer come back null, and surface creation and captures report false. Callers
 * have to accept those results as the normal case on this device.
 */
#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

// The device of a run without graphics hardware: it keeps the state it is given (matrices,
// viewport, scissor, sRGB and wireframe flags, whether a frame is open) so that what the engine
// reads back is what it set, refuses uploads and render-surface storage, draws nothing and is
// always valid, presenting at the end of the frame it rendered.
class NullGfxDevice : public GfxDevice
{
public:
    NullGfxDevice();
    ~NullGfxDevice() override;

    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilReference) override;
    void SetSRGBWrite(bool enabled) override { m_SRGBWrite = enabled; }
    bool GetSRGBWrite() const override { return m_SRGBWrite; }
    // This flag and the forced cull mode are kept by the base class, unlike the sRGB and wireframe
    // flags, which have members here.
    void SetUserBackfaceMode(bool enabled) override { SetUserBackfaceFlag(enabled); }
    void SetForceCullMode(int32_t mode) override { SetForcedCullModeValue(mode); }
    void SetWireframe(bool enabled) override { m_Wireframe = enabled; }
    bool GetWireframe() const override { return m_Wireframe; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    // Returns the cached product by reference. The next SetWorldMatrix or SetViewMatrix changes
    // what the reference shows, so a caller that needs the old value must copy it.
    const Matrix4x4f& GetWorldViewMatrix() const override { return m_WorldView; }
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    // The same matrix as GetProjectionMatrix, because there is no graphics API whose clip space it
    // would have to be converted to.
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }
    void SetWorldMirrored(bool mirrored) override { m_WorldMirrored = mirrored; }
    // Not an override: it can be called only through the NullGfxDevice type, not through a
    // GfxDevice reference.
    bool IsWorldMirrored() const { return m_WorldMirrored; }
    void SetViewport(const RectInt& rect) override { m_Viewport = rect; }
    RectInt GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const RectInt& rect) override;
    // Clears the flag but keeps the rectangle, so GetScissorRect still returns the last one set.
    void DisableScissor() override { m_ScissorEnabled = false; }
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    RectInt GetScissorRect() const override { return m_Scissor; }
    void SetTextures(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings) override;
    void SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                          int32_t anisoLevel, bool hasMipMap, int32_t colorSpace, float mipBias,
                          int32_t shadowSamplingMode) override;
    void ApplyShaderParameters(const GpuPropertySource& values) override;
    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const ShaderPropertySheet& sheet) override;
    bool IsShaderActive(ShaderStage stage) const override;
    void ForgetGpuProgram(GpuProgram* program) override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase*& surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int32_t index) const override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() const override { return m_ActiveTargets.depth; }
    // Returned just as it was set, without the array limit that GetActiveRenderColorSurface
    // applies.
    int32_t GetActiveRenderTargetCount() const override { return m_ActiveTargets.colorCount; }
    // The base structure is enough, as this device adds no data of its own to a surface.
    size_t GetRenderSurfaceStructSize() const override { return sizeof(RenderSurfaceBase); }
    // No storage for render surfaces: they come back marked as failed.
    bool CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t format) override;
    bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) override;
    void SurfaceHint(RenderSurfaceBase* surface, uint32_t value, uint32_t mask) override;
    // Uploads are refused.
    bool UploadTexture2D(TextureID texture, const GfxTextureUpload& upload) override;
    void UploadTextureSubData2D(TextureID texture, const GfxTextureSubUpload& upload) override;
    void UploadTextureCube(TextureID texture, const GfxTextureUpload& upload) override;
    void UploadTexture3D(TextureID texture, const GfxTextureUpload& upload, int32_t depth) override;
    void DeleteTexture(TextureID texture) override;
    bool IsFrameRenderable() const override { return true; }
    // BeginFrame and EndFrame do nothing but switch the base class's inside-frame flag, so they
    // have to be paired for it to be right.
    void BeginFrame() override { SetInsideFrame(true); }
    void EndFrame() override { SetInsideFrame(false); }
    void PresentFrame() override;
    bool IsValidState() const override { return true; }
    void FinishRendering() override;
    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba) override;
    bool ReadbackImage(ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destinationX,
                       int32_t destinationY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;
    void BeforeDrawCall() override;
    void RestoreAfterDeviceLoss() override;
    // Code that draws through the dynamic buffer has to cope with none. ImmediateModeDrawer, for
    // one, opens no batch when it gets a null buffer and drops the vertices.
    DynamicVBO* CreateDynamicVBO() override { return nullptr; }

private:
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    // Equals m_View times m_World at all times; code that writes either of those two must rebuild
    // it.
    Matrix4x4f m_WorldView;
    RectInt m_Viewport;
    RectInt m_Scissor;
    // A copy of the setup last given to SetRenderTargets; the colour, depth and count getters all
    // read from it.
    RenderTargetSetup m_ActiveTargets;
    // Held apart from m_Scissor, so that turning the scissor off does not lose the rectangle.
    bool m_ScissorEnabled = false;
    bool m_SRGBWrite = false;
    bool m_Wireframe = false;
    bool m_WorldMirrored = false;
};
