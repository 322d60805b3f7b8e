/*
 * Uploads video images into GL textures and tracks their names until they are deleted. A texture's
 * name enters the cache's live list on creation, is also queued in the released list by
 * ReleaseCVTexture, and leaves both when FlushCVTextureCache deletes it. GL work on the textures
 * runs in the context that the cache took from the main display when it was created.
 */
#include "Classes/Kestrum/CVTextureCache.h"

#include "Classes/Kestrum/DisplayManager.h"
#include "Classes/Kestrum/DisplaySurfaceGLES.h"
#include "Platform/Media/SyntheticMovie.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GLES/GLHeaders.h"

#include <EGL/egl.h>
#include <algorithm>
#include <vector>

class TextureCacheStandIn
{
public:
    explicit TextureCacheStandIn(void* context) : context(context) {}
    void* context;
    std::vector<uint32_t> live;
    // Names waiting for the next flush. They are still in live too, so CountLiveCVTextures counts
    // them until then.
    std::vector<uint32_t> released;
};

struct CacheTextureStandIn
{
    // Not owned. The cache must outlive this object, since ReleaseCVTexture writes to it.
    TextureCacheStandIn* cache;
    uint32_t name;
};

namespace
{
constexpr int32_t kErrorNoContext = -6661;
constexpr int32_t kErrorBadImage = -6683;

template<typename Function>
Function LookUpCacheCall(const char* name)
{
    return reinterpret_cast<Function>(eglGetProcAddress(name));
}

void DeleteTextures(TextureCacheStandIn& cache, std::vector<uint32_t>& names)
{
    if (names.empty())
        return;
    ScopedGLContext scope(cache.context);
    static const auto deleteTextures = LookUpCacheCall<PFNGLDELETETEXTURESPROC>("glDeleteTextures");
    deleteTextures(static_cast<GLsizei>(names.size()), names.data());
    CHECK_GL_ERROR();
    for (uint32_t name : names)
        std::erase(cache.live, name);
    // GL may hand a deleted name out again, so a name left here could delete a newer texture at
    // the next flush.
    names.clear();
}
}

TextureCacheStandIn* CreateCVTextureCache()
{
    void* context = GetMainDisplayContext();
    if (context == nullptr)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreate: %d", kErrorNoContext);
        return nullptr;
    }
    return new TextureCacheStandIn(context);
}

// Textures still held by callers point to the cache, so they must be released before this call.
void ReleaseCVTextureCache(TextureCacheStandIn* cache)
{
    if (cache == nullptr)
        return;
    FlushCVTextureCache(cache);
    DeleteTextures(*cache, cache->live);
    delete cache;
}

void FlushCVTextureCache(TextureCacheStandIn* cache)
{
    if (cache != nullptr)
        DeleteTextures(*cache, cache->released);
}

// Fills the whole texture with the frame's single argb colour: 0xFF102030 becomes the bytes 10 20
// 30 FF in hexadecimal, repeated for each pixel. The caller owns the result and gives it back with
// ReleaseCVTexture.
CacheTextureStandIn* CreateTextureFromCVTextureCache(TextureCacheStandIn* cache, const media::VideoFrame& image,
                                                     int32_t width, int32_t height)
{
    if (cache == nullptr || width <= 0 || height <= 0)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", kErrorBadImage);
        return nullptr;
    }
    ScopedGLContext scope(cache->context);
    static const auto genTextures = LookUpCacheCall<PFNGLGENTEXTURESPROC>("glGenTextures");
    static const auto bindTexture = LookUpCacheCall<PFNGLBINDTEXTUREPROC>("glBindTexture");
    static const auto texImage2D = LookUpCacheCall<PFNGLTEXIMAGE2DPROC>("glTexImage2D");
    static const auto getIntegerv = LookUpCacheCall<PFNGLGETINTEGERVPROC>("glGetIntegerv");
    // The image arrives as BGRA; OpenGL ES takes it as RGBA bytes.
    const uint8_t rgba[4] = {static_cast<uint8_t>(image.argb >> 16), static_cast<uint8_t>(image.argb >> 8),
                             static_cast<uint8_t>(image.argb), static_cast<uint8_t>(image.argb >> 24)};
    // Widening before the multiplication keeps large sizes from overflowing int32_t. A 2 by 2
    // image takes 16 bytes, filled in four steps.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::copy(rgba, rgba + 4, pixels.begin() + static_cast<std::ptrdiff_t>(i));

    // The caller's 2D binding is saved here and put back after the upload, so rendering code does
    // not find its texture swapped.
    GLint previous = 0;
    getIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint name = 0;
    genTextures(1, &name);
    bindTexture(GL_TEXTURE_2D, name);
    texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    CHECK_GL_ERROR();
    bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    cache->live.push_back(name);
    return new CacheTextureStandIn{cache, name};
}

void ReleaseCVTexture(CacheTextureStandIn* texture)
{
    if (texture == nullptr)
        return;
    // Only queues the name, so no GL context is needed here; the GL texture exists until the cache
    // is flushed. The handle itself is freed at once and must not be used again.
    texture->cache->released.push_back(texture->name);
    delete texture;
}

uint32_t GetGLTextureFromCVTextureCache(const CacheTextureStandIn* texture)
{
    // 0 is GL's name for no texture, so callers can test the result instead of the pointer.
    return texture != nullptr ? texture->name : 0;
}

int64_t GetTextureFromCVTextureCache(const CacheTextureStandIn* texture)
{
    return GetGLTextureFromCVTextureCache(texture);
}

int32_t CountLiveCVTextures(const TextureCacheStandIn* cache)
{
    return cache != nullptr ? static_cast<int32_t>(cache->live.size()) : 0;
}
