/*
 * Decides whether a camera needs an intermediate target, how many samples it gets, and whether the
 * camera may draw straight into the back buffer. The answers follow from the rendering path, the
 * target texture, the clear flags and the quality settings. Filter registration is passed on to
 * m_ImageFilters.
 */
#include "Runtime/Rendering/Camera/Camera.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/ImageFilters/ImageFilters.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Settings/QualitySettings.h"

namespace
{
constexpr int32_t kMinimumMultisampling = 2;

// Multisampled drawing into the back buffer, resolved by hand.
bool IsMultisamplingActive()
{
    const QualitySettings* quality = GetQualitySettingsIfAny();
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    // Missing quality settings count as no multisampling.
    return quality != nullptr && quality->GetCurrent().antiAliasing >= kMinimumMultisampling && caps.hasMultisampling &&
           !caps.hasMultisampleAutoResolve;
}
}

void Camera::AddImageFilter(const ImageFilter& filter)
{
    m_ImageFilters->Add(filter);
}

void Camera::RemoveImageFilter(int32_t objectInstanceID, ImageFilterFunction* function)
{
    m_ImageFilters->Remove(objectInstanceID, function);
}

bool Camera::NeedsImageFilterTarget() const
{
    if (Camera::IsDeferredPath(GetRenderingPath()))
        return true;
    return m_ImageFilters->HasAfterOpaqueFilters() && !IsMultisamplingActive();
}

int32_t Camera::GetImageFilterAntiAliasing() const
{
    const auto* target = dynamic_cast<const RenderTexture*>(GetTargetTexture());
    // The deferred paths get a single sample even when the target texture itself is multisampled.
    if (target != nullptr && GetGraphicsCaps().hasMultisampling && !Camera::IsDeferredPath(GetRenderingPath()))
        return target->GetAntiAliasing();
    return 1;
}

bool Camera::RendersDirectlyToBackBuffer(bool needTemp) const
{
    if (needTemp || GetTargetTexture() != nullptr)
        return false;
    const RenderSurfaceBase* color = m_TargetColorBuffers[0];
    if (color != nullptr && color->backBuffer == 0)
        return false;
    if (IsMultisamplingActive())
        return true;
    // The checks above take precedence over the clear flags. A camera that clears neither to
    // skybox nor to colour builds on the pixels already in the back buffer, so it has to draw
    // there.
    return m_ClearFlags != kClearSkybox && m_ClearFlags != kClearSolidColor;
}
