/*
 * Sets the global-illumination defaults and decides from three fields whether realtime GI is
 * needed.
 */
#include "Runtime/Rendering/Lighting/GISettings.h"

void GISettings::Reset()
{
    m_BounceScale = 1.0f;
    m_IndirectOutputScale = 1.0f;
    m_AlbedoBoost = 1.0f;
    m_TemporalCoherenceThreshold = 1.0f;
    m_EnvironmentLightingMode = 0;
    m_EnableBakedLightmaps = 1;
    m_EnableRealtimeLightmaps = 1;
}

bool GISettings::NeedsRealtimeGI() const
{
    // The defaults give true; mode 1 with baked lightmaps on gives false.
    return m_EnableRealtimeLightmaps != 0 && (m_EnvironmentLightingMode == 0 || m_EnableBakedLightmaps == 0);
}
