#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>

class GpuProgram;
class GpuProgramParameters;
class ShaderPropertySheet;
namespace Vellumor
{
class SubProgram;
}

// Appends the parameter values of each stage's program (from the property sheet, then the extra
// values) to the buffer, finalising parameter layouts on first use, and outputs per stage the
// program, its parameter record and the address of its values; null for all three where a stage
// has no program. The addresses are taken after every stage is written, since appending may move
// the buffer: they stay valid until the buffer changes again.
void WriteGpuProgramParametersForStages(dynamic_array<uint8_t>& buffer,
                                        Vellumor::SubProgram* const stagePrograms[kShaderStageCount],
                                        const ShaderPropertySheet* properties, const ShaderPropertySheet* extraValues,
                                        GpuProgram* programs[kShaderStageCount],
                                        const GpuProgramParameters* parameters[kShaderStageCount],
                                        const uint8_t* values[kShaderStageCount]);
