#pragma once

#include "Runtime/Rendering/Lighting/LightManager.h"

namespace kestrum::test
{
// The light list exists while it lives. After, the process has what it had before: no list, or a
// list (an empty new one if the test destroyed it), so that later tests neither lose the list
// another fixture made nor find one they did not.
class ScopedLightManager
{
public:
    ScopedLightManager() : m_HadManager(GetLightManager() != nullptr) { CreateLightManager(); }
    ~ScopedLightManager()
    {
        if (m_HadManager)
            CreateLightManager();
        else
            DestroyLightManager();
    }
    ScopedLightManager(const ScopedLightManager&) = delete;
    ScopedLightManager& operator=(const ScopedLightManager&) = delete;

private:
    bool m_HadManager;
};
}
