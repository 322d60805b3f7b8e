#include "Runtime/GI/Enlighten/RealtimeGIUpdate.h"

#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/Rendering/Lighting/GISettings.h"

void UpdateRealtimeGI(EnlightenRuntimeManager& manager)
{
    if (!EnlightenRuntimeManager::GetCurrentGISettings().m_EnableRealtimeLightmaps ||
        manager.GetUpdateManager() == nullptr)
        return;
    if (EnlightenRuntimeManager::ComputeWorkerThreadCount(manager.GetProcessorCount()) !=
        manager.GetWorkerThreadCount())
        manager.RecreateUpdateManager();
    HLRTManager* updateManager = manager.GetUpdateManager();
    if (updateManager == nullptr || updateManager->IsBusy())
        return;
    manager.ApplyGISettings(false);
    updateManager->Tick();
}
