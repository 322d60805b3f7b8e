#pragma once

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>

// Flags of a render surface record the OpenGL ES back end reads.
enum RenderSurfaceFlagsGLES : uint32_t
{
    kSurfaceFlagMipmaps = 0x2,
    kSurfaceFlagSRGB = 0x4,
    kSurfaceFlagShadowCompare = 0x8,
    // A placeholder: the platform owns the storage (or there is none); the device allocates nothing.
    kSurfaceFlagNoStorage = 0x40,
    // Mip maps are generated after rendering.
    kSurfaceFlagGenerateMips = 0x80,
    kSurfaceFlagStereoEye = 0x400,
};

// Load and store actions of a surface in the setup it is bound in.
enum SurfaceActionGLES : uint8_t
{
    kSurfaceLoad = 0,
    kSurfaceStore = 0,
    kSurfaceStoreDiscard = 1,
    kSurfaceLoadDontCare = 2,
};

// The OpenGL ES device's render surface record: the common part, then the GL objects behind it.
struct RenderSurfaceGLES : RenderSurfaceBase
{
    uint32_t renderbuffer;
    // Format row of the translation tables.
    int32_t format;
    uint32_t stencilRenderbuffer;
    uint8_t loadAction;
    uint8_t storeAction;
};

// What the texture-id map holds for a texture of this back end.
struct TextureRecordGLES
{
    uint32_t name;
    // Barrier counter at which a kernel or image store last wrote the texture; 0 when never.
    uint64_t lastImageWrite;
    uint32_t dimension;
    // Size of level 0; 0 while unknown (a texture made outside the engine).
    int32_t width;
    int32_t height;
    // The render-texture format a colour surface gave it; -1 for any other texture. Only these
    // textures can be bound as images.
    int32_t renderTextureFormat;
};

// The record of the texture id, null when there is none.
TextureRecordGLES* FindTextureRecordGLES(TextureID texture);
// The record of the texture id, made (name 0, dimension 2, size and render-texture format
// unknown) when missing.
TextureRecordGLES& GetOrCreateTextureRecordGLES(TextureID texture);
// Frees the record and forgets the id (the GL texture is the caller's).
void EraseTextureRecordGLES(TextureID texture);
// After the context that made them is gone: every record forgets its GL texture, without a GL
// call, so that the next upload makes a new one.
void ForgetTextureNamesGLES();

// Storage of a surface: the sample count clamped, a GL texture behind its texture id, and texture
// storage or renderbuffers. False when GL could not allocate the storage.
bool CreateRenderColorSurfaceGLES(RenderSurfaceGLES& surface, int32_t formatRow);
bool CreateRenderDepthSurfaceGLES(RenderSurfaceGLES& surface, int32_t formatRow);
bool CreateRenderSurfaceStorageGLES(RenderSurfaceGLES& surface, int32_t sRGBDecodeMode);
void EnsureTextureRecordGLES(RenderSurfaceGLES& surface);
bool IsStoragelessSurface(const RenderSurfaceBase& surface);

// How the platform layer describes a buffer it owns: size, depth, samples and whether it belongs
// to a back buffer.
struct NativeSurfaceDescriptionGLES
{
    int32_t width;
    int32_t height;
    int32_t depth;
    int32_t samples;
    int32_t backBuffer;
};

// Surfaces over buffers and textures the platform layer made itself. Records come from the
// current device when none is given.
RenderSurfaceGLES* CreateExternalRenderSurfaceGLES(bool isColor, const NativeSurfaceDescriptionGLES& description);
// The surface's texture id (a new one when it has none and a GL name is given), now naming the GL
// texture; an invalid id when there is none.
TextureID BindNativeTextureNameGLES(RenderSurfaceGLES* surface, uint32_t glTexture,
                                    const NativeSurfaceDescriptionGLES& description);
RenderSurfaceGLES* WrapNativeRenderSurfaceGLES(RenderSurfaceGLES* surface, bool isColor, int32_t dimension,
                                               TextureID texture, uint32_t renderbuffer, int32_t formatRow,
                                               uint32_t flags, const NativeSurfaceDescriptionGLES& description);
// The same with the GL internal format the platform made the buffer with.
RenderSurfaceGLES* WrapNativeRenderSurfaceWithGLFormatGLES(RenderSurfaceGLES* surface, bool isColor, int32_t dimension,
                                                           TextureID texture, uint32_t renderbuffer,
                                                           uint32_t glInternalFormat, uint32_t flags,
                                                           const NativeSurfaceDescriptionGLES& description);
