#pragma once

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstddef>
#include <cstdint>

// How a texture is sampled. Stored as "GLTextureSettings": "m_FilterMode", "m_Aniso", "m_MipBias",
// "m_WrapMode", four 32-bit values in this order.
struct GLTextureSettings
{
    // 0 point, 1 bilinear, 2 trilinear.
    int32_t m_FilterMode = 1;
    // The anisotropic level asked for; 0 means none.
    int32_t m_Aniso = 1;
    float m_MipBias = 0.0f;
    // 0 repeat, 1 clamp.
    int32_t m_WrapMode = 0;

    void Reset() { *this = GLTextureSettings(); }
    // Filter into 0..2 and wrap into 0..1; the level and the bias are kept as loaded.
    void CheckConsistency();
    // 1 for point filtering or no anisotropy, else the level inside the global limits.
    int32_t GetEffectiveAnisoLevel() const;

    static const char* GetTypeString() { return "GLTextureSettings"; }
    static constexpr size_t kMinimumStreamedSize = 16;
    static constexpr bool kMemoryIsStreamLayout = true;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }
};
static_assert(sizeof(GLTextureSettings) == 16);

// Pushes the settings of one device texture. A non-power-of-two 2D texture on a device that only
// partly supports such sizes is clamped instead of repeated. The device gets an anisotropic level
// within 1..16 and a finite mip bias whatever was loaded.
void ApplyTextureSettings(const GLTextureSettings& settings, TextureID texture, int32_t dimension, bool hasMipMap,
                          int32_t colorSpace, int32_t shadowSamplingMode, bool nonPowerOfTwo);
