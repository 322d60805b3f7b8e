#include "Runtime/Rendering/RenderLoops/LODGroupManager.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

namespace
{
LODGroupManager* s_LODGroupManager = nullptr;

const bool s_Registered = [] {
    RegisterRuntimeInitializeAndCleanup([](void*) { CreateLODGroupManager(); },
                                        [](void*) { DestroyLODGroupManager(); });
    return true;
}();
}

LODGroupManager::LODGroupManager() : m_LODBias(1.0f), m_MaximumLODLevel(0) {}

LODGroupManager* GetLODGroupManager()
{
    return s_LODGroupManager;
}

void CreateLODGroupManager()
{
    if (s_LODGroupManager == nullptr)
        s_LODGroupManager = KS_NEW(LODGroupManager, MemoryLabel::Renderer)();
}

void DestroyLODGroupManager()
{
    KS_DELETE(s_LODGroupManager, MemoryLabel::Renderer);
    s_LODGroupManager = nullptr;
}
