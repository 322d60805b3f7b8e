/*
 * Holds the source of a compiled variant until a graphics device exists, then turns it into a GPU
 * program on first demand. Construction copies the source bytes and allocates a parameter record;
 * EnsureGpuProgram passes both to the device and keeps what comes back. Teardown goes through
 * DestroySubProgram, which has the device forget the program before the destructor deletes it.
 */
#include "Runtime/Shaders/ShaderSubProgram.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/ShaderModule.h"

#include <cstring>

namespace Vellumor
{
SubProgram::SubProgram(int32_t programType, const void* source, size_t sourceSize,
                       const dynamic_array<int32_t>* passPropertyNames)
    : m_Parameters(KS_NEW(GpuProgramParameters, MemoryLabel::GfxDevice)()),
      m_ProgramType(programType),
      m_Source(MemoryLabel::Shader),
      m_DebugName(GetCurrentShaderName()),
      m_PassPropertyNames(passPropertyNames)
{
    m_VertexChannels.Clear();
    // The extra byte holds the terminator, so 5 source bytes give a 6-byte array with NUL at index
    // 5, and an empty source gives a single NUL. GetSourceSize counts this byte too.
    m_Source.resize_uninitialized(sourceSize + 1);
    if (sourceSize != 0)
        std::memcpy(m_Source.data(), source, sourceSize);
    m_Source[sourceSize] = '\0';
}

SubProgram::~SubProgram()
{
    ReleaseGpuProgram();
    KS_DELETE(m_Parameters, MemoryLabel::GfxDevice);
}

bool SubProgram::HasSupportedGpuProgram() const
{
    return m_GpuProgram != nullptr && m_GpuProgram->IsSupported();
}

void SubProgram::ReleaseGpuProgram()
{
    if (m_GpuProgram == nullptr)
        return;
    KS_DELETE(m_GpuProgram, MemoryLabel::GfxDevice);
    m_GpuProgram = nullptr;
}

void SubProgram::EnsureGpuProgram()
{
    GfxDevice* device = GetGfxDevice();
    if (m_GpuProgram != nullptr || device == nullptr)
        return;
    GpuProgramCreationOutput output;
    InitProgramCreationOutput(output);
    output.parameters = m_Parameters;
    output.shaderName = m_DebugName.c_str();
    m_GpuProgram = device->CreateGpuProgram(m_ProgramType, m_Source.data(), output);
    if (HasSupportedGpuProgram())
        device->SetGpuProgramName(m_GpuProgram, m_DebugName.c_str());

    // A back end that made its own parameter record hands it over.
    if (output.parameters != m_Parameters)
    {
        KS_DELETE(m_Parameters, MemoryLabel::GfxDevice);
        m_Parameters = output.parameters;
    }
    // The record now belongs to this object, so the output must not still point at it when it is
    // destroyed.
    output.parameters = nullptr;
    if (output.channelAssignments != nullptr)
        m_VertexChannels = *output.channelAssignments;
    DestroyProgramCreationOutput(output);

    // When creation gave no program, the source and name stay, so a later call can try again.
    if (m_GpuProgram != nullptr)
    {
        m_Source = dynamic_array<char>(MemoryLabel::Shader);
        std::string().swap(m_DebugName);
    }
}

void DestroySubProgram(SubProgram* subProgram)
{
    if (subProgram == nullptr)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->ForgetGpuProgram(subProgram->GetGpuProgram());
    KS_DELETE(subProgram, MemoryLabel::Shader);
}
}
