/*
 * Creates and destroys the kit update manager that builds AtlasedSystem objects.
 */
#include "Runtime/GI/Enlighten/HLRTManager.h"

#include "Platform/Enlighten/KitMemory.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"

HLRTManager::HLRTManager(const gikit::UpdateManagerProperties& properties, EnlightenRuntimeManager& runtimeManager)
    : gikit::MultithreadCpuUpdateManager(properties),
      m_RuntimeManager(runtimeManager)
{
}

HLRTManager::~HLRTManager()
{
    // Done here because, once this body ends, the runtime manager reference is gone and
    // CreateSystem no longer resolves to this class.
    Flush();
}

void HLRTManager::Release()
{
    // Pairs with the KitNew in CreateHLRTManager; the object must not be touched afterwards.
    gikit::KitDelete(this);
}

gikit::System* HLRTManager::CreateSystem(const gikit::RadiosityCore& core, const gikit::InputWorkspace& workspace,
                                         const gikit::VisibilityData* visibility, uint32_t outputFlags)
{
    return gikit::KitNew<AtlasedSystem>("AtlasedSystem", m_RuntimeManager, core, workspace, visibility, outputFlags);
}

HLRTManager* CreateHLRTManager(const gikit::UpdateManagerProperties& properties,
                               EnlightenRuntimeManager& runtimeManager)
{
    return gikit::KitNew<HLRTManager>("HLRTManager (properties)", properties, runtimeManager);
}
