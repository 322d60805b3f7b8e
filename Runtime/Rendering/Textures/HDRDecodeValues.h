#pragma once

#include "Runtime/CoreServices/Math/Vector4.h"

#include <cstdint>

// The vector shaders decode a texture's HDR encoding with, by the texture's usage mode: RGBM
// (1 and 7) scales by the range, double-LDR (2 and 5) by 2 or its linear equivalent, and normal
// lightmaps (4) mark the third component; anything else decodes as plain colour.
Vector4f GetHDRDecodeValues(int32_t usageMode, bool linear);
