/*
 * Fills the empty texels around charts in an RGBA image, then shrinks it by repeated halving.
 * DilateAndDownsampleAlbedo checks the sizes, dilates between two private buffers that swap roles
 * after each pass, halves the result in place and copies it out last. Dilation has to come first,
 * because the chart map has one entry per texel of the full-size image. The caller's source is
 * only read.
 */
#include "Runtime/GI/Enlighten/GIAlbedoImage.h"

#include "Runtime/CoreServices/Logging/LogOnce.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GI/Enlighten/GIDataFiles.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
constexpr size_t kAlbedoTexelBytes = 4;

// Tests the size before each halving: 12 x 8 passes for two steps (6 x 4, then 3 x 2) but fails
// for three, since 3 is odd. With no steps the size only has to be positive.
bool StepsKeepEvenSizes(int32_t width, int32_t height, int32_t steps)
{
    for (int32_t step = 0; step < steps; ++step)
    {
        if (width <= 0 || height <= 0 || (width & 1) != 0 || (height & 1) != 0)
            return false;
        width /= 2;
        height /= 2;
    }
    return width > 0 && height > 0;
}

void DilateTexel(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height, int32_t x, int32_t y,
                 const int32_t* charts)
{
    const size_t index = size_t(y) * width + x;
    const int32_t chart = charts != nullptr ? charts[index] : 0;
    float sums[3] = {};
    float totalWeight = 0.0f;
    int32_t count = 0;
    for (int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny)
        for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx)
        {
            const size_t neighbour = size_t(ny) * width + nx;
            // Texels of another chart are skipped so that colour does not bleed across a chart
            // border.
            if (charts != nullptr && charts[neighbour] != chart)
                continue;
            const uint8_t* texel = source + neighbour * kAlbedoTexelBytes;
            const float weight = texel[3] / 255.0f;
            for (int c = 0; c < 3; ++c)
                sums[c] += texel[c] / 255.0f * weight;
            totalWeight += weight;
            if (texel[3] != 0)
                ++count;
        }
    // Leaving here also avoids a division by zero below, where both divisors would be 0.
    if (count == 0)
        return;
    uint8_t* out = destination + index * kAlbedoTexelBytes;
    // Dividing by the summed weights keeps faint neighbours from darkening the result. Reds 200
    // and 100 at alphas 255 and 51 weigh 1 and 0.2, which gives red 220 / 1.2 = 183 and alpha 1.2
    // / 2 x 255 = 153.
    for (int c = 0; c < 3; ++c)
        out[c] = uint8_t(sums[c] / totalWeight * 255.0f);
    out[3] = uint8_t(totalWeight / float(count) * 255.0f);
}
}

void DilateAlbedoImage(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                       const ChartMap* chartMap)
{
    const int32_t* charts = chartMap != nullptr ? chartMap->GetTexels().data() : nullptr;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const size_t offset = (size_t(y) * width + x) * kAlbedoTexelBytes;
            if (source[offset + 3] != 0)
                std::memcpy(destination + offset, source + offset, kAlbedoTexelBytes);
            else
                DilateTexel(source, destination, width, height, x, y, charts);
        }
}

// Source and destination may be the same buffer: an output texel never lies beyond the start of
// its own block, so no block is overwritten before it is read.
void DownsampleAlbedoImage(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height)
{
    const int32_t outWidth = width / 2;
    for (int32_t y = 0; y < height / 2; ++y)
        for (int32_t x = 0; x < outWidth; ++x)
        {
            const uint8_t* topLeft = source + (size_t(2 * y) * width + 2 * x) * kAlbedoTexelBytes;
            const uint8_t* bottomLeft = topLeft + size_t(width) * kAlbedoTexelBytes;
            uint8_t* out = destination + (size_t(y) * outWidth + x) * kAlbedoTexelBytes;
            for (size_t c = 0; c < kAlbedoTexelBytes; ++c)
                out[c] = uint8_t(
                    (topLeft[c] + topLeft[c + kAlbedoTexelBytes] + bottomLeft[c] + bottomLeft[c + kAlbedoTexelBytes]) >>
                    2);
        }
}

bool DilateAndDownsampleAlbedo(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                               int32_t dilationPasses, int32_t downsampleSteps, const ChartMap* chartMap)
{
    if (source == nullptr || destination == nullptr || !StepsKeepEvenSizes(width, height, downsampleSteps))
    {
        ErrorStringF("GI albedo image of %dx%d cannot be halved %d times.\n", width, height, downsampleSteps);
        return false;
    }
    // The dilation indexes the chart map with the image's own texel index, so a map of another
    // size would give wrong charts or be read past its end.
    if (chartMap != nullptr && (chartMap->GetWidth() != width || chartMap->GetHeight() != height ||
                                chartMap->GetTexels().size() != size_t(width) * size_t(height)))
    {
        LogSinkOnce(CoreString("GI chart map does not match the albedo render size; dilating without charts."),
                    kLogModeError, 0);
        chartMap = nullptr;
    }
    const size_t bytes = size_t(width) * size_t(height) * kAlbedoTexelBytes;
    std::vector<uint8_t> first(source, source + bytes);
    std::vector<uint8_t> second(bytes, 0);
    for (int32_t pass = 0; pass < dilationPasses; ++pass)
    {
        DilateAlbedoImage(first.data(), second.data(), width, height, chartMap);
        // The newest image is in first after the swap. A pass reads only the image before it, so
        // filled areas grow by at most one texel per pass.
        std::swap(first, second);
    }
    for (int32_t step = 0; step < downsampleSteps; ++step)
    {
        DownsampleAlbedoImage(first.data(), first.data(), width, height);
        width /= 2;
        height /= 2;
    }
    std::memcpy(destination, first.data(), size_t(width) * size_t(height) * kAlbedoTexelBytes);
    return true;
}
