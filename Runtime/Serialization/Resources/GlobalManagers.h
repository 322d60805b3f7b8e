#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstdint>

// The global managers file holds the manager of slot i under local identifier i + 1; its companion
// file holds, under local identifier 1, the PreloadData listing the assets the managers reference.
constexpr const char* kGlobalManagersFileName = "enginemanagers";
constexpr const char* kGlobalManagersPreloadFileName = "enginemanagers.assets";

// Start-up phase one: the managers needed before graphics (player, input, build, graphics and
// quality settings, the run-on-load methods), in that order. Stops at the first one that is
// missing or of the wrong class and returns its failure text; empty on success.
CoreString LoadGlobalManagersNoGraphics(const char* fileName);

// Start-up phase two: every registered slot whose mask bit is set (a missing manager leaves its
// slot empty), then the assets of the preload file. Fails without the PreloadData or when the
// preload file does not load; on success the instance-ID floors are raised. Empty on success.
CoreString LoadGlobalManagersGraphics(const char* fileName, const char* preloadFileName, uint32_t slotMask);
