#pragma once

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"

// The interface through which the engine talks to the graphics hardware. What is built so far is
// the part every device shares without a back end: the block of built-in shader parameter values.
class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }

private:
    BuiltinShaderParamValues m_BuiltinParamValues;
};

// The process-wide device the engine renders through: set once at graphics start-up, null before.
bool IsGfxDeviceCreated();
GfxDevice* GetGfxDevice();
void SetGfxDevice(GfxDevice* device);
