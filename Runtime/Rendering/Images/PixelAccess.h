#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"

#include <cstdint>

class ImageReference;

// One pixel of an uncompressed format read or written in place. Unsupported formats log an error; readers
// then answer white, writers write nothing.
ColorRGBA32 GetPixel32InFormat(const uint8_t* pixel, TextureFormat format);
ColorRGBAf GetPixelInFormat(const uint8_t* pixel, TextureFormat format);
void SetPixel32InFormat(uint8_t* pixel, ColorRGBA32 colour, TextureFormat format);
void SetPixelInFormat(uint8_t* pixel, const ColorRGBAf& colour, TextureFormat format);

// Brings a coordinate outside [0, size) back inside: limited to the edges, or wrapped.
int32_t AddressPixelCoordinate(int32_t coordinate, int32_t size, bool clamp);

// Reads column x of row y; the caller passes coordinates inside the image.
ColorRGBAf GetImagePixel(const ImageReference& image, int32_t x, int32_t y);
// Writes the pixel at (x, y), clamping or wrapping coordinates outside the image.
void SetImagePixel(const ImageReference& image, int32_t x, int32_t y, bool clamp, const ColorRGBAf& colour);

// One pixel of tightly packed image data that may be in an ETC, ETC2 or ASTC format (decoded on the fly).
ColorRGBAf GetCompressedImagePixel(const uint8_t* pixels, int32_t width, int32_t height, TextureFormat format,
                                   bool clamp, int32_t x, int32_t y);
// Bilinear sample at normalised (u, v) with texel centres at integer positions.
ColorRGBAf GetPixelBilinear(const uint8_t* pixels, int32_t width, int32_t height, TextureFormat format, bool clamp,
                            float u, float v);

// Rectangles of tightly packed image data, rows from y upwards, blockWidth values per row. Refusals log their
// text and answer false with the output untouched.
bool GetImagePixels(const uint8_t* pixels, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                    int32_t blockWidth, int32_t blockHeight, ColorRGBAf* out);
bool GetImagePixels32(const uint8_t* pixels, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                      int32_t blockWidth, int32_t blockHeight, ColorRGBA32* out);
bool SetImagePixels(uint8_t* pixels, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                    int32_t blockWidth, int32_t blockHeight, int32_t count, const ColorRGBAf* colours);

// The RGBA32 pixels around a rectangle of compressed data, decoded into a temporary buffer.
struct DecompressedRegion
{
    uint8_t* pixels;   // freed with FreeDecompressedRegion; null when nothing could be decoded
    int32_t rowWidth;  // pixels per buffer row
    int32_t blockSize; // (x mod blockSize, y mod blockSize) is the rectangle's first pixel in the buffer
};
DecompressedRegion DecompressImageRegion(const uint8_t* pixels, int32_t width, int32_t height, TextureFormat format,
                                         int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight);
void FreeDecompressedRegion(DecompressedRegion& region);
