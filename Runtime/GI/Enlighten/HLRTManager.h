#pragma once

#include "Platform/Enlighten/KitMultithreadUpdateManager.h"

class EnlightenRuntimeManager;

// The kit's update manager as this program runs it: every system it allocates is an AtlasedSystem
// writing into the runtime manager's atlas textures. It lives in the kit's memory.
class HLRTManager : public gikit::MultithreadCpuUpdateManager
{
public:
    HLRTManager(const gikit::UpdateManagerProperties& properties, EnlightenRuntimeManager& runtimeManager);
    // Runs what is queued first: the systems it then frees reach the runtime manager's atlases.
    ~HLRTManager() override;

    // Destroys the manager and gives its memory back to the kit.
    void Release();

protected:
    gikit::System* CreateSystem(const gikit::RadiosityCore& core, const gikit::InputWorkspace& workspace,
                                const gikit::VisibilityData* visibility, uint32_t outputFlags) override;

private:
    EnlightenRuntimeManager& m_RuntimeManager;
};

// Null when the kit cannot allocate.
HLRTManager* CreateHLRTManager(const gikit::UpdateManagerProperties& properties,
                               EnlightenRuntimeManager& runtimeManager);
