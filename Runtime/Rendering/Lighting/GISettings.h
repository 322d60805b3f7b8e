#pragma once

#include <cstddef>
#include <cstdint>

// The global-illumination settings a scene's lightmap settings embed as "m_GISettings". Version 2;
// data of version 1 kept a "m_DynamicEnv" flag instead of the environment lighting mode.
struct GISettings
{
    float m_BounceScale;
    float m_IndirectOutputScale;
    float m_AlbedoBoost;
    float m_TemporalCoherenceThreshold;
    uint32_t m_EnvironmentLightingMode;
    uint8_t m_EnableBakedLightmaps;
    uint8_t m_EnableRealtimeLightmaps;

    GISettings() { Reset(); }
    // Scales 1, mode 0, baked and realtime lightmaps on.
    void Reset();

    // Realtime lightmaps are on and either the environment mode is 0 or baked lightmaps are off.
    bool NeedsRealtimeGI() const;

    static const char* GetTypeString() { return "GISettings"; }
    static constexpr size_t kMinimumStreamedSize = 24;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

template<class TransferFunction>
void GISettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_BounceScale, "m_BounceScale");
    transfer.Transfer(m_IndirectOutputScale, "m_IndirectOutputScale");
    transfer.Transfer(m_AlbedoBoost, "m_AlbedoBoost");
    transfer.Transfer(m_TemporalCoherenceThreshold, "m_TemporalCoherenceThreshold");
    transfer.Transfer(m_EnvironmentLightingMode, "m_EnvironmentLightingMode");
    transfer.TransferWithTypeString(m_EnableBakedLightmaps, "m_EnableBakedLightmaps", "bool");
    transfer.TransferWithTypeString(m_EnableRealtimeLightmaps, "m_EnableRealtimeLightmaps", "bool");
    transfer.Align();
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        if (transfer.IsStoredVersionAtMost(1))
        {
            // Absent: mode 0; stored: a dynamic environment is mode 0, a static one mode 1.
            uint8_t dynamicEnvironment = 1;
            transfer.TransferWithTypeString(dynamicEnvironment, "m_DynamicEnv", "bool");
            m_EnvironmentLightingMode = dynamicEnvironment ^ 1u;
        }
    }
}
