#pragma once

#include "Runtime/CoreServices/Containers/CallbackArray.h"

struct RenderSurfaceBase;

// Clears in a render surface the objects of a lost context, without a call to that context.
typedef void (*ForgetLostSurfaceObjects)(RenderSurfaceBase& surface);

// Functions run around graphics device events: what must be rebuilt once the device is back, and
// what must be dropped before it goes. The device back end raises them.
struct DeviceEventCallbacks
{
    // The device's context was lost with every object it held; raised after
    // deviceResourcesReleased. What keeps render surfaces hands each live one to the function.
    CallbackArray<ForgetLostSurfaceObjects> deviceLost;
    // A new context has replaced a lost one and is current: engine objects make again what they
    // keep on the device. Raised before the device resets its state and deviceResourcesRecreated.
    CallbackArray<> deviceRestored;
    // The device has lost or recreated its resources: rebuild what lived on it.
    CallbackArray<> deviceResourcesRecreated;
    // The device is about to drop its resources: let go of what refers to them.
    CallbackArray<> deviceResourcesReleased;
};

DeviceEventCallbacks& GetDeviceEventCallbacks();
