#include "Runtime/GraphicsDevice/GfxDevice.h"

namespace
{
GfxDevice* s_CurrentDevice = nullptr;
}

GfxDevice::GfxDevice() = default;

GfxDevice::~GfxDevice() = default;

bool IsGfxDeviceCreated()
{
    return s_CurrentDevice != nullptr;
}

GfxDevice* GetGfxDevice()
{
    return s_CurrentDevice;
}

void SetGfxDevice(GfxDevice* device)
{
    s_CurrentDevice = device;
}
