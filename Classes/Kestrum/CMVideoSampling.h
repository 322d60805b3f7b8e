#pragma once

#include <cstdint>
#include <memory>

namespace media
{
struct VideoFrame;
}
class TextureCacheStandIn;
struct CacheTextureStandIn;

// The current frame of a video as a texture of the cache: the image it came from, kept while it
// is the current one, and its cache texture.
struct CMVideoSampling
{
    TextureCacheStandIn* cvTextureCache = nullptr;
    CacheTextureStandIn* cvTextureCacheTexture = nullptr;
    std::unique_ptr<media::VideoFrame> cvImageBuffer;
};

void VideoSamplingInit(CMVideoSampling& sampling);
void VideoSamplingUninit(CMVideoSampling& sampling);
// The frame becomes the current one; returns its texture handle (0 when none could be made).
int64_t VideoSamplingSampleBuffer(CMVideoSampling& sampling, const media::VideoFrame& frame, int32_t& width,
                                  int32_t& height);
int64_t VideoSamplingCurrentTexture(const CMVideoSampling& sampling);
