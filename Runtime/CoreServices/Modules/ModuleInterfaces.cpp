#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"

namespace
{
IPhysics* s_PhysicsModule = nullptr;
}

IPhysics* GetPhysicsModule()
{
    return s_PhysicsModule;
}

void SetPhysicsModule(IPhysics* module)
{
    s_PhysicsModule = module;
}
