#include "Runtime/Player/BuildModuleList.h"

#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/TextRendering/TextRenderingModule.h"

void RegisterAllModules(ModuleCallbacks& callbacks)
{
    RegisterPhysics2DModuleCallbacks(callbacks);
    RegisterTextRenderingModuleCallbacks(callbacks);
}
