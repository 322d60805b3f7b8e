#pragma once

#include "Runtime/GraphicsDevice/GfxDevice.h"

// Base of the devices that talk to the hardware themselves. They bind the programs of a pass
// through SetShadersThreadable, with parameter values prepared beforehand, so that a device client
// could hand the work to a render thread.
class GfxThreadableDevice : public GfxDevice
{
public:
    GfxThreadableDevice();

    // Logs an error and binds nothing: these devices bind through SetShadersThreadable.
    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const ShaderPropertySheet& sheet) override;

    virtual void ThreadableHook();
    // Binds the programs of a pass, one per stage, with their parameters and prepared values.
    virtual void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                      const uint8_t* const* parameterValues) = 0;
};
