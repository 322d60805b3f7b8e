/*
 * Holds the process-wide set of device callbacks, constructed on first use.
 */
#include "Runtime/GraphicsDevice/DeviceEventCallbacks.h"

DeviceEventCallbacks& GetDeviceEventCallbacks()
{
    static DeviceEventCallbacks s_Callbacks;
    return s_Callbacks;
}
