#pragma once

#include "Classes/Kestrum/DisplaySurfaceGLES.h"

#include <cstdint>

// What the main view asks of the main display's surface each frame.

// The anti-aliasing value of the current quality level clamped to 0..4; the default without
// quality settings.
int32_t GetDesiredSampleCount(int32_t defaultSamples);
int32_t ClampDesiredSampleCount(int32_t antiAliasing);

struct MainSurfaceWish
{
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t samples = 0;
    int32_t srgb = 0;
    int32_t noDepthStencil = 0;
};

// Whether the main surface must be rebuilt before the frame: the view's bounds changed, or the
// surface differs from the wish in size, depth choice, colour choice or (where multisampling
// exists) sample count.
bool MainSurfaceNeedsRecreate(const KestrumDisplaySurfaceGLES& surface, bool recreateView, const MainSurfaceWish& wish);

// The engine's active colour space as the surface's colour choice: 1 linear, 0 gamma.
int32_t GetDesiredSRGB();
// The player setting that builds surfaces without depth and stencil buffers (0 without settings).
int32_t GetDisableDepthAndStencil();
