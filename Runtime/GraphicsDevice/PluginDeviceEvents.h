#pragma once

#include <cstdint>

// Native plugins that want to hear of graphics-device events (creation, shutdown, context loss)
// register a callback here, once each.
typedef void (*PluginDeviceEventCallback)(int32_t eventType);

void RegisterPluginDeviceEventCallback(PluginDeviceEventCallback callback);
void UnregisterPluginDeviceEventCallback(PluginDeviceEventCallback callback);

// When a device exists: for every registered callback, in registration order, BeforePluginEvent on
// the real device, the callback with the event type, then AfterPluginEvent.
void SendPluginDeviceEvent(int32_t eventType);
