#include "Runtime/GraphicsDevice/PluginDeviceEvents.h"

#include "Runtime/CoreServices/Containers/CallbackArray.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

namespace
{
// Constant-initialised: usable from the static initialisers of plugins.
CallbackArray<int32_t> s_DeviceEventCallbacks;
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
    if (!IsGfxDeviceCreated())
        return;
    for (uint32_t i = 0; i < s_DeviceEventCallbacks.GetCount(); ++i)
    {
        GfxDevice* device = GetRealGfxDevice();
        device->BeforePluginEvent();
        s_DeviceEventCallbacks.Get(i)(eventType);
        device->AfterPluginEvent();
    }
}
