#pragma once

#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstdint>

// What every draw shares: the enabled keywords (a material's are OR-ed into a copy per pass), the
// sheet of global shader values that script setters and the render loops fill, and whether passes
// set their stencil state (not while shadow maps render). One lives for the whole process; work
// off the main thread takes a copy.
struct GlobalShaderState
{
    GlobalShaderState();
    // Copies keywords, stencil byte and values; the render flag is the copy's own.
    GlobalShaderState(const GlobalShaderState& other);
    GlobalShaderState& operator=(const GlobalShaderState& other);

    const ShaderPropertySheet* GetGlobalSheet() const { return &properties; }

    ShaderKeywordMask keywords;
    ShaderPropertySheet properties;
    uint8_t applyStencil = 1;
    // Cleared and set again by the deferred shading path while it works.
    bool renderFlag = true;
};

// The process-wide state, made by the engine's start-up and freed at clean-up; null outside that.
GlobalShaderState* GetGlobalShaderStatePointer();
GlobalShaderState& GetGlobalShaderState();
// The start-up and clean-up steps (registered with the runtime initialisation list).
void CreateGlobalShaderState();
void DestroyGlobalShaderState();
