// The process-wide device pointers: written at graphics start-up before any other thread renders.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

namespace
{
GfxDevice* s_CurrentDevice = nullptr;
GfxDevice* s_RealDevice = nullptr;
// Meaningful only once s_RealDevice is set, which is why IsRealGfxDeviceThread tests that pointer
// first.
pthread_t s_RealDeviceOwner;
}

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

GfxDevice* GetRealGfxDevice()
{
    // Without a separate real device the current one stands in, so the result is null only when
    // neither is set.
    return s_RealDevice != nullptr ? s_RealDevice : s_CurrentDevice;
}

void SetRealGfxDevice(GfxDevice* device)
{
    s_RealDevice = device;
    // The installing thread becomes the owner; a different thread taking over must call
    // SetRealGfxDeviceThreadOwnership itself.
    SetRealGfxDeviceThreadOwnership();
}

void SetRealGfxDeviceThreadOwnership()
{
    s_RealDeviceOwner = Thread::GetCurrentThreadID();
}

bool IsRealGfxDeviceThread()
{
    // With no real device there is no owner to compare, so every thread passes.
    return s_RealDevice == nullptr || pthread_equal(s_RealDeviceOwner, Thread::GetCurrentThreadID()) != 0;
}

void DestroyRealGfxDevice()
{
    if (s_RealDevice == nullptr)
        return;
    KS_DELETE(s_RealDevice, MemoryLabel::GfxDevice);
    s_RealDevice = nullptr;
}
