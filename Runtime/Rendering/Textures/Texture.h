#pragma once

#include "Runtime/ObjectModel/PPtr.h"

#include <cstdint>

// Settings every texture is uploaded and sampled under. What is built so far is the process-wide
// state: the anisotropic filtering mode with its level limits, and the master texture limit.
// Applying them to loaded textures comes with the texture classes.

class Texture2D;
template<>
struct PPtrClassIDOf<Texture2D>
{
    static constexpr int32_t value = 28;
};

// The levels every texture's own anisotropy is clamped to. A minimum below 1 or a maximum above 16
// is logged as an error and stored all the same.
void SetGlobalAnisoLimits(int32_t minimum, int32_t maximum);
void GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum);

// Mode 0 turns anisotropic filtering off (limits 1, 1), 2 forces it on (9, 16), 1 and any other
// value leave it to each texture (1, 16). The same mode again does nothing unless forced.
void SetAnisotropicFilteringMode(int32_t mode, bool force = false);

// How many of the largest mip levels every texture drops (0 keeps them all). With reload set,
// textures loaded under the old limit are uploaded again.
void SetMasterTextureLimit(int32_t limit, bool reloadTextures);
int32_t GetMasterTextureLimit();
