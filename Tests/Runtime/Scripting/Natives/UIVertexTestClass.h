#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

// The script UI vertex record as script code declares it (registered by the text natives' tests).
namespace TextNativesTestClasses
{
struct UIVertex
{
    CORVANE_VALUE_TYPE(UIVertex)
    float px, py, pz, nx, ny, nz;
    uint32_t color;
    float u0, v0, u1, v1, tx, ty, tz, tw;
};
}
