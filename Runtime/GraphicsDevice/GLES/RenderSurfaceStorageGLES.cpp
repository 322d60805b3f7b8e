/*
 * Gives render surfaces their GL storage: a texture when the surface's TextureID has a named
 * record, renderbuffers otherwise. The records sit in the global TextureIdMap, so code that knows
 * only the TextureID reaches the same GL name. Both surface creators set the format row, clamp the
 * samples, ensure the record and then allocate, because the storage step picks texture or
 * renderbuffer by looking at that record. Success is read from the GL error queue, which is
 * emptied first so that older errors are not blamed on the allocation.
 */
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GLES/GLScopedTextureBinding.h"
#include "Runtime/GraphicsDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"

#include <algorithm>

namespace
{
constexpr int kDimension2D = 2;
// The translation tables' stencil-only row.
constexpr int kStencilOnlyFormatRow = 31;
// Default sampling of a render texture: bilinear, clamped, no anisotropy, comparison unchanged.
constexpr int kFilterBilinear = 1;
constexpr int kWrapClamp = 1;
constexpr int kCompareUnchanged = 2;
// GL errors are drained before an allocation; a context never queues more than a handful.
constexpr int kMaxQueuedErrors = 16;

GLCallLayer& Layer()
{
    GLCallLayer* layer = GetCurrentGLCallLayer();
    KS_ASSERT(layer != nullptr);
    return *layer;
}

void DrainGLErrors(GLCallLayer& layer)
{
    // The bound ends the loop even if glGetError never reports GL_NO_ERROR.
    for (int i = 0; i < kMaxQueuedErrors && layer.gl.glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

// Whether the allocation just made failed for lack of memory or an impossible size.
bool AllocationFailed(GLCallLayer& layer)
{
    bool failed = false;
    for (int i = 0; i < kMaxQueuedErrors; ++i)
    {
        const GLenum error = layer.gl.glGetError();
        if (error == GL_NO_ERROR)
            break;
        // Reading goes on after a hit so that no error stays queued for a later check; others,
        // such as GL_INVALID_ENUM, are consumed without counting as a failure.
        failed |= error == GL_OUT_OF_MEMORY || error == GL_INVALID_VALUE;
    }
    return failed;
}

void ClampSamples(RenderSurfaceGLES& surface)
{
    surface.samples = std::min(surface.samples, GetGraphicsCaps().gles.maxSamples);
}

// Creates only the names that are still zero, so a renderbuffer the surface already has is kept.
bool AllocateRenderbuffers(GLCallLayer& layer, RenderSurfaceGLES& surface)
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    if (surface.renderbuffer == 0)
        surface.renderbuffer = layer.CreateRenderbuffer(surface.samples, surface.format, surface.width, surface.height);
    if (surface.stencilRenderbuffer == 0 && caps.hasDepthCubemaps && !caps.gles.hasPackedDepthStencil &&
        IsDepthStencilFormatRow(surface.format))
    {
        // Uses the main buffer's sample count, since a framebuffer whose renderbuffers differ in
        // samples is incomplete.
        surface.stencilRenderbuffer =
            layer.CreateRenderbuffer(surface.samples, kStencilOnlyFormatRow, surface.width, surface.height);
    }
    return !AllocationFailed(layer);
}
}

TextureRecordGLES* FindTextureRecordGLES(TextureID texture)
{
    TextureIdMap* map = GetTextureIdMap();
    return map != nullptr ? static_cast<TextureRecordGLES*>(map->Find(texture.value)) : nullptr;
}

// The map holds the new heap record until EraseTextureRecordGLES frees it. A fresh record has no
// GL name yet; callers test for 0 and generate one.
TextureRecordGLES& GetOrCreateTextureRecordGLES(TextureID texture)
{
    if (TextureRecordGLES* record = FindTextureRecordGLES(texture))
        return *record;
    TextureRecordGLES* record = KS_NEW(TextureRecordGLES, MemoryLabel::GfxDevice)(TextureRecordGLES{0, 0, 2, 0, 0, -1});
    GetTextureIdMap()->Set(texture.value, record);
    return *record;
}

void EraseTextureRecordGLES(TextureID texture)
{
    TextureRecordGLES* record = FindTextureRecordGLES(texture);
    if (record == nullptr)
        return;
    // The entry goes before the record is freed, so a lookup cannot return a dead pointer. The GL
    // texture itself is not deleted here.
    GetTextureIdMap()->Erase(texture.value);
    KS_DELETE(record, MemoryLabel::GfxDevice);
}

// Makes no GL call and keeps the records: with the name at 0, EnsureTextureRecordGLES generates a
// new one for the same TextureID.
void ForgetTextureNamesGLES()
{
    if (TextureIdMap* map = GetTextureIdMap())
        map->ForEach([](uint32_t, void* record, void*) { static_cast<TextureRecordGLES*>(record)->name = 0; }, nullptr);
}

bool IsStoragelessSurface(const RenderSurfaceBase& surface)
{
    return (surface.flags & kSurfaceFlagNoStorage) != 0;
}

void EnsureTextureRecordGLES(RenderSurfaceGLES& surface)
{
    // A surface that has a renderbuffer gets no texture, and a record already named, such as one
    // for a platform texture, keeps its name.
    if (!surface.textureID.IsValid() || surface.renderbuffer != 0)
        return;
    TextureRecordGLES& record = GetOrCreateTextureRecordGLES(surface.textureID);
    if (record.name != 0)
        return;
    record.name = Layer().GenTexture();
    record.dimension = static_cast<uint32_t>(surface.dimension);
}

// On false, the names generated so far stay in the surface and its record.
bool CreateRenderSurfaceStorageGLES(RenderSurfaceGLES& surface, int32_t sRGBDecodeMode)
{
    GLCallLayer& layer = Layer();
    DrainGLErrors(layer);
    TextureRecordGLES* record = FindTextureRecordGLES(surface.textureID);
    if (record == nullptr || record->name == 0)
        return AllocateRenderbuffers(layer, surface);
    record->width = surface.width;
    record->height = surface.height;

    // No stereo module of this build takes over eye textures, so the storage is always ours.
    const int mipCount =
        (surface.flags & kSurfaceFlagMipmaps) != 0
            ? CalculateMipMapCount3D(static_cast<uint32_t>(surface.width), static_cast<uint32_t>(surface.height),
                                     static_cast<uint32_t>(std::max(surface.depth, 1)))
            : 1;
    layer.AllocateTexture(record->name, surface.dimension, surface.format, mipCount, surface.width, surface.height,
                          std::max(surface.depth, 1));
    // Read before the sampling calls below, whose own errors would otherwise count as a failed
    // allocation.
    const bool failed = AllocationFailed(layer);
    if (surface.dimension == kDimension2D)
    {
        GLScopedTextureBinding binding(layer, record->name, kDimension2D);
        layer.SetTextureSampling(kDimension2D, kFilterBilinear, kWrapClamp, 0, false, kCompareUnchanged, 0.0f,
                                 sRGBDecodeMode);
    }
    return !failed;
}

bool CreateRenderColorSurfaceGLES(RenderSurfaceGLES& surface, int32_t formatRow)
{
    surface.format = formatRow;
    ClampSamples(surface);
    EnsureTextureRecordGLES(surface);
    // A storageless surface still has its texture name by now, only no memory behind it.
    if (IsStoragelessSurface(surface))
        return true;
    return CreateRenderSurfaceStorageGLES(surface, 0);
}

bool CreateRenderDepthSurfaceGLES(RenderSurfaceGLES& surface, int32_t formatRow)
{
    surface.format = formatRow;
    ClampSamples(surface);
    EnsureTextureRecordGLES(surface);
    if (!IsStoragelessSurface(surface) && !CreateRenderSurfaceStorageGLES(surface, 0))
        return false;

    const GraphicsCapabilities& caps = GetGraphicsCaps();
    const TextureRecordGLES* record = FindTextureRecordGLES(surface.textureID);
    if (record != nullptr && record->name != 0 && (surface.flags & kSurfaceFlagShadowCompare) != 0 &&
        (surface.samples < 2 || caps.gles.hasMultisampleTextures))
    {
        GLCallLayer& layer = Layer();
        // The target follows the record's dimension, not the surface's, because the record may be
        // older than this surface.
        const uint32_t target = layer.GetTranslationTables().GetTextureTarget(static_cast<int>(record->dimension));
        GLScopedTextureBinding binding(layer, record->name, static_cast<int>(record->dimension));
        layer.gl.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        // A shadow lookup yields 1 where the reference is at most the stored depth: with 0.5
        // stored, 0.4 passes and 0.6 fails.
        layer.gl.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    return true;
}
