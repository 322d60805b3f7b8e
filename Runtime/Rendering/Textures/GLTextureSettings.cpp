/*
 * Turns stored sampling settings into values a device can use. CheckConsistency corrects filter
 * and wrap in place, while ApplyTextureSettings adjusts wrap, anisotropy and bias in local values
 * and leaves the settings as they are.
 */
#include "Runtime/Rendering/Textures/GLTextureSettings.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Textures/Texture.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kDimension2D = 2;
constexpr int32_t kFullNonPowerOfTwoSupport = 2;
constexpr int32_t kWrapClamp = 1;
constexpr int32_t kDeviceMaximumAniso = 16;
}

void GLTextureSettings::CheckConsistency()
{
    m_FilterMode = std::clamp(m_FilterMode, 0, 2);
    m_WrapMode = std::clamp(m_WrapMode, 0, 1);
}

int32_t GLTextureSettings::GetEffectiveAnisoLevel() const
{
    // Tested before the global limits, so a global minimum cannot force anisotropy on
    // point-filtered textures or on those that ask for none.
    if (m_FilterMode == 0 || m_Aniso == 0)
        return 1;
    int32_t minimum = 1, maximum = kDeviceMaximumAniso;
    GetGlobalAnisoLimits(minimum, maximum);
    // With limits 4 to 8, a level of 2 becomes 4 and 16 becomes 8.
    if (m_Aniso < minimum)
        return minimum;
    return std::min(m_Aniso, maximum);
}

void ApplyTextureSettings(const GLTextureSettings& settings, TextureID texture, int32_t dimension, bool hasMipMap,
                          int32_t colorSpace, int32_t shadowSamplingMode, bool nonPowerOfTwo)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    int32_t wrap = settings.m_WrapMode;
    if (nonPowerOfTwo && dimension == kDimension2D && GetGraphicsCaps().npotSupport < kFullNonPowerOfTwoSupport)
        wrap = kWrapClamp;
    // Stored values stay as loaded; the device only ever sees values it can use.
    const int32_t aniso = std::clamp(settings.GetEffectiveAnisoLevel(), 1, kDeviceMaximumAniso);
    // NaN and infinities become 0, no bias; finite values pass unchanged.
    const float mipBias = std::isfinite(settings.m_MipBias) ? settings.m_MipBias : 0.0f;
    device->SetTextureParams(texture, dimension, settings.m_FilterMode, wrap, aniso, hasMipMap, colorSpace, mipBias,
                             shadowSamplingMode);
}
