#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GLES/GLESContextMap.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Images/Image.h"
#include "Runtime/Rendering/Images/TextureFormat.h"

#include <algorithm>

namespace
{
constexpr uint32_t kSetupForceRebind = 4;
constexpr int kDrawBinding = 0;
constexpr int kReadBinding = 1;
constexpr int32_t kReadFormatRow = 3;

// Image formats a readback writes, with their bytes per pixel; 0 for the others.
int32_t ReadbackBytesPerPixel(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8: return 1;
    case kTexFormatRGB24: return 3;
    case kTexFormatRGBA32:
    case kTexFormatARGB32: return 4;
    case kTexFormatARGBFloat:
    case kTexFormatRGBAFloat: return 16;
    case kTexFormatRGB565: return 2;
    case kTexFormatRGBAHalf: return 8;
    default: return 0;
    }
}

// The surface the device works with: the back-buffer copies the engine holds stand for the
// current context's own back buffer.
RenderSurfaceGLES* TargetSurfaceOf(FramebufferGLES& framebuffer, RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return nullptr;
    if (surface->backBuffer != 0)
        return surface->colorSurface != 0 ? &framebuffer.GetBackBufferColor() : &framebuffer.GetBackBufferDepth();
    return static_cast<RenderSurfaceGLES*>(surface);
}
}

void GfxDeviceGLES::SetRenderTargets(const RenderTargetSetup& setup)
{
    FramebufferGLES& framebuffer = GetCurrentFramebuffer();
    RenderTargetSetupGLES next;
    next.colorCount = std::clamp(setup.colorCount, 0, RenderTargetSetupGLES::kMaxColors);
    for (int i = 0; i < next.colorCount; ++i)
    {
        next.color[i] = TargetSurfaceOf(framebuffer, setup.color[i]);
        if (next.color[i] != nullptr)
        {
            next.color[i]->loadAction = setup.colorLoadAction[i];
            next.color[i]->storeAction = setup.colorStoreAction[i];
        }
    }
    next.depth = TargetSurfaceOf(framebuffer, setup.depth);
    if (next.depth != nullptr)
    {
        next.depth->loadAction = setup.depthLoadAction;
        next.depth->storeAction = setup.depthStoreAction;
    }
    next.mipLevel = setup.mipLevel;
    next.cubeFace = setup.cubemapFace;
    next.flags = setup.flags;

    const RenderTargetSetupGLES& current =
        framebuffer.IsPendingValid() ? framebuffer.GetPendingSetup() : framebuffer.GetActiveSetup();
    if ((setup.flags & kSetupForceRebind) == 0 && RenderTargetKeyGLES::Make(next) == RenderTargetKeyGLES::Make(current))
        return;
    ++GetFrameStats().counters.renderTargetChanges;
    framebuffer.Activate(next);
}

RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderColorSurface(int32_t index) const
{
    const RenderTargetSetupGLES& active = m_Contexts->GetCurrentFramebuffer().GetPendingSetup();
    return index >= 0 && index < active.colorCount ? active.color[index] : nullptr;
}

RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderDepthSurface() const
{
    return m_Contexts->GetCurrentFramebuffer().GetPendingSetup().depth;
}

int32_t GfxDeviceGLES::GetActiveRenderTargetCount() const
{
    return m_Contexts->GetCurrentFramebuffer().GetPendingSetup().colorCount;
}

bool GfxDeviceGLES::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t format)
{
    auto& gles = *static_cast<RenderSurfaceGLES*>(surface);
    const int row =
        m_Layer.GetTranslationTables().GetRenderTextureFormatRow(format, (surface->flags & kSurfaceFlagSRGB) != 0);
    KS_ERROR_RETURN_IF(row < 0, false, "Render texture format %d has no OpenGL ES form", format);
    return CreateRenderColorSurfaceGLES(gles, row);
}

bool GfxDeviceGLES::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat)
{
    auto& gles = *static_cast<RenderSurfaceGLES*>(surface);
    return CreateRenderDepthSurfaceGLES(gles, m_Layer.GetTranslationTables().GetDepthFormatRow(depthFormat));
}

void GfxDeviceGLES::DestroyRenderSurfacePlatform(RenderSurfaceBase* surface)
{
    if (surface != nullptr && surface->backBuffer == 0)
        GetCurrentFramebuffer().DestroySurface(static_cast<RenderSurfaceGLES*>(surface));
}

void GfxDeviceGLES::SurfaceHint(RenderSurfaceBase* surface, uint32_t value, uint32_t mask)
{
    if (surface != nullptr)
        surface->flags = (surface->flags & ~mask) | (value & mask);
}

void GfxDeviceGLES::DiscardContents(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    GetCurrentFramebuffer().MarkDiscardable(TargetSurfaceOf(GetCurrentFramebuffer(), surface));
}

void GfxDeviceGLES::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (source == nullptr || destination == nullptr || source->colorSurface == 0 || destination->colorSurface == 0)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    FramebufferGLES& framebuffer = GetCurrentFramebuffer();
    RenderSurfaceGLES* from = TargetSurfaceOf(framebuffer, source);
    RenderSurfaceGLES* to = TargetSurfaceOf(framebuffer, destination);
    const TextureRecordGLES* texture = FindTextureRecordGLES(to->textureID);
    if (from->renderbuffer == 0 || texture == nullptr || texture->name == 0)
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    framebuffer.Prepare();
    if (!GetGraphicsCaps().gles.hasBlitFramebuffer)
        return;
    const uint32_t sourceFramebuffer = framebuffer.GetColorFramebuffer(from);
    const uint32_t destinationFramebuffer = framebuffer.GetColorFramebuffer(to);
    const int32_t sourceRect[4] = {0, 0, from->width, from->height};
    const int32_t destinationRect[4] = {0, 0, to->width, to->height};
    m_Layer.BlitFramebuffer(sourceFramebuffer, 0, destinationFramebuffer, 0, sourceRect, destinationRect, 0);
    framebuffer.MarkDirty();
}

