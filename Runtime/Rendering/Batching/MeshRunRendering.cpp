#include "Runtime/Rendering/Batching/MeshRunRendering.h"

#include "Runtime/Settings/BuildSettings.h"

bool IsDynamicBatchingEnabled()
{
    const BuildSettings* settings = GetBuildSettingsIfAny();
    return settings == nullptr || settings->enableDynamicBatching;
}
