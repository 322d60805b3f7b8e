#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// Formats of render textures, 0 to 21.
enum class RenderTextureFormat : int32_t
{
    ARGB32 = 0,
};
CORVANE_DECLARE_ENUM(RenderTextureFormat)

// Read-only facts about the device and its graphics.
class SystemInfo : public corvane::Object
{
    CORVANE_CLASS(SystemInfo, corvane::Object)
    static corvane::String* get_operatingSystem();
    // Megabytes.
    static int32_t get_systemMemorySize();
    static corvane::String* get_graphicsDeviceName();
    static corvane::String* get_graphicsDeviceVendor();
    static corvane::String* get_graphicsDeviceVersion();
    static int32_t get_graphicsShaderLevel();
    static bool get_supportsRenderTextures();
    static bool get_supportsImageEffects();
    static bool get_supportsComputeShaders();
    // A format outside 0 to 21 raises the argument exception.
    static bool SupportsRenderTextureFormat(RenderTextureFormat format);
    static corvane::String* get_deviceName();
    static corvane::String* get_deviceModel();
    static int32_t get_deviceType();
};
}
