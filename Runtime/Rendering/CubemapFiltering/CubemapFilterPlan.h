#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

// One full-screen quad of a cubemap filter: which shader, which texture it reads ("_MainTex") at
// which level ("_Level"), and which face and mip level of which texture it writes.
struct CubemapFilterDraw
{
    enum Kind : uint8_t
    {
        kBlur = 0,
        kCopy = 1,
    };
    enum Texture : uint8_t
    {
        kTextureA = 0,
        kTextureB = 1,
    };

    Kind kind;
    Texture source;
    Texture target;
    float sourceLevel;
    int32_t targetMip;
    int32_t face;
    // Blur only: the source texel in direction units.
    float texel;
    float depth;
};

// What CubemapFilter::FilterMips does to two cube textures of the size: the quads in order, the
// result, and the filtering the textures end with.
struct CubemapFilterPlan
{
    dynamic_array<CubemapFilterDraw> draws{MemoryLabel::TempAlloc};
    // The chain is complete: every level is filtered.
    bool complete = false;
    // B holds the gathered chain and ends with trilinear filtering.
    bool bTrilinear = false;
};

// Flags bit 0 skips the copy that prepares B when filtering starts above level 1.
constexpr uint32_t kCubemapFilterSkipPreparatoryCopy = 1;

// Blurs levels first..last (odd ones into B, even ones into A, each from the level above in the
// other texture); when the last level is reached and finish is set, gathers the chain into B and
// resamples A's levels from it, else copies the odd levels back into A. Faces by mask bit.
void PlanCubemapFilterMips(int32_t size, bool sameTexture, uint32_t flags, uint32_t faceMask, int32_t first,
                           int32_t last, bool finish, CubemapFilterPlan& plan);

// The level of the gathered chain that level t of a cube of the size samples: a roughness curve
// r = t / 6, s = r^1.9 x 2 x size, level (e - 1) + (s - 2^e) / 2^e for the largest e <= 8 with
// 2^e <= s, 7 for the 1-pixel level. Never below level 0 (small cubes reach s below 2).
float GetCubemapResampleLevel(int32_t size, int32_t t);
