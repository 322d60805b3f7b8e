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

// Reads the project's colour space where it is stored: the settings install theirs before main (the
// player settings' colour space when the device supports linear rendering, gamma otherwise, and
// kUninitialized while the player settings do not exist yet). It is asked on every read, as both the
// settings and the device's capabilities may change after start-up.
using ColorSpaceSource = ColorSpace (*)();
// Installs the source and returns the one it replaces; null makes every read kUninitialized.
ColorSpaceSource SetColorSpaceSource(ColorSpaceSource source);

// What the source reads; kUninitialized (and nothing remembered) without a source or while the
// source has no colour space yet.
ColorSpace GetActiveColorSpace();
// The value the last GetActiveColorSpace that found a colour space returned; kUninitialized
// before the first. Safe to read from any thread.
ColorSpace GetCachedColorSpace();
