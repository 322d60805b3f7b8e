#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Textures/Texture.h"

#include <cstdint>

namespace KestrumEngine
{
// The twin of a two-dimensional texture. Its pixel operations act on the engine texture's CPU
// copy; without one the engine raises its not-readable exception, passed on unchanged.
class Texture2D : public Texture
{
    CORVANE_CLASS(Texture2D, Texture)
    // The engine's format code of 32-bit ARGB, what textures are made with unless told otherwise.
    static constexpr int32_t kDefaultFormat = 5;

    // A new texture with a mip chain in the default format.
    static Texture2D* New(int32_t width, int32_t height);
    // A new texture of the engine format code; invalid parameters raise the engine exception.
    static Texture2D* New(int32_t width, int32_t height, int32_t format, bool mipChain);

    // The engine's built-in white texture.
    static Texture2D* get_whiteTexture();

    void SetPixel(int32_t x, int32_t y, Color color);
    Color GetPixelBilinear(float u, float v);
    // The whole image of a mip level, the level's size given by MipLevelSize.
    void SetPixels(corvane::Array<Color>* colors) { SetPixels(colors, 0); }
    void SetPixels(corvane::Array<Color>* colors, int32_t miplevel);
    corvane::Array<Color>* GetPixels() { return GetPixels(0); }
    corvane::Array<Color>* GetPixels(int32_t miplevel);
    // Decodes PNG or JPEG data into the texture; false when the data is not an image.
    bool LoadImage(corvane::Array<uint8_t>* data, bool markNonReadable);
    bool LoadImage(corvane::Array<uint8_t>* data) { return LoadImage(data, false); }
    // Uploads the CPU copy.
    void Apply() { Apply(true, false); }
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    bool Resize(int32_t width, int32_t height) { return Internal_ResizeWH(width, height); }
    // Copies the rectangle of the current render target into the texture at (destX, destY).
    void ReadPixels(Rect source, int32_t destX, int32_t destY) { ReadPixels(source, destX, destY, true); }
    void ReadPixels(Rect source, int32_t destX, int32_t destY, bool recalculateMipMaps);
    corvane::Array<uint8_t>* EncodeToPNG();

    // One side of a mip level: the side shifted right by the level (modulo 32), at least 1.
    static int32_t MipLevelSize(int32_t side, int32_t miplevel);

    // The engine halves of the members above.
    void Internal_Create(int32_t width, int32_t height, int32_t format, bool mipChain, bool linear,
                         void* nativeTexture);
    void SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, corvane::Array<Color>* colors,
                   int32_t miplevel);
    corvane::Array<Color>* GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t miplevel);
    bool Internal_ResizeWH(int32_t width, int32_t height);
};
}
