#pragma once

#include <cstdint>

class Cubemap;
class Texture2D;

// The two kinds of GI output texture: irradiance in RGBM and directionality.
enum GITextureType : int32_t
{
    kGITextureIrradiance = 3,
    kGITextureDirectionality = 4,
};

// A hidden RGBA 32-bit texture without mip maps, zeroed and applied, carrying the type's lightmap
// format and colour space; null when its storage cannot be made.
Texture2D* CreateGITexture(int32_t width, int32_t height, GITextureType type, const char* name);
// A hidden RGBA 32-bit cube map ("Kestrum GI cubemap"), trilinear, zeroed and applied; null when
// its storage cannot be made.
Cubemap* CreateGICubemap(int32_t size, bool mipMaps);
