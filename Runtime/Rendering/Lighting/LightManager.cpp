/*
 * Owns the single light manager through a file-local pointer; creating it twice keeps the first,
 * and destroying it resets the pointer to null.
 */
#include "Runtime/Rendering/Lighting/LightManager.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

namespace
{
LightManager* s_LightManager = nullptr;
}

LightManager* GetLightManager()
{
    return s_LightManager;
}

void CreateLightManager()
{
    if (s_LightManager == nullptr)
        s_LightManager = KS_NEW(LightManager, MemoryLabel::Renderer)();
}

void DestroyLightManager()
{
    KS_DELETE(s_LightManager, MemoryLabel::Renderer);
    s_LightManager = nullptr;
}
