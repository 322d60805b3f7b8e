/*
 * Checks a rendered frame against a stored PNG under one of three tolerance rules and explains a
 * failure in a gtest result. MatchesGolden forces a copy of the frame opaque, then either writes
 * it as the new golden or reads the golden, checks its alpha and passes both images to
 * ComparePixels. Any failure after that point also leaves the frame on disk, with a magnified
 * difference image if the sizes agree. Nothing is shared between calls except the files and the
 * environment variable.
 */
#include "Tests/Support/GoldenImage.h"

#include "Runtime/GraphicsDevice/FrameCapture.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace kestrum::test
{
namespace
{
// In each rule hardLimit is at least tolerance, and ComparePixels relies on it: a pixel over the
// hard limit is then also counted as beyond the tolerance, so a failure has a first pixel to
// report.
struct RuleLimits
{
    // Largest channel difference that still counts as equal; the comparison is strict, so with 2 a
    // difference of 2 passes and 3 is beyond.
    int tolerance;
    // Share of pixels allowed beyond the tolerance.
    double beyondShare;
    // No channel may differ by more.
    int hardLimit;
};

RuleLimits LimitsOf(GoldenRule rule)
{
    switch (rule)
    {
    case GoldenRule::kExact: return {0, 0.0, 0};
    case GoldenRule::kFiltered: return {2, 0.001, 8};
    case GoldenRule::kSoft: return {4, 0.005, 32};
    }
    // Reached only by a value outside the enumeration, which gets the strictest limits.
    return {0, 0.0, 0};
}

// The largest of the four channel differences, not their sum: (10, 20, 30, 255) against (12, 15,
// 30, 255) gives 5. Alpha counts like a colour.
int PixelDifference(const uint8_t* a, const uint8_t* b)
{
    int largest = 0;
    // Widened to int before subtracting, so that a darker actual value gives a negative number for
    // abs rather than wrapping.
    for (int channel = 0; channel < 4; ++channel)
        largest = std::max(largest, std::abs(static_cast<int>(a[channel]) - static_cast<int>(b[channel])));
    return largest;
}

// Each channel's difference magnified so that small errors show.
RGBA8Image DifferenceImage(const RGBA8Image& actual, const RGBA8Image& expected)
{
    // Sized from the actual image while both are indexed alike, so the caller must have checked
    // that the dimensions match.
    RGBA8Image diff{actual.width, actual.height, std::vector<uint8_t>(actual.pixels.size())};
    for (size_t i = 0; i < diff.pixels.size(); i += 4)
    {
        for (size_t channel = 0; channel < 3; ++channel)
        {
            const int delta =
                std::abs(static_cast<int>(actual.pixels[i + channel]) - static_cast<int>(expected.pixels[i + channel]));
            // A difference of 1 becomes 32 and 7 becomes 224; from 8 on the product passes 255 and
            // is clamped, as a plain cast would wrap 256 to black.
            diff.pixels[i + channel] = static_cast<uint8_t>(std::min(255, delta * 32));
        }
        const int alphaDelta =
            std::abs(static_cast<int>(actual.pixels[i + 3]) - static_cast<int>(expected.pixels[i + 3]));
        // Alpha differences show as white, since the image itself is opaque.
        if (alphaDelta != 0)
            std::fill_n(diff.pixels.begin() + static_cast<std::ptrdiff_t>(i), 3, uint8_t(255));
        // Opaque, so that a viewer shows the differences rather than blending them away.
        diff.pixels[i + 3] = 255;
    }
    return diff;
}
}

// Uses libpng's simplified reader in two steps: the first reads the header, the second converts
// the pixels. The image may already have been resized when the second step fails, so its contents
// mean nothing after false.
bool ReadPNGImage(const std::string& path, RGBA8Image& image)
{
    png_image file = {};
    file.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&file, path.c_str()) == 0)
        return false;
    // Must be set between the two steps: it selects the conversion, and PNG_IMAGE_SIZE below
    // computes the buffer size from it.
    file.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int32_t>(file.width);
    image.height = static_cast<int32_t>(file.height);
    image.pixels.assign(PNG_IMAGE_SIZE(file), 0);
    // A row stride of 0 means tightly packed rows from the top down, the layout RGBA8Image
    // expects.
    if (png_image_finish_read(&file, nullptr, image.pixels.data(), 0, nullptr) == 0)
    {
        png_image_free(&file);
        return false;
    }
    return true;
}

