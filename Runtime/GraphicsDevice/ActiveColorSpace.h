#pragma once

#include <cstdint>

// The colour space the project renders in. Stored values 0 and 1 (player settings).
enum class ColorSpace : int32_t
{
    // Asked before the player settings exist.
    kUninitialized = -1,
    kGamma = 0,
    kLinear = 1,
};

// The player settings' colour space when the device supports linear rendering, gamma otherwise;
// kUninitialized (and nothing remembered) while the player settings do not exist yet.
ColorSpace GetActiveColorSpace();
// The value the last GetActiveColorSpace that found player settings returned; kUninitialized
// before the first. Safe to read from any thread.
ColorSpace GetCachedColorSpace();
