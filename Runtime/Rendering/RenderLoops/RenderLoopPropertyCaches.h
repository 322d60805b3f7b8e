#pragma once

#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"

#include <cstdint>

class BaseRenderer;
class BatchRenderer;

// Per-object values of a loop run that change from object to object: each is written only when it
// differs, into the device's built-in values and the batch renderer's sheet, flushing the pending
// batch first because the values differ per object.

// Lightmap scale-offsets ("kestrum_LightmapST", "kestrum_DynamicLightmapST").
struct LightmapSTCache
{
    BatchRenderer* batch = nullptr;
    bool defaultsSet = false;

    static void Init(LightmapSTCache& cache, BatchRenderer& batch, void* userData);
    static void Apply(LightmapSTCache& cache, const BaseRenderer& renderer, int32_t staticBatchKey);
    // (1, 1, 0, 0) into both.
    static void SetDefaults(LightmapSTCache& cache);
};

// Light-probe coefficients as the seven "kestrum_SH*" vectors.
struct SHPropertyCache
{
    SphericalHarmonicsL2 last;
    BatchRenderer* batch = nullptr;
    void* userData = nullptr;

    // Zeroes the block and writes the zero coefficients.
    static void Init(SHPropertyCache& cache, BatchRenderer& batch, void* userData);
    static void Write(BatchRenderer& batch, const SphericalHarmonicsL2& coefficients);
    // Writes the coefficients when they differ from the last ones, value by value; true when written.
    bool Update(const SphericalHarmonicsL2& coefficients);
};
