#pragma once

#include <cstdint>
#include <vector>

class GfxDevice;

// Writes 8-bit RGBA pixels, rows top-down, as a PNG file. False, with an error logged, when the file
// cannot be written.
bool WritePNGRGBA8(const char* path, int32_t width, int32_t height, const uint8_t* topDownRows);

// Reads the device's whole back buffer (binding it first) as 8-bit RGBA, top row first, into the
// pixels (resized); false, with an error logged, when there is no back buffer or it cannot be read.
bool ReadBackBufferRGBA8(GfxDevice& device, int32_t& width, int32_t& height, std::vector<uint8_t>& pixels);

// Reads the device's whole back buffer (binding it first) and writes it as an 8-bit RGBA PNG, top
// row first. False, with an error logged, when the device has no back buffer to read or the file
// cannot be written.
bool CaptureBackBufferToPNG(GfxDevice& device, const char* path);
