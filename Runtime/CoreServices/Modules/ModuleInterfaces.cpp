#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"

namespace
{
IStereoDevice* s_StereoDevice = nullptr;
}

IStereoDevice* GetStereoDevice()
{
    return s_StereoDevice;
}

void SetStereoDevice(IStereoDevice* device)
{
    s_StereoDevice = device;
}