bool GfxDeviceGLES::ReadPixelsRGBA8(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba,
                                    uint64_t bufferSize)
{
    KS_ERROR_RETURN_IF(width <= 0 || height <= 0 || x < 0 || y < 0 || rgba == nullptr, false,
                       "Cannot read pixels of the rectangle (%d, %d, %d, %d)", x, y, width, height);
    const uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    KS_ERROR_RETURN_IF(needed > bufferSize, false, "Reading %dx%d pixels needs %llu bytes; the buffer has %llu", width,
                       height, static_cast<unsigned long long>(needed), static_cast<unsigned long long>(bufferSize));
    FramebufferGLES& framebuffer = GetCurrentFramebuffer();
    framebuffer.Prepare();
    const uint32_t previousRead = m_Layer.GetBoundFramebuffer(kReadBinding);
    m_Layer.BindFramebuffer(kReadBinding, m_Layer.GetBoundFramebuffer(kDrawBinding));
    m_Layer.gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_Layer.gl.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    m_Layer.BindFramebuffer(kReadBinding, previousRead);
    return true;
}

bool GfxDeviceGLES::CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba)
{
    return ReadPixelsRGBA8(x, y, width, height, rgba,
                           static_cast<uint64_t>(std::max(width, 0)) * static_cast<uint64_t>(std::max(height, 0)) * 4u);
}

bool GfxDeviceGLES::ReadbackImage(ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t destinationX, int32_t destinationY)
{
    const TextureFormat format = image.GetFormat();
    const int32_t bytesPerPixel = ReadbackBytesPerPixel(format);
    KS_ERROR_RETURN_IF(bytesPerPixel == 0, false, "Cannot read pixels back into an image of format %d",
                       static_cast<int>(format));
    // The rectangle must lie inside the image: its address is computed from the destination.
    const bool fits = !image.IsEmpty() && width > 0 && height > 0 && destinationX >= 0 && destinationY >= 0 &&
                      static_cast<int64_t>(destinationX) + width <= image.GetWidth() &&
                      static_cast<int64_t>(destinationY) + height <= image.GetHeight();
    KS_ERROR_RETURN_IF(!fits, false, "Readback rectangle %dx%d at (%d, %d) does not fit the %dx%d image", width, height,
                       destinationX, destinationY, image.GetWidth(), image.GetHeight());

    // Read as 8-bit RGBA (float formats as float RGBA) and convert into the image rectangle.
    const bool readFloat = format == kTexFormatARGBFloat || format == kTexFormatRGBAFloat;
    const TextureFormat readFormat = readFloat ? kTexFormatRGBAFloat : kTexFormatRGBA32;
    Image pixels(width, height, readFormat);
    KS_ERROR_RETURN_IF(pixels.IsEmpty(), false, "No memory for a %dx%d readback", width, height);
    FramebufferGLES& framebuffer = GetCurrentFramebuffer();
    framebuffer.Prepare();
    const uint32_t previousRead = m_Layer.GetBoundFramebuffer(kReadBinding);
    m_Layer.BindFramebuffer(kReadBinding, m_Layer.GetBoundFramebuffer(kDrawBinding));
    m_Layer.gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_Layer.gl.glReadPixels(x, y, width, height, GL_RGBA, readFloat ? GL_FLOAT : GL_UNSIGNED_BYTE,
                            pixels.GetImageData());
    m_Layer.BindFramebuffer(kReadBinding, previousRead);
    BlitImageAt(image, destinationX, destinationY, pixels);
    return true;
}

void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase*, int32_t x, int32_t y,
                                          int32_t width, int32_t height)
{
    if (colorSurface == nullptr || colorSurface->backBuffer != 0)
        return;
    FramebufferGLES& framebuffer = GetCurrentFramebuffer();
    framebuffer.Prepare();
    auto* destination = static_cast<RenderSurfaceGLES*>(colorSurface);
    const TextureRecordGLES* texture = FindTextureRecordGLES(destination->textureID);
    if (texture == nullptr || texture->name == 0)
        return;
    const int32_t destinationRow = destination->format;
    const int32_t sourceRow =
        framebuffer.GetPendingSetup().colorCount > 0 && framebuffer.GetPendingSetup().color[0] != nullptr
            ? framebuffer.GetPendingSetup().color[0]->format
            : kReadFormatRow;
    if (sourceRow == destinationRow || IsGfxLevelDesktop(m_Level))
    {
        BindTextureOnUnit(0, texture->name, texture->dimension);
        m_Layer.gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        return;
    }
    if (destinationRow != kReadFormatRow)
    {
        ErrorStringF("Unsupported render texture format :%d", destinationRow);
        return;
    }
    Image pixels(width, height, kTexFormatRGBA32);
    if (pixels.IsEmpty() || !ReadPixelsRGBA8(x, y, width, height, pixels.GetImageData(),
                                             static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u))
        return;
    m_Layer.UploadTextureImage(texture->name, 2, -1, kReadFormatRow, 0, width, height, 0, pixels.GetImageData());
}
