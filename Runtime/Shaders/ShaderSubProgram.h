#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <cstdint>
#include <string>

class GpuProgram;
class GpuProgramParameters;

namespace Vellumor
{
// One compiled variant of a stage program: its source for the device, the keywords it was
// compiled for, and once first used the GPU program with its parameters and vertex channels.
class SubProgram
{
public:
    // The debug name is the name of the shader being built.
    SubProgram(int32_t programType, const void* source, size_t sourceSize,
               const dynamic_array<int32_t>* passPropertyNames);
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    // Creates the GPU program through the current device, once. When it exists the source and the
    // debug name are no longer needed and are freed.
    void EnsureGpuProgram();
    void ReleaseGpuProgram();

    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
    // The GPU program exists and its back end accepted it.
    bool HasSupportedGpuProgram() const;
    GpuProgramParameters& GetParameters() { return *m_Parameters; }
    const ShaderChannelAssignments& GetVertexChannels() const { return m_VertexChannels; }
    // The builder's bindings, for programs whose back end does not report its own.
    void SetVertexChannels(const ShaderChannelAssignments& channels) { m_VertexChannels = channels; }
    const ShaderKeywordMask& GetKeywordMask() const { return m_KeywordMask; }
    void SetKeywordMask(const ShaderKeywordMask& mask) { m_KeywordMask = mask; }
    int32_t GetProgramType() const { return m_ProgramType; }
    const std::string& GetDebugName() const { return m_DebugName; }
    size_t GetSourceSize() const { return m_Source.size(); }

private:
    GpuProgramParameters* m_Parameters;
    ShaderChannelAssignments m_VertexChannels;
    GpuProgram* m_GpuProgram = nullptr;
    ShaderKeywordMask m_KeywordMask;
    int32_t m_ProgramType;
    // NUL-terminated: devices read program text.
    dynamic_array<char> m_Source;
    std::string m_DebugName;
    const dynamic_array<int32_t>* m_PassPropertyNames;
};

// Frees the sub-program once the current device, if any, has stopped drawing with its GPU program.
void DestroySubProgram(SubProgram* subProgram);
}
