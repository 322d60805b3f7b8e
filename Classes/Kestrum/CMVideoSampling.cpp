/*
 * Keeps one video frame at a time available as a GL texture. VideoSamplingInit makes the texture
 * cache, each VideoSamplingSampleBuffer call replaces the previous frame and texture, and
 * VideoSamplingUninit gives everything back. The cache does the upload and deletion, while the
 * filtering and wrapping are set here.
 */
#include "Classes/Kestrum/CMVideoSampling.h"

#include "Classes/Kestrum/CVTextureCache.h"
#include "Classes/Kestrum/DisplayManager.h"
#include "Classes/Kestrum/DisplaySurfaceGLES.h"
#include "Platform/Media/SyntheticMovie.h"
#include "Runtime/GraphicsDevice/GLES/GLHeaders.h"

#include <EGL/egl.h>

namespace
{
template<typename Function>
Function LookUpSamplingCall(const char* name)
{
    return reinterpret_cast<Function>(eglGetProcAddress(name));
}

// Linear filtering, clamped at the edges; the 2D binding is left as it was.
void SetUpVideoTexture(uint32_t name)
{
    static const auto getIntegerv = LookUpSamplingCall<PFNGLGETINTEGERVPROC>("glGetIntegerv");
    static const auto bindTexture = LookUpSamplingCall<PFNGLBINDTEXTUREPROC>("glBindTexture");
    static const auto texParameteri = LookUpSamplingCall<PFNGLTEXPARAMETERIPROC>("glTexParameteri");
    GLint previous = 0;
    getIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    CHECK_GL_ERROR();
    bindTexture(GL_TEXTURE_2D, name);
    CHECK_GL_ERROR();
    // GL's default minifying filter expects mipmaps, and the cache uploads level 0 only, so
    // without this the texture would be incomplete and could not be sampled properly.
    texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    CHECK_GL_ERROR();
    texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    CHECK_GL_ERROR();
    texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    CHECK_GL_ERROR();
    texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    CHECK_GL_ERROR();
    bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    CHECK_GL_ERROR();
}
}

// Overwrites the pointers without releasing them, so a struct already in use must go through
// VideoSamplingUninit first.
void VideoSamplingInit(CMVideoSampling& sampling)
{
    sampling.cvImageBuffer.reset();
    sampling.cvTextureCacheTexture = nullptr;
    sampling.cvTextureCache = CreateCVTextureCache();
}

void VideoSamplingUninit(CMVideoSampling& sampling)
{
    sampling.cvImageBuffer.reset();
    // The texture has to go before its cache, because releasing it adds its name to a list inside
    // the cache.
    ReleaseCVTexture(sampling.cvTextureCacheTexture);
    sampling.cvTextureCacheTexture = nullptr;
    ReleaseCVTextureCache(sampling.cvTextureCache);
    sampling.cvTextureCache = nullptr;
}

int64_t VideoSamplingSampleBuffer(CMVideoSampling& sampling, const media::VideoFrame& frame, int32_t& width,
                                  int32_t& height)
{
    sampling.cvImageBuffer = std::make_unique<media::VideoFrame>(frame);
    // The size is handed back even when no texture can be made and the result is 0.
    width = frame.width;
    height = frame.height;
    if (sampling.cvTextureCacheTexture != nullptr)
    {
        ReleaseCVTexture(sampling.cvTextureCacheTexture);
        // Releasing only queues the old name; this flush deletes the GL texture, so replaced
        // frames do not pile up.
        FlushCVTextureCache(sampling.cvTextureCache);
    }
    sampling.cvTextureCacheTexture = CreateTextureFromCVTextureCache(sampling.cvTextureCache, frame, width, height);
    const int64_t handle = GetTextureFromCVTextureCache(sampling.cvTextureCacheTexture);
    if (handle != 0)
    {
        // The parameter calls act on the current context, so the main display's context is put in
        // scope around them.
        ScopedGLContext scope(GetMainDisplayContext());
        SetUpVideoTexture(static_cast<uint32_t>(handle));
    }
    return handle;
}

int64_t VideoSamplingCurrentTexture(const CMVideoSampling& sampling)
{
    return GetTextureFromCVTextureCache(sampling.cvTextureCacheTexture);
}
