#pragma once

#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ImageReference;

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

// Encodes an image of any format: PNG keeps alpha when the format has it (RGBA32, else RGB24), JPEG is always
// RGB24. True only when the writer succeeded and produced bytes.
bool EncodeImageToPNG(const ImageReference& image, std::vector<uint8_t>& output);
bool EncodeImageToJPG(const ImageReference& image, std::vector<uint8_t>& output, int32_t quality);
// Encodes to PNG and writes the file; the answer is the write's result.
bool EncodeImageToPNGFile(const ImageReference& image, const char* path);

// Over RGBA32 pixels holding a normal's x in alpha and y in green: red becomes x, blue the derived z, alpha 255.
void UnpackNormalMapAG(uint8_t* pixels, size_t count);
