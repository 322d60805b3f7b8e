/*
 * Fans device events out to the registered plugin callbacks. The one-argument send uses the real
 * device and does nothing when none exists, while the other takes the device from its caller and
 * still runs the callbacks when that device is null. Both end in the same loop.
 */
#include "Runtime/GraphicsDevice/PluginDeviceEvents.h"

#include "Runtime/CoreServices/Containers/CallbackArray.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

namespace
{
// Constant-initialised: usable from the static initialisers of plugins.
CallbackArray<int32_t> s_DeviceEventCallbacks;
int32_t s_PluginDeviceRenderer = -1;

void CallEveryCallback(GfxDevice* device, int32_t eventType)
{
    for (uint32_t i = 0; i < s_DeviceEventCallbacks.GetCount(); ++i)
    {
        if (device != nullptr)
            device->BeforePluginEvent();
        s_DeviceEventCallbacks.Get(i)(eventType);
        if (device != nullptr)
            device->AfterPluginEvent();
    }
}
}

void RegisterPluginDeviceEventCallback(PluginDeviceEventCallback callback)
{
    s_DeviceEventCallbacks.Register(callback);
}

void UnregisterPluginDeviceEventCallback(PluginDeviceEventCallback callback)
{
    s_DeviceEventCallbacks.Unregister(callback);
}

void SendPluginDeviceEvent(int32_t eventType)
{
    if (IsGfxDeviceCreated())
        CallEveryCallback(GetRealGfxDevice(), eventType);
}

void SendPluginDeviceEvent(GfxDevice* device, int32_t renderer, int32_t eventType)
{
    // Stored before the loop, so a callback that asks for the renderer during initialisation
    // already gets the new id. Other events, shutdown included, leave the id as it was.
    if (eventType == kPluginDeviceInitialize)
        s_PluginDeviceRenderer = renderer;
    CallEveryCallback(device, eventType);
}

int32_t GetPluginDeviceRenderer()
{
    return s_PluginDeviceRenderer;
}
