#include "Runtime/GraphicsDevice/ModuleCallbacks.h"

ModuleCallbacks& GetModuleCallbacks()
{
    static ModuleCallbacks callbacks;
    return callbacks;
}
