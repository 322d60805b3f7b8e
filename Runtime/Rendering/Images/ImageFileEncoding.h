#pragma once

#include "Runtime/Rendering/Images/TextureFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Receives each block of encoded bytes in order.
typedef void (*AppendEncodedBytesFunction)(std::vector<uint8_t>& output, const uint8_t* bytes, size_t size);

// Appends a block of bytes to the growing output.
void AppendEncodedBytes(std::vector<uint8_t>& output, const uint8_t* bytes, size_t size);

// Writes a PNG file of the image, top row first (the image keeps its top row last): RGB for RGB24 pixels,
// RGBA for RGBA32 ones. False when the library reports an error.
bool EncodePNG(const uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes, TextureFormat format,
               std::vector<uint8_t>& output, AppendEncodedBytesFunction append);

// Writes a baseline JPEG file of RGB24 rows at the given quality, top row first. False when the library
// reports an error (such as a zero size), instead of ending the process.
bool EncodeJPG(const uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes, int32_t quality,
               std::vector<uint8_t>& output, AppendEncodedBytesFunction append);
