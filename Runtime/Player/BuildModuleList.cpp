#include "Runtime/Player/BuildModuleList.h"

#include "Runtime/Physics2D/Physics2DModule.h"

void RegisterAllModules(ModuleCallbacks& callbacks)
{
    RegisterPhysics2DModuleCallbacks(callbacks);
}
