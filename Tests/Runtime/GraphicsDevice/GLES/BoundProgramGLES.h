#pragma once

// A GLSL program of a device, bound with an empty value stream for the draws of a test.

#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"

#include <cstdint>
#include <vector>

namespace kestrum::test
{
class BoundProgram
{
public:
    BoundProgram(GfxDeviceGLES& device, const char* source);
    ~BoundProgram();
    BoundProgram(const BoundProgram&) = delete;
    BoundProgram& operator=(const BoundProgram&) = delete;

    bool IsSupported() const { return m_Program != nullptr && m_Program->IsSupported(); }
    GpuProgram* Program() const { return m_Program; }
    const ShaderChannelAssignments& Inputs() const { return *m_Output.channelAssignments; }
    const GpuProgramParameters* Parameters() const { return m_Output.parameters; }

private:
    GfxDeviceGLES& m_Device;
    GpuProgramCreationOutput m_Output;
    GpuProgram* m_Program = nullptr;
    std::vector<int32_t> m_Values;
};
}
