// Render surfaces over buffers the platform layer owns (its back buffers, video textures).

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/GraphicsDevice/GLES/GLESTranslationTables.h"
#include "Runtime/GraphicsDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t kDimension2D = 2;

// The device allocates by its own struct size, so the assert checks that a RenderSurfaceGLES fits;
// in a smaller block the memset below would write past the end.
RenderSurfaceGLES* AllocateSurface(bool isColor)
{
    GfxDevice* device = GetGfxDevice();
    KS_ASSERT(device != nullptr && device->GetRenderSurfaceStructSize() >= sizeof(RenderSurfaceGLES));
    return static_cast<RenderSurfaceGLES*>(device->AllocRenderSurface(isColor));
}

// An empty surface of the described size whose storage the platform owns.
void ResetAsExternal(RenderSurfaceGLES& surface, bool isColor, const NativeSurfaceDescriptionGLES& description)
{
    // Comes first because it also clears the texture ID and both renderbuffer names; the fields
    // set below are the only ones that are not zero.
    memset(static_cast<void*>(&surface), 0, sizeof(surface));
    surface.samples = 1;
    surface.dimension = kDimension2D;
    surface.colorSurface = isColor ? 1 : 0;
    surface.width = description.width;
    surface.height = description.height;
    surface.backBuffer = description.backBuffer != 0 ? 1 : 0;
    // With this flag the surface creators allocate nothing, and IsPlaceholderSurface treats the
    // surface as no real attachment.
    surface.flags = kSurfaceFlagNoStorage;
}
}

RenderSurfaceGLES* CreateExternalRenderSurfaceGLES(bool isColor, const NativeSurfaceDescriptionGLES& description)
{
    RenderSurfaceGLES* surface = AllocateSurface(isColor);
    ResetAsExternal(*surface, isColor, description);
    return surface;
}

// Reuses the surface's TextureID, or creates one if there is a GL texture to name. The surface is
// not changed, so the caller has to store the returned ID in it. A glTexture of 0 with a valid ID
// clears the record's name; without one, nothing is created and the result is invalid.
TextureID BindNativeTextureNameGLES(RenderSurfaceGLES* surface, uint32_t glTexture,
                                    const NativeSurfaceDescriptionGLES& description)
{
    TextureID texture = surface != nullptr ? surface->textureID : TextureID{};
    if (!texture.IsValid() && glTexture != 0)
        texture = GetGfxDevice()->CreateTextureID();
    if (!texture.IsValid())
        return TextureID{};
    TextureRecordGLES& record = GetOrCreateTextureRecordGLES(texture);
    record.name = glTexture;
    record.width = description.width;
    record.height = description.height;
    return texture;
}

// A surface passed in is rewritten in place, so pointers to it stay good; null allocates a new
// one.
RenderSurfaceGLES* WrapNativeRenderSurfaceGLES(RenderSurfaceGLES* surface, bool isColor, int32_t dimension,
                                               TextureID texture, uint32_t renderbuffer, int32_t formatRow,
                                               uint32_t flags, const NativeSurfaceDescriptionGLES& description)
{
    if (surface == nullptr)
        surface = AllocateSurface(isColor);
    if ((flags & kSurfaceFlagNoStorage) != 0)
    {
        // Texture, renderbuffer and format arguments are ignored here, and whatever a reused
        // surface held is wiped.
        ResetAsExternal(*surface, isColor, description);
        return surface;
    }
    surface->textureID = texture;
    surface->flags = flags;
    surface->dimension = dimension;
    surface->width = description.width;
    surface->height = description.height;
    surface->depth = description.depth;
    surface->samples = std::min(description.samples, GetGraphicsCaps().gles.maxSamples);
    surface->backBuffer = description.backBuffer != 0 ? 1 : 0;
    surface->renderbuffer = renderbuffer;
    surface->format = formatRow;
    // A name left from an earlier use would otherwise enter the framebuffer key as its
    // depthStencilRenderbuffer.
    surface->stencilRenderbuffer = 0;
    // Generates a new GL name if the record has none, so a platform texture must be recorded
    // through BindNativeTextureNameGLES before this call.
    EnsureTextureRecordGLES(*surface);
    return surface;
}

RenderSurfaceGLES* WrapNativeRenderSurfaceWithGLFormatGLES(RenderSurfaceGLES* surface, bool isColor, int32_t dimension,
                                                           TextureID texture, uint32_t renderbuffer,
                                                           uint32_t glInternalFormat, uint32_t flags,
                                                           const NativeSurfaceDescriptionGLES& description)
{
    return WrapNativeRenderSurfaceGLES(surface, isColor, dimension, texture, renderbuffer,
                                       GetFormatRowFromGLInternalFormat(glInternalFormat), flags, description);
}
