#pragma once

#include <cstddef>
#include <cstdint>

class Object;

// Making two-dimensional textures from code and decoding images into them, for callers outside
// the texture classes (downloads, player photos). The texture classes install their factory at
// start-up; while none is installed textures cannot be made, which each call logs.
class ITexture2DFactory
{
public:
    virtual ~ITexture2DFactory() = default;
    // A new texture object without an image.
    virtual Object* NewTexture2DFromCode() = 0;
    // Decodes the image bytes (PNG, JPEG) into the texture, which takes the image's size; with no
    // bytes the texture gets its default image. False when the bytes are no image it can decode.
    virtual bool LoadImageIntoTexture2D(Object& texture, const uint8_t* bytes, size_t length, int32_t options,
                                        bool markNonReadable) = 0;
    // The format of the texture's image data, else its stored format, else 5 (32-bit ARGB).
    virtual int32_t GetImageFormat(Object& texture) = 0;
};

void SetTexture2DFactory(ITexture2DFactory* factory);
// The installed factory; null, with a logged error, while none is.
ITexture2DFactory* GetTexture2DFactory();
