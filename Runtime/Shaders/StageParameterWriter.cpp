/*
 * Collects the parameter values of all stages in one shared byte buffer, going over the stages
 * twice. The first pass writes the values and notes where each stage begins; the second turns
 * those positions into addresses.
 */
#include "Runtime/Shaders/StageParameterWriter.h"

#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Shaders/ShaderSubProgram.h"

void WriteGpuProgramParametersForStages(dynamic_array<uint8_t>& buffer,
                                        Vellumor::SubProgram* const stagePrograms[kShaderStageCount],
                                        const ShaderPropertySheet* properties, const ShaderPropertySheet* extraValues,
                                        GpuProgram* programs[kShaderStageCount],
                                        const GpuProgramParameters* parameters[kShaderStageCount],
                                        const uint8_t* values[kShaderStageCount])
{
    // Offsets count from the start of the buffer, including what it held on entry. With 16 bytes
    // present and a first stage that appends 64, the first two stages begin at 16 and 80.
    size_t offsets[kShaderStageCount] = {};
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        // Cleared before the test for a program, so a stage without one does not keep the caller's
        // old pointers.
        programs[stage] = nullptr;
        parameters[stage] = nullptr;
        values[stage] = nullptr;
        Vellumor::SubProgram* program = stagePrograms[stage];
        if (program == nullptr)
            continue;
        GpuProgramParameters& stageParameters = program->GetParameters();
        // Has to precede WriteValues, which relies on the finished layout.
        stageParameters.MakeReadyIfChanged();
        offsets[stage] = buffer.size();
        // WriteValues reports through this flag; the result is not used here.
        bool usesFallbackTexture = false;
        stageParameters.WriteValues(SheetPropertySource(properties, extraValues), buffer, nullptr, 0,
                                    &usesFallbackTexture);
        programs[stage] = program->GetGpuProgram();
        parameters[stage] = &stageParameters;
    }
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        // A non-null record marks a stage that was written. A stage that appended no bytes still
        // gets the position where its values would begin.
        if (parameters[stage] != nullptr)
            values[stage] = buffer.data() + offsets[stage];
    }
}
