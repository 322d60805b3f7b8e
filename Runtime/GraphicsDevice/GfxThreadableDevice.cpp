/*
 * Marks a device built on this base as threadable during construction, and answers main-thread
 * shader binding with a logged error instead of binding.
 */
#include "Runtime/GraphicsDevice/GfxThreadableDevice.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

GfxThreadableDevice::GfxThreadableDevice()
{
    SetThreadable(true);
}

void GfxThreadableDevice::SetShadersMainThread(GpuProgram* const*, const GpuProgramParameters* const*,
                                               const ShaderPropertySheet&)
{
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

void GfxThreadableDevice::ThreadableHook() {}
