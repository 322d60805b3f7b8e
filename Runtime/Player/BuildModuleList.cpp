#include "Runtime/Player/BuildModuleList.h"

#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/TextRendering/TextRenderingModule.h"

void RegisterAllModules()
{
    static const bool registered = [] {
        RegisterPhysics2DModuleCallbacks();
        RegisterTextRenderingModuleCallbacks();
        return true;
    }();
    (void)registered;
}
