#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture of the sample art, 8-bit RGBA with straight alpha, rows top-down.
struct ArtImage
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// The largest side a texture may have, and the most pixels an SVG drawing may render to; larger
// ones are refused before anything is allocated.
inline constexpr int32_t kMaxArtSide = 8192;
inline constexpr int64_t kMaxSvgPixels = 64ll << 20;
// The longest SVG text: rendering time grows with the drawing's length (a path of a million
// segments takes tens of seconds), and the sample art stays far below this.
inline constexpr size_t kMaxSvgBytes = 1u << 20;

// Reads a PNG file, or renders an SVG drawing at its own size or at width x height when those are
// above 0. SVG art renders from its own text only: a drawing that names an outside file or URL (an
// image, a use, a style sheet or a font by href or url()) or declares entities is refused. False,
// with the reason in error, for a file that cannot be read (see ReadAssetFile) or decoded, a size or
// a length above the limits or an outside reference.
bool ReadArtImage(const std::string& path, int32_t width, int32_t height, ArtImage& image, std::string& error);
