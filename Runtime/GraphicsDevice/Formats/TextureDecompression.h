#pragma once

#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"

#include <cstddef>
#include <cstdint>

// True for a compressed format that the device's capabilities mark as not sampleable; such textures are
// decoded to RGBA32 on the CPU before upload.
bool IsCompressedFormatUnsupported(TextureFormat format);

// Prints the family's "not supported, decompressing texture" line to the console, on every call.
void WarnTextureFormatNotSupported(TextureFormat format);

// Decodes one width x height image of a compressed format into RGBA32 pixels (row 0 first, pitch dstWidth x 4)
// in a destination of dstWidth x max(height, dstHeight) pixels; nothing outside that area is written. The
// source holds sourceSize bytes and must cover every block the image needs. Returns false, the destination
// untouched, for formats this decoder does not handle and for short or missing input.
bool DecompressTextureImage(TextureFormat format, int32_t width, int32_t height, const uint8_t* source,
                            size_t sourceSize, int32_t dstWidth, int32_t dstHeight, uint8_t* destination);
