#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class GfxDevice;

// Writes 8-bit RGBA pixels, rows top-down, as a PNG file. False, with an error logged, when the file
// cannot be written.
bool WritePNGRGBA8(const char* path, int32_t width, int32_t height, const uint8_t* topDownRows);

// Sets every pixel's alpha to 255: a frame as a screen shows it, whatever the render target's alpha
// holds where panels blend.
void MakeOpaqueRGBA8(uint8_t* pixels, size_t pixelCount);

// Reads the device's whole back buffer (binding it first) as 8-bit RGBA, top row first, into the
// pixels (resized); false, with an error logged, when there is no back buffer or it cannot be read.
bool ReadBackBufferRGBA8(GfxDevice& device, int32_t& width, int32_t& height, std::vector<uint8_t>& pixels);

// Reads the frame last presented, as ReadBackBufferRGBA8 does; null when the back buffer itself is
// what is presented.
using PresentedFrameReader = bool (*)(int32_t& width, int32_t& height, std::vector<uint8_t>& pixels);
// Installed by a display whose presented frame lives in buffers of its own (a multisampled or
// offscreen back buffer is resolved or copied into them and then discarded); null removes it.
void SetPresentedFrameReader(PresentedFrameReader reader);

// Reads the frame last presented (through the installed reader, else the device's whole back
// buffer) and writes it as an 8-bit RGBA PNG, top row first, opaque as a screen shows it (a test
// of alpha reads the render target). False, with an error logged, when there is nothing to read
// or the file cannot be written.
bool CaptureBackBufferToPNG(GfxDevice& device, const char* path);
