#pragma once

#include <cstdint>

class ChartMap;

// The image steps between the read-back of a meta-pass render and the kit: holes between charts
// filled by dilation, then the size halved by 2 x 2 averaging. Images are 4 bytes per texel (red,
// green, blue, alpha), rows top to bottom without gaps.

// One pass: a texel with alpha 0 takes the alpha-weighted average of the neighbours in its 3 x 3
// block that belong to its chart (all of them without a chart map); it keeps its content when no
// neighbour takes part. Other texels are copied.
void DilateAlbedoImage(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                       const ChartMap* chartMap);
// Each output texel the channel-wise sum of its 2 x 2 block shifted right by 2; width and height
// must be even.
void DownsampleAlbedoImage(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height);

// The passes, then the steps, into the destination of width >> steps by height >> steps. False,
// logged, for a size that is not even at every step; a chart map of another size than the image is
// not used (logged once).
bool DilateAndDownsampleAlbedo(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                               int32_t dilationPasses, int32_t downsampleSteps, const ChartMap* chartMap);
