#include "Runtime/Rendering/Textures/Texture.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

namespace
{
// The limits of mode 2 and the largest level any device offers.
constexpr int32_t kForcedMinimumAniso = 9;
constexpr int32_t kMaximumAniso = 16;

// Main thread only.
int32_t s_AnisoMode = 1;
int32_t s_MinimumAniso = 1;
int32_t s_MaximumAniso = kMaximumAniso;
int32_t s_MasterTextureLimit = 0;
}

void SetGlobalAnisoLimits(int32_t minimum, int32_t maximum)
{
    s_MinimumAniso = minimum;
    s_MaximumAniso = maximum;
    if (minimum < 1)
        ErrorString("gUserMinAniso < 1");
    if (maximum > kMaximumAniso)
        ErrorString("gUserMaxAniso > 16");
}

void GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum)
{
    minimum = s_MinimumAniso;
    maximum = s_MaximumAniso;
}

void SetAnisotropicFilteringMode(int32_t mode, bool force)
{
    if (mode == s_AnisoMode && !force)
        return;
    s_AnisoMode = mode;
    if (mode == 0)
        SetGlobalAnisoLimits(1, 1);
    else if (mode == 2)
        SetGlobalAnisoLimits(kForcedMinimumAniso, kMaximumAniso);
    else
        SetGlobalAnisoLimits(1, kMaximumAniso);
}

void SetMasterTextureLimit(int32_t limit, bool)
{
    // No texture class is built yet, so there is nothing loaded to upload again.
    s_MasterTextureLimit = limit;
}

int32_t GetMasterTextureLimit()
{
    return s_MasterTextureLimit;
}
