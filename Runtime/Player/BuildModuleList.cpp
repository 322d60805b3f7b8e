#include "Runtime/Player/BuildModuleList.h"

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/TextRendering/TextRenderingModule.h"

void RegisterAllModules(ModuleCallbacks& callbacks)
{
    RegisterAudioModuleCallbacks(callbacks);
    RegisterPhysics2DModuleCallbacks(callbacks);
    RegisterTextRenderingModuleCallbacks(callbacks);
}
