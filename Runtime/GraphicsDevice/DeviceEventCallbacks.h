#pragma once

#include "Runtime/CoreServices/Containers/CallbackArray.h"

// Functions run around graphics device events: what must be rebuilt once the device is back, and
// what must be dropped before it goes. The device back end raises them.
struct DeviceEventCallbacks
{
    // A new context has replaced a lost one and is current: engine objects make again what they
    // keep on the device. Raised before the device resets its state and deviceResourcesRecreated.
    CallbackArray<> deviceRestored;
    // The device has lost or recreated its resources: rebuild what lived on it.
    CallbackArray<> deviceResourcesRecreated;
    // The device is about to drop its resources: let go of what refers to them.
    CallbackArray<> deviceResourcesReleased;
};

DeviceEventCallbacks& GetDeviceEventCallbacks();
