#pragma once

#include <cstdint>

namespace media
{
struct VideoFrame;
}

// Textures made from decoded video images, on the main display's context. The host has no shared
// image buffers, so each texture is a GL texture the image is uploaded into; releasing one deletes
// it.
class TextureCacheStandIn;
struct CacheTextureStandIn;

// Null, with "Error at CVOpenGLESTextureCacheCreate: %d" printed, when there is no main context.
TextureCacheStandIn* CreateCVTextureCache();
void ReleaseCVTextureCache(TextureCacheStandIn* cache);
// Deletes the textures released since the last flush.
void FlushCVTextureCache(TextureCacheStandIn* cache);
// A texture of the image's size holding it; null, with
// "Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d" printed, when it cannot be made.
CacheTextureStandIn* CreateTextureFromCVTextureCache(TextureCacheStandIn* cache, const media::VideoFrame& image,
                                                     int32_t width, int32_t height);
void ReleaseCVTexture(CacheTextureStandIn* texture);
uint32_t GetGLTextureFromCVTextureCache(const CacheTextureStandIn* texture);
// The handle the selected API uses: the GL name here.
int64_t GetTextureFromCVTextureCache(const CacheTextureStandIn* texture);
// How many of the cache's textures are alive (made and not yet deleted).
int32_t CountLiveCVTextures(const TextureCacheStandIn* cache);