::testing::AssertionResult IsOpaque(const RGBA8Image& image)
{
    // Starts at the first alpha byte and steps by pixel; an image without pixels passes.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
    {
        if (image.pixels[i] != 255)
        {
            const size_t pixel = i / 4;
            return ::testing::AssertionFailure()
                   << "alpha " << int(image.pixels[i]) << " at (" << pixel % static_cast<size_t>(image.width) << ", "
                   << pixel / static_cast<size_t>(image.width) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ComparePixels(const RGBA8Image& actual, const RGBA8Image& expected, GoldenRule rule)
{
    // Checked first because the loop takes its pixel count from the actual image and uses it to
    // index both.
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", expected "
                                             << expected.width << "x" << expected.height;
    const RuleLimits limits = LimitsOf(rule);
    const int64_t pixelCount = static_cast<int64_t>(actual.width) * actual.height;
    int64_t beyond = 0;
    int largest = 0;
    int64_t firstBeyond = -1;
    for (int64_t pixel = 0; pixel < pixelCount; ++pixel)
    {
        const int difference = PixelDifference(&actual.pixels[static_cast<size_t>(pixel) * 4],
                                               &expected.pixels[static_cast<size_t>(pixel) * 4]);
        largest = std::max(largest, difference);
        if (difference > limits.tolerance)
        {
            ++beyond;
            if (firstBeyond < 0)
                firstBeyond = pixel;
        }
    }
    // A share of 0.005 on a 100x100 image allows 50 pixels beyond the tolerance; the 51st fails.
    const bool shareExceeded = static_cast<double>(beyond) > limits.beyondShare * static_cast<double>(pixelCount);
    const bool capExceeded = largest > limits.hardLimit;
    if (!shareExceeded && !capExceeded)
        return ::testing::AssertionSuccess();
    // Row-major index back to coordinates: pixel 205 of an image 100 wide is at (5, 2).
    const int64_t x = firstBeyond % actual.width;
    const int64_t y = firstBeyond / actual.width;
    const uint8_t* a = &actual.pixels[static_cast<size_t>(firstBeyond) * 4];
    const uint8_t* e = &expected.pixels[static_cast<size_t>(firstBeyond) * 4];
    return ::testing::AssertionFailure() << beyond << " of " << pixelCount << " pixels differ by more than "
                                         << limits.tolerance << " (largest difference " << largest << "); first at ("
                                         << x << ", " << y << "): (" << int(a[0]) << ", " << int(a[1]) << ", "
                                         << int(a[2]) << ", " << int(a[3]) << ") against (" << int(e[0]) << ", "
                                         << int(e[1]) << ", " << int(e[2]) << ", " << int(e[3]) << ")";
}

::testing::AssertionResult MatchesGolden(const RGBA8Image& frame, const std::string& goldenPath,
                                         const std::string& name, GoldenRule rule)
{
    // The caller's frame is const, and alpha is overwritten in this copy before it is compared or
    // saved.
    RGBA8Image actual = frame;
    MakeOpaqueRGBA8(actual.pixels.data(), actual.pixels.size() / 4);
    const char* update = std::getenv("KESTRUM_UPDATE_GOLDENS");
    // Only the exact value "1" updates. This returns before any comparison, so an update run says
    // nothing about whether the frame matched the old golden.
    if (update != nullptr && std::string(update) == "1")
    {
        if (!WritePNGRGBA8(goldenPath.c_str(), actual.width, actual.height, actual.pixels.data()))
            return ::testing::AssertionFailure() << "cannot write the golden " << goldenPath;
        return ::testing::AssertionSuccess();
    }
    RGBA8Image expected;
    const bool read = ReadPNGImage(goldenPath, expected);
    // The failure used for an unread file is only a placeholder; the chain below tests the read
    // first and never prints it.
    const ::testing::AssertionResult opaque = read ? IsOpaque(expected) : ::testing::AssertionFailure();
    ::testing::AssertionResult result =
        !read     ? ::testing::AssertionFailure() << "cannot read the golden " << goldenPath
        : !opaque ? ::testing::AssertionFailure() << "the golden " << goldenPath << " is not opaque ("
                                                  << opaque.message() << "); scripts/make-goldens-opaque rewrites it"
                  : ComparePixels(actual, expected, rule);
    if (result)
        return result;
    const std::filesystem::path folder = std::filesystem::path("golden-output") / name;
    std::error_code error;
    // The error_code overload keeps a folder that cannot be made from throwing out of the test.
    std::filesystem::create_directories(folder, error);
    WritePNGRGBA8((folder / "actual.png").c_str(), actual.width, actual.height, actual.pixels.data());
    // DifferenceImage needs equal sizes. A golden whose header could not be read leaves 0x0 here,
    // so a frame with pixels then gets no diff.png; a golden rejected only for its alpha still
    // gets one.
    if (expected.width == actual.width && expected.height == actual.height)
    {
        const RGBA8Image diff = DifferenceImage(actual, expected);
        WritePNGRGBA8((folder / "diff.png").c_str(), diff.width, diff.height, diff.pixels.data());
    }
    return result << "; the frame is in " << std::filesystem::absolute(folder).string();
}
}
