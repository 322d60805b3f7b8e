#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kestrum::test
{
// How close a rendered frame must be to its golden image, per channel of every pixel.
enum class GoldenRule
{
    // Clears, flat colour and point-sampled quads: every channel equal.
    kExact,
    // Filtered, blended or sRGB output: within 2, at most 0.1 % of pixels beyond, none beyond 8.
    kFiltered,
    // Shadows, halos and blurs: within 4, at most 0.5 % of pixels beyond, none beyond 32.
    kSoft,
};

// 8-bit RGBA pixels, rows top-down.
struct RGBA8Image
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// The image of a PNG file, converted to 8-bit RGBA; false when it cannot be read.
bool ReadPNGImage(const std::string& path, RGBA8Image& image);

// Whether every pixel of the image has alpha 255, with the first that has not when not.
::testing::AssertionResult IsOpaque(const RGBA8Image& image);

// Whether the actual image satisfies the rule against the expected one, with what failed when not.
::testing::AssertionResult ComparePixels(const RGBA8Image& actual, const RGBA8Image& expected, GoldenRule rule);

// Compares a frame, as a screen shows it (opaque: its alpha taken as 255), with the golden PNG of
// the path, which must be opaque too (scripts/make-goldens-opaque rewrites older ones). On a
// mismatch the frame and a difference image are written as "actual.png" and "diff.png" in
// "golden-output/<name>" under the working folder, for a person to look at. With
// KESTRUM_UPDATE_GOLDENS=1 in the environment the opaque frame replaces the golden instead (made
// once, then checked by eye).
::testing::AssertionResult MatchesGolden(const RGBA8Image& actual, const std::string& goldenPath,
                                         const std::string& name, GoldenRule rule);
}
