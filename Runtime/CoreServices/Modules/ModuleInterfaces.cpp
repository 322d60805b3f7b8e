#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"

namespace
{
IPhysics* s_PhysicsModule = nullptr;
IStereoDevice* s_StereoDevice = nullptr;
}

IPhysics* GetPhysicsModule()
{
    return s_PhysicsModule;
}

void SetPhysicsModule(IPhysics* module)
{
    s_PhysicsModule = module;
}

IStereoDevice* GetStereoDevice()
{
    return s_StereoDevice;
}

void SetStereoDevice(IStereoDevice* device)
{
    s_StereoDevice = device;
}
