/*
 * Gives the device calls that are not inline their bodies: a few record state, and the rest do
 * nothing or report failure. The world and view matrices feed a cached product, and the render
 * targets last set answer the colour surface query.
 */
#include "Runtime/GraphicsDevice/NullGfxDevice.h"

NullGfxDevice::NullGfxDevice()
{
    // With view and world both identity, their product is too, so the cached matrix is right
    // before the first setter runs.
    m_World.SetIdentity();
    m_View.SetIdentity();
    m_Projection.SetIdentity();
    m_WorldView.SetIdentity();
}

NullGfxDevice::~NullGfxDevice()
{
    // Runs while the object is still a NullGfxDevice, so virtual calls made from it reach this
    // class's overrides; in the base destructor they no longer would.
    ReleaseBaseResources();
}

void NullGfxDevice::Clear(uint32_t, const ColorRGBAf&, float, uint32_t) {}

// Without hardware there are no state records to make; a null state is what every setter takes.
DeviceBlendState* NullGfxDevice::CreateBlendState(const GfxBlendState&)
{
    return nullptr;
}

DeviceDepthState* NullGfxDevice::CreateDepthState(const GfxDepthState&)
{
    return nullptr;
}

DeviceStencilState* NullGfxDevice::CreateStencilState(const GfxStencilState&)
{
    return nullptr;
}

DeviceRasterState* NullGfxDevice::CreateRasterState(const GfxRasterState&)
{
    return nullptr;
}

void NullGfxDevice::SetBlendState(const DeviceBlendState*) {}

void NullGfxDevice::SetRasterState(const DeviceRasterState*) {}

void NullGfxDevice::SetDepthState(const DeviceDepthState*) {}

void NullGfxDevice::SetStencilState(const DeviceStencilState*, int32_t) {}

void NullGfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    // Both this setter and SetViewMatrix rebuild view times world, so the two may be called in
    // either order.
    MultiplyMatrices4x4(m_View, m_World, m_WorldView);
}

void NullGfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    MultiplyMatrices4x4(m_View, m_World, m_WorldView);
}

void NullGfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
}

void NullGfxDevice::SetScissorRect(const RectInt& rect)
{
    m_Scissor = rect;
    // Setting a rectangle also turns the scissor on; there is no separate enable call here.
    m_ScissorEnabled = true;
}

void NullGfxDevice::SetTextures(ShaderStage, int32_t, const GfxTextureBinding*) {}

void NullGfxDevice::SetTextureParams(TextureID, int32_t, int32_t, int32_t, int32_t, bool, int32_t, float, int32_t) {}

void NullGfxDevice::ApplyShaderParameters(const GpuPropertySource&) {}

void NullGfxDevice::SetShadersMainThread(GpuProgram* const*, const GpuProgramParameters* const*,
                                         const ShaderPropertySheet&)
{
}

bool NullGfxDevice::IsShaderActive(ShaderStage) const
{
    return false;
}

void NullGfxDevice::ForgetGpuProgram(GpuProgram*) {}

void NullGfxDevice::SetRenderTargets(const RenderTargetSetup& setup)
{
    m_ActiveTargets = setup;
}

void NullGfxDevice::ResolveColorSurface(RenderSurfaceBase*, RenderSurfaceBase*) {}

void NullGfxDevice::DiscardContents(RenderSurfaceBase*&) {}

RenderSurfaceBase* NullGfxDevice::GetActiveRenderColorSurface(int32_t index) const
{
    // The count is stored as the caller gave it, so the index is also held against the array size.
    // With 2 colour targets set, index 2 gives null.
    if (index < 0 || index >= m_ActiveTargets.colorCount || index >= RenderTargetSetup::kMaxColorSurfaces)
        return nullptr;
    return m_ActiveTargets.color[index];
}

bool NullGfxDevice::CreateColorRenderSurfacePlatform(RenderSurfaceBase*, int32_t)
{
    return false;
}

bool NullGfxDevice::CreateDepthRenderSurfacePlatform(RenderSurfaceBase*, int32_t)
{
    return false;
}

void NullGfxDevice::DestroyRenderSurfacePlatform(RenderSurfaceBase*) {}

// Replaces just the flag bits chosen by the mask: flags 0101 with value 0010 and mask 0011 become
// 0110. Value bits outside the mask are ignored, and the surface must not be null.
void NullGfxDevice::SurfaceHint(RenderSurfaceBase* surface, uint32_t value, uint32_t mask)
{
    surface->flags = (surface->flags & ~mask) | (value & mask);
}

bool NullGfxDevice::UploadTexture2D(TextureID, const GfxTextureUpload&)
{
    return false;
}

void NullGfxDevice::UploadTextureSubData2D(TextureID, const GfxTextureSubUpload&) {}

void NullGfxDevice::UploadTextureCube(TextureID, const GfxTextureUpload&) {}

void NullGfxDevice::UploadTexture3D(TextureID, const GfxTextureUpload&, int32_t) {}

void NullGfxDevice::DeleteTexture(TextureID) {}

void NullGfxDevice::PresentFrame() {}

void NullGfxDevice::FinishRendering() {}

// The pixel buffer is left untouched, so after false its contents are not a picture.
bool NullGfxDevice::CaptureScreenshot(int32_t, int32_t, int32_t, int32_t, uint8_t*)
{
    return false;
}

bool NullGfxDevice::ReadbackImage(ImageReference&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return false;
}

void NullGfxDevice::GrabIntoRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, int32_t, int32_t, int32_t, int32_t) {}

void NullGfxDevice::BeforeDrawCall() {}

void NullGfxDevice::RestoreAfterDeviceLoss() {}
