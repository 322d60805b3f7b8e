#pragma once

#include "Runtime/Rendering/Images/TextureFormat.h"

#include <cstdint>

class Texture2D;

// Small textures the engine makes in code for shaders and scripts that need a texture without
// having one: hidden, never saved, and made again only once the one made before is gone.

// Writes the pixel at (x, y) of a texture of the size, in the texture's format, at the address.
typedef void (*BuiltinPixelGenerator)(Texture2D& texture, uint8_t* pixel, int32_t x, int32_t y, int32_t width,
                                      int32_t height);

// A texture of the size and format named as given, every pixel of its first level written by the
// generator, then uploaded (with its mip levels rebuilt when it has them). colorSpace is the
// stored colour space (0 linear, 1 sRGB). Null when the texture cannot be made.
Texture2D* CreateBuiltinTexture2D(const char* name, int32_t width, int32_t height, TextureFormat format,
                                  BuiltinPixelGenerator generator, int32_t colorSpace, bool mipMaps);

// The 4x4 opaque white sRGB texture "KestrumWhite", made on the first request.
Texture2D* GetWhiteTexture();
