/*
 * Passes questions about the device and its graphics on to engine natives and returns the answers
 * unchanged. Nothing is cached or checked here, so each call asks the engine again. A native is
 * named by the text of its managed signature, and the C++ function type beside it has to agree
 * with that text, because the compiler cannot compare the two.
 */
#include "ScriptAPI/Screen/SystemInfo.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
corvane::String* SystemInfo::get_operatingSystem()
{
    return KS_INTERNAL_CALL("KestrumEngine.SystemInfo::get_operatingSystem()", corvane::String * ())();
}

// The number comes back as the engine gives it, with no conversion of units.
int32_t SystemInfo::get_systemMemorySize()
{
    return KS_INTERNAL_CALL("KestrumEngine.SystemInfo::get_systemMemorySize()", int32_t())();
}

corvane::String* SystemInfo::get_graphicsDeviceName()
{
    return KS_INTERNAL_CALL("KestrumEngine.SystemInfo::get_graphicsDeviceName()", corvane::String * ())();
}

corvane::String* SystemInfo::get_graphicsDeviceVendor()
{
    return KS_INTERNAL_CALL("KestrumEngine.SystemInfo::get_graphicsDeviceVendor()", corvane::String * ())();
}

corvane::String* SystemInfo::get_graphicsDeviceVersion()
{
    return KS_INTERNAL_CALL("KestrumEngine.SystemInfo::get_graphicsDeviceVersion()", corvane::String * ())();
}

int32_t SystemInfo::get_graphicsShaderLevel()
{
    return KS_INTERNAL_CALL("KestrumEngine.SystemInfo::get_graphicsShaderLevel()", int32_t())();
}

bool SystemInfo::get_supportsRenderTextures()
{
    return KS_INTERNAL_CALL("KestrumEngine.SystemInfo::get_supportsRenderTextures()", bool())();
}

bool SystemInfo::get_supportsImageEffects()
{
    return KS_INTERNAL_CALL("KestrumEngine.SystemInfo::get_supportsImageEffects()", bool())();
}

bool SystemInfo::get_supportsComputeShaders()
{
    return KS_INTERNAL_CALL("KestrumEngine.SystemInfo::get_supportsComputeShaders()", bool())();
}

// The format goes to the native without a range check here. Its type is spelled with its namespace
// in the signature text, and it travels as the enum's underlying int32_t.
bool SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat format)
{
    return KS_INTERNAL_CALL("KestrumEngine.SystemInfo::SupportsRenderTextureFormat(KestrumEngine.RenderTextureFormat)",
                            bool(RenderTextureFormat))(format);
}

corvane::String* SystemInfo::get_deviceName()
{
    return KS_INTERNAL_CALL("KestrumEngine.SystemInfo::get_deviceName()", corvane::String * ())();
}

corvane::String* SystemInfo::get_deviceModel()
{
    return KS_INTERNAL_CALL("KestrumEngine.SystemInfo::get_deviceModel()", corvane::String * ())();
}

// Handed out as a plain int32_t, with no enum type for the kinds of device.
int32_t SystemInfo::get_deviceType()
{
    return KS_INTERNAL_CALL("KestrumEngine.SystemInfo::get_deviceType()", int32_t())();
}

// ARGB32 is the one value registered by name. Since the underlying type is fixed, a cast can still
// carry other numbers, such as 5, through SupportsRenderTextureFormat.
CORVANE_DEFINE_ENUM(RenderTextureFormat, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "RenderTextureFormat",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(ARGB32))
}

// A method renamed or added in the class needs the same change in this list.
CORVANE_DEFINE_CLASS(KestrumEngine::SystemInfo, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "SystemInfo",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_operatingSystem),
                     CORVANE_METHOD(get_systemMemorySize), CORVANE_METHOD(get_graphicsDeviceName),
                     CORVANE_METHOD(get_graphicsDeviceVendor), CORVANE_METHOD(get_graphicsDeviceVersion),
                     CORVANE_METHOD(get_graphicsShaderLevel), CORVANE_METHOD(get_supportsRenderTextures),
                     CORVANE_METHOD(get_supportsImageEffects), CORVANE_METHOD(get_supportsComputeShaders),
                     CORVANE_METHOD(SupportsRenderTextureFormat), CORVANE_METHOD(get_deviceName),
                     CORVANE_METHOD(get_deviceModel), CORVANE_METHOD(get_deviceType))
