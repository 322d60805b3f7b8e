#include "Runtime/Player/BuildModuleList.h"

#include "Runtime/Physics2D/Physics2DModule.h"

void RegisterAllModules()
{
    static const bool registered = [] {
        RegisterPhysics2DModuleCallbacks();
        return true;
    }();
    (void)registered;
}
