/*
 * Compares the requested size, samples and flags with what the surface holds, stores the new
 * values and then runs just the build steps the differences call for. The comparisons finish
 * before the first field is overwritten, and the builders receive the surface with its new values
 * already in place. Builds go through DisplaySurfaceBuilder, so the decision itself makes no
 * OpenGL ES call; the adapter class forwards each step to the matching GLES function.
 */
#include "Classes/Kestrum/DisplaySurfaceRecreation.h"

#include "Classes/Kestrum/DisplayEngineSurfacesGLES.h"

namespace
{
// A requested size of 0 or less follows the system size.
bool RequestedSizeChanged(int32_t requested, uint32_t current, uint32_t oldSystem)
{
    if (requested > 0)
        return static_cast<uint32_t>(requested) != current;
    // Going back to the system size is a change if the target had a size of its own: a 640 wide
    // target on a 1280 wide system with a request of -1 gives 640 != 1280. A new system size is
    // caught by systemChanged instead.
    return current != oldSystem;
}

class DisplaySurfaceBuilderGLES final : public DisplaySurfaceBuilder
{
public:
    void BuildSystemBuffers(KestrumDisplaySurfaceGLES& surface) override { BuildSystemBuffersGLES(surface); }
    void BuildTargetBuffers(KestrumDisplaySurfaceGLES& surface) override { BuildTargetBuffersGLES(surface); }
    void BuildDepthBuffer(KestrumDisplaySurfaceGLES& surface) override { BuildDepthBufferGLES(surface); }
    void UnwrapEngineSurfaces(KestrumDisplaySurfaceGLES& surface) override { UnwrapEngineSurfacesGLES(surface); }
    void WrapEngineSurfaces(KestrumDisplaySurfaceGLES& surface) override { WrapEngineSurfacesGLES(surface); }
};
}

SurfaceRebuildSteps RecreateDisplaySurface(KestrumDisplaySurfaceGLES& surface, const RenderingSurfaceParams& params,
                                           uint32_t systemWidth, uint32_t systemHeight, DisplaySurfaceBuilder& builder)
{
    const bool msaa = surfaceCapabilities.supportsMSAA;
    const bool systemChanged = systemWidth != surface.systemWidth || systemHeight != surface.systemHeight;
    const bool targetChanged = RequestedSizeChanged(params.requestedWidth, surface.targetWidth, surface.systemWidth) ||
                               RequestedSizeChanged(params.requestedHeight, surface.targetHeight, surface.systemHeight);
    // Without multisampling the stored count is 0, so a request of 4 would differ at each call and
    // rebuild for nothing; testing msaa first prevents that.
    const bool samplesChanged = msaa && params.requestedSamples != surface.sampleCount;
    const bool cvChanged = params.wantCVCache != surface.usesCVCache;
    const bool depthChanged = params.wantNoDepthStencil != surface.noDepthStencil;

    surface.noDepthStencil = params.wantNoDepthStencil;
    surface.systemWidth = systemWidth;
    surface.systemHeight = systemHeight;
    surface.targetWidth = params.requestedWidth > 0 ? static_cast<uint32_t>(params.requestedWidth) : systemWidth;
    surface.targetHeight = params.requestedHeight > 0 ? static_cast<uint32_t>(params.requestedHeight) : systemHeight;
    surface.sampleCount = msaa ? params.requestedSamples : 0;
    surface.usesCVCache = params.wantCVCache;
    surface.srgbOutput = params.wantSRGB;

    SurfaceRebuildSteps steps;
    steps.system = systemChanged || surface.systemFramebuffer == 0;
    steps.target = systemChanged || targetChanged || samplesChanged || cvChanged;
    steps.depth = systemChanged || targetChanged || samplesChanged || depthChanged;
    // A new depth buffer has a new name too: the engine's depth surface must follow it.
    steps.wrap = steps.system || steps.target || steps.depth;
    if (steps.wrap)
        builder.UnwrapEngineSurfaces(surface);
    if (steps.system)
        builder.BuildSystemBuffers(surface);
    if (steps.target)
        builder.BuildTargetBuffers(surface);
    if (steps.depth)
        builder.BuildDepthBuffer(surface);
    if (steps.wrap)
        builder.WrapEngineSurfaces(surface);
    return steps;
}

DisplaySurfaceBuilder& GetDisplaySurfaceBuilderGLES()
{
    // The builder has no fields, so one shared instance can serve different surfaces.
    static DisplaySurfaceBuilderGLES builder;
    return builder;
}
