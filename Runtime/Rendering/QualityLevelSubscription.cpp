#include "Runtime/Rendering/RenderLoops/LODGroupManager.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Settings/QualitySettings.h"

namespace
{
// Rendering follows the quality level in force: its texture filtering and resolution limit, and
// the LOD bias and coarsest level of the LOD groups (when their manager exists).
void ApplyQualityLevel(const QualitySettings& settings)
{
    const QualitySetting& level = settings.GetCurrent();
    SetAnisotropicFilteringMode(level.anisotropicTextures);
    SetMasterTextureLimit(level.textureQuality, true);
    if (LODGroupManager* lodGroups = GetLODGroupManager())
    {
        lodGroups->SetLODBias(level.lodBias);
        lodGroups->SetMaximumLODLevel(settings.GetMaximumLODLevelInForce());
    }
}

// Registered before main: the list is constant-initialised, and the layers are linked whole.
const bool s_QualityLevelFollowed = GetQualityChangedCallbacks().Register(&ApplyQualityLevel);
}
