/*
 * Builds a GLSL program, binds it to the device with a value stream that sets nothing, and unbinds
 * and deletes it on destruction. The device is kept by reference and must outlive the object.
 */
#include "Tests/Runtime/GraphicsDevice/GLES/BoundProgramGLES.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"

namespace kestrum::test
{
BoundProgram::BoundProgram(GfxDeviceGLES& device, const char* source) : m_Device(device)
{
    InitProgramCreationOutput(m_Output);
    GetOrCreateProgramParameters(m_Output);
    GetOrCreateChannelAssignments(m_Output);
    m_Program = CreateGlslGpuProgramGLES(GlslGpuProgramGLES::kImplementationKind, source, m_Output);
    // An empty value stream: no global values, none in each uniform block, no textures, no buffers.
    m_Values.assign(m_Output.parameters->GetConstantBufferCount() + 1, -1);
    // With two uniform blocks the whole stream is -1, -1, -1, 0, -1.
    m_Values.insert(m_Values.end(), {0, -1});
    GpuProgram* programs[kShaderStageCount] = {nullptr, m_Program};
    const GpuProgramParameters* parameters[kShaderStageCount] = {nullptr, m_Output.parameters};
    const uint8_t* values[kShaderStageCount] = {nullptr, reinterpret_cast<const uint8_t*>(m_Values.data())};
    device.SetShadersThreadable(programs, parameters, values);
}

BoundProgram::~BoundProgram()
{
    GpuProgram* programs[kShaderStageCount] = {};
    const GpuProgramParameters* parameters[kShaderStageCount] = {};
    const uint8_t* values[kShaderStageCount] = {};
    // Binding empty stages comes first, so the device no longer refers to the program when it is
    // deleted.
    m_Device.SetShadersThreadable(programs, parameters, values);
    KS_DELETE(m_Program, MemoryLabel::Shader);
    DestroyProgramCreationOutput(m_Output);
}
}
