#pragma once

#include "Classes/Kestrum/DisplaySurfaceGLES.h"

#include <cstdint>

// What a display's surface is (re)built from.
struct RenderingSurfaceParams
{
    int32_t requestedSamples = 0;
    // 0 or less: the system size.
    int32_t requestedWidth = -1;
    int32_t requestedHeight = -1;
    int32_t wantSRGB = 0;
    int32_t wantNoDepthStencil = 0;
    int32_t wantCVCache = 0;
};

// Which build steps a recreation ran.
struct SurfaceRebuildSteps
{
    bool system = false;
    bool target = false;
    bool depth = false;
    // The engine's surfaces were wrapped again.
    bool wrap = false;
    bool operator==(const SurfaceRebuildSteps& other) const = default;
};

// The builds a recreation can run; the OpenGL ES one builds the display buffers.
class DisplaySurfaceBuilder
{
public:
    virtual ~DisplaySurfaceBuilder() = default;
    virtual void BuildSystemBuffers(KestrumDisplaySurfaceGLES& surface) = 0;
    virtual void BuildTargetBuffers(KestrumDisplaySurfaceGLES& surface) = 0;
    virtual void BuildDepthBuffer(KestrumDisplaySurfaceGLES& surface) = 0;
    // Before any build: the engine lets go of the buffers about to change.
    virtual void UnwrapEngineSurfaces(KestrumDisplaySurfaceGLES& surface) = 0;
    // After the builds: the engine's surfaces follow the new buffers.
    virtual void WrapEngineSurfaces(KestrumDisplaySurfaceGLES& surface) = 0;
};

// Gives the surface the requested values at the new system size and rebuilds only what they
// change: the system buffers when the system size changed (or none exist), the target when the
// size, sample count or target backing changed, the depth buffer when the size, sample count or
// depth choice changed. The engine's surfaces are unwrapped before and wrapped again after any
// rebuild.
SurfaceRebuildSteps RecreateDisplaySurface(KestrumDisplaySurfaceGLES& surface, const RenderingSurfaceParams& params,
                                           uint32_t systemWidth, uint32_t systemHeight, DisplaySurfaceBuilder& builder);

// The builder over the OpenGL ES display buffers.
DisplaySurfaceBuilder& GetDisplaySurfaceBuilderGLES();
