#pragma once

#include "Runtime/Shaders/ShaderKeywords.h"

#include <cstdint>

class ShaderPropertySheet;

// What every draw shares: the enabled keywords, the sheet of global shader values, and whether
// passes set their stencil state (not while shadow maps render).
struct GlobalShaderState
{
    ShaderKeywordMask keywords;
    ShaderPropertySheet* globalSheet = nullptr;
    uint8_t applyStencil = 1;
};
