// System information for scripts: the operating system, memory, graphics device and device names.

#include "Bindings/NativeFamilies.h"
#include "Classes/Kestrum/DeviceFacts.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"

namespace
{
// Every device this player runs on reports itself as a handheld.
constexpr int32_t kDeviceTypeHandheld = 1;

ScriptingStringPtr SystemInfo_get_operatingSystem()
{
    // The characters stay valid for the whole call even if the getter returns a temporary, since a
    // temporary lives until the end of the full expression.
    return ScriptingStringNew(GetOperatingSystemString().c_str());
}

int32_t SystemInfo_get_systemMemorySize()
{
    // Counted in megabytes, so 32 bits are enough: 8 GB is 8192, while a signed count of bytes
    // would overflow at 2 GB.
    return GetPhysicalMemoryMB();
}

ScriptingStringPtr SystemInfo_get_graphicsDeviceName()
{
    // Read from the shared capabilities on each call, like the vendor and version below; nothing
    // is cached here.
    return ScriptingStringNew(GetGraphicsCaps().rendererString.c_str());
}

ScriptingStringPtr SystemInfo_get_graphicsDeviceVendor()
{
    return ScriptingStringNew(GetGraphicsCaps().vendorString.c_str());
}

ScriptingStringPtr SystemInfo_get_graphicsDeviceVersion()
{
    return ScriptingStringNew(GetGraphicsCaps().versionString.c_str());
}

int32_t SystemInfo_get_graphicsShaderLevel()
{
    // Script code sees the shaderCaps value as it stands, so a change to its numbering would reach
    // scripts.
    return GetGraphicsCaps().shaderCaps;
}

bool SystemInfo_get_supportsRenderTextures()
{
    return GetGraphicsCaps().hasRenderToTexture;
}

bool SystemInfo_get_supportsImageEffects()
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    // Stricter than supportsRenderTextures: a device that can render to a texture but has level 0
    // answers true there and false here.
    return caps.hasRenderToTexture && caps.renderTextureLevel > 0;
}

bool SystemInfo_get_supportsComputeShaders()
{
    return GetGraphicsCaps().hasComputeShaders;
}

// An invalid format raises, while a valid one the device lacks answers false, so script code can
// tell the two apart. As an unsigned number -1 becomes 4294967295, which is past the count.
bool SystemInfo_SupportsRenderTextureFormat(int32_t format)
{
    // Compared unsigned, so that negative values are refused too.
    if (static_cast<uint32_t>(format) >= static_cast<uint32_t>(GraphicsCapabilities::kRenderTextureFormatCount))
        RaiseArgumentExceptionFormat("%s",
                                     "Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat");
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    // The format is a valid index by now. Without render textures the answer is false for each
    // format, whatever the table says.
    return caps.hasRenderToTexture && caps.supportsRenderTextureFormat[format];
}

ScriptingStringPtr SystemInfo_get_deviceName()
{
    return ScriptingStringNew(ShellDeviceName());
}

ScriptingStringPtr SystemInfo_get_deviceModel()
{
    return ScriptingStringNew(ShellDeviceModel());
}

int32_t SystemInfo_get_deviceType()
{
    return kDeviceTypeHandheld;
}

// One argument makes both halves of an entry: get_deviceName gives the text
// KestrumEngine.SystemInfo::get_deviceName and the function SystemInfo_get_deviceName. Renaming a
// function alone stops the build, and renaming both changes the name scripts bind to.
#define SYSTEM_INFO_NATIVE(name)                                                                                       \
    {                                                                                                                  \
        "KestrumEngine.SystemInfo::" #name, reinterpret_cast<const void*>(&SystemInfo_##name)                          \
    }
const InternalCallEntry kSystemInfoNatives[] = {
    SYSTEM_INFO_NATIVE(get_operatingSystem),
    SYSTEM_INFO_NATIVE(get_systemMemorySize),
    SYSTEM_INFO_NATIVE(get_graphicsDeviceName),
    SYSTEM_INFO_NATIVE(get_graphicsDeviceVendor),
    SYSTEM_INFO_NATIVE(get_graphicsDeviceVersion),
    SYSTEM_INFO_NATIVE(get_graphicsShaderLevel),
    SYSTEM_INFO_NATIVE(get_supportsRenderTextures),
    SYSTEM_INFO_NATIVE(get_supportsImageEffects),
    SYSTEM_INFO_NATIVE(get_supportsComputeShaders),
    SYSTEM_INFO_NATIVE(SupportsRenderTextureFormat),
    SYSTEM_INFO_NATIVE(get_deviceName),
    SYSTEM_INFO_NATIVE(get_deviceModel),
    SYSTEM_INFO_NATIVE(get_deviceType),
};
#undef SYSTEM_INFO_NATIVE
}

InternalCallFamily GetSystemInfoNatives()
{
    return MakeInternalCallFamily(kSystemInfoNatives);
}
