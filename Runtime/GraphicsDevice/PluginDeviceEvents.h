#pragma once

#include <cstdint>

class GfxDevice;

// Native plugins that want to hear of graphics-device events (creation, shutdown, context loss)
// register a callback here, once each.
typedef void (*PluginDeviceEventCallback)(int32_t eventType);

void RegisterPluginDeviceEventCallback(PluginDeviceEventCallback callback);
void UnregisterPluginDeviceEventCallback(PluginDeviceEventCallback callback);

// When a device exists: for every registered callback, in registration order, BeforePluginEvent on
// the real device, the callback with the event type, then AfterPluginEvent.
void SendPluginDeviceEvent(int32_t eventType);

// Event types of a device's own life.
constexpr int32_t kPluginDeviceInitialize = 0;
constexpr int32_t kPluginDeviceShutdown = 1;

// A device telling of its own initialisation or shutdown, before or after it is the current one:
// the renderer id is recorded for plugins at initialisation, then every callback runs in
// registration order, between the device's BeforePluginEvent and AfterPluginEvent when a device is
// given.
void SendPluginDeviceEvent(GfxDevice* device, int32_t renderer, int32_t eventType);
// The renderer of the last device that told of its initialisation; -1 before any.
int32_t GetPluginDeviceRenderer();
