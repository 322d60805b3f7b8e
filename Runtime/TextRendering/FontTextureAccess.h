#pragma once

#include <cstdint>

class Object;

// What fonts need of the two-dimensional texture that holds their glyphs: its size, a fresh
// alpha-only image, texel writes and the upload. The texture classes install it at start-up;
// while none is installed no object counts as a glyph texture.
class IFontTextureAccess
{
public:
    virtual ~IFontTextureAccess() = default;
    // True for a two-dimensional texture (class 28 or derived).
    virtual bool IsTexture2D(Object& texture) = 0;
    virtual int32_t GetDataWidth(Object& texture) = 0;
    virtual int32_t GetDataHeight(Object& texture) = 0;
    // True once the texture has been uploaded to the device.
    virtual bool IsUploaded(Object& texture) = 0;
    // A new width x height alpha-8 image, one level, no mipmaps; false when it cannot be made.
    virtual bool InitializeAlpha8(Object& texture, int32_t width, int32_t height) = 0;
    // Readies the texture for glyph writes: readable when the device takes images and applies,
    // else flagged for direct device updates.
    virtual void PrepareForGlyphWrites(Object& texture) = 0;
    // Writes width x height alpha texels (tight rows) at (x, y), on the device directly or into
    // the image as the device prefers; both give the same texels.
    virtual void WriteAlpha8(Object& texture, int32_t x, int32_t y, int32_t width, int32_t height,
                             const uint8_t* texels) = 0;
    // Uploads the image when the device works by image and apply; nothing otherwise.
    virtual void ApplyIfNeeded(Object& texture) = 0;
};

void SetFontTextureAccess(IFontTextureAccess* access);
// Null while no texture class has installed one.
IFontTextureAccess* GetFontTextureAccess();
