/*
 * Derives the sample count, colour choice and depth choice for the main display's surface from the
 * engine's settings, and compares a complete wish with the surface that exists. It changes nothing
 * itself: the answer only tells the caller whether to rebuild.
 */
#include "Classes/Kestrum/MainSurfaceRequest.h"

#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"

#include <algorithm>

int32_t ClampDesiredSampleCount(int32_t antiAliasing)
{
    return std::clamp(antiAliasing, 0, 4);
}

int32_t GetDesiredSampleCount(int32_t defaultSamples)
{
    const QualitySettings* settings = GetQualitySettingsIfAny();
    // The default goes back as passed, without the clamp that a quality level's value gets (8
    // becomes 4, -1 becomes 0).
    if (settings == nullptr)
        return defaultSamples;
    return ClampDesiredSampleCount(settings->GetCurrent().antiAliasing);
}

bool MainSurfaceNeedsRecreate(const KestrumDisplaySurfaceGLES& surface, bool recreateView, const MainSurfaceWish& wish)
{
    if (recreateView)
        return true;
    // Without multisampling the count is ignored, so a wish of 4 against a surface of 1 forces no
    // rebuild.
    const bool samplesHold = !surfaceCapabilities.supportsMSAA || surface.sampleCount == wish.samples;
    return surface.targetWidth != wish.width || surface.targetHeight != wish.height ||
           surface.noDepthStencil != wish.noDepthStencil || !samplesHold || surface.srgbOutput != wish.srgb;
}

int32_t GetDesiredSRGB()
{
    return GetActiveColorSpace() == ColorSpace::kLinear ? 1 : 0;
}

int32_t GetDisableDepthAndStencil()
{
    const PlayerSettings* settings = GetPlayerSettingsIfAny();
    return settings != nullptr && settings->disableDepthAndStencilBuffers ? 1 : 0;
}
