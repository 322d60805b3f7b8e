/*
 * Runs the writer that collects, per shader stage, the GPU program, its parameters and the address
 * of its values in one shared buffer. Two stages get sub programs and the others stay null; the
 * buffer is made to grow during the writes. Each stage's bytes are then compared with those of a
 * separate WriteValues call on the same two sheets.
 */
#include "Runtime/Shaders/StageParameterWriter.h"

#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderSubProgram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
TEST(WriteGpuProgramParametersForStagesTest, EachStageWithAProgramGetsItsValuesAtAnAddressThatSurvivesTheGrowth)
{
    const char source[] = "program";
    // sizeof counts the terminating zero, so the length passed is 8 for "program".
    Vellumor::SubProgram vertex(0, source, sizeof(source), nullptr);
    Vellumor::SubProgram fragment(0, source, sizeof(source), nullptr);
    vertex.GetParameters().AddVectorParam(0, 0, 4, "_StageTestColor", -1, nullptr);
    fragment.GetParameters().AddVectorParam(0, 0, 4, "_StageTestTint", -1, nullptr);
    // The fragment stage needs both sheets: its colour is set only in properties and its tint only
    // in extra.
    fragment.GetParameters().AddVectorParam(1, 0, 4, "_StageTestColor", -1, nullptr);
    ShaderPropertySheet properties{MemoryLabel::Material};
    properties.SetVector(FastPropertyName::Named("_StageTestColor"), Vector4f(1, 2, 3, 4), 0);
    ShaderPropertySheet extra{MemoryLabel::Material};
    extra.SetVector(FastPropertyName::Named("_StageTestTint"), Vector4f(5, 6, 7, 8), 0);

    Vellumor::SubProgram* stages[kShaderStageCount] = {};
    stages[kShaderStageVertex] = &vertex;
    stages[kShaderStageFragment] = &fragment;
    // Marked so that stale outputs would show.
    GpuProgram* programs[kShaderStageCount];
    const GpuProgramParameters* parameters[kShaderStageCount];
    const uint8_t* values[kShaderStageCount];
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        // The value 8 is never dereferenced; being non-null, it fails the null checks below if the
        // writer skips an empty stage.
        programs[stage] = reinterpret_cast<GpuProgram*>(uintptr_t(8));
        parameters[stage] = reinterpret_cast<const GpuProgramParameters*>(uintptr_t(8));
        values[stage] = reinterpret_cast<const uint8_t*>(uintptr_t(8));
    }
    // One byte already there and no room to spare: every append moves the buffer.
    dynamic_array<uint8_t> buffer(MemoryLabel::TempAlloc);
    buffer.push_back(0xAB);
    buffer.shrink_to_fit();
    // An address taken right after the vertex stage was written would dangle once the fragment
    // stage moves the buffer, so the addresses must hold for the buffer's final place.
    WriteGpuProgramParametersForStages(buffer, stages, &properties, &extra, programs, parameters, values);

    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        SCOPED_TRACE(stage);
        Vellumor::SubProgram* program = stages[stage];
        if (program == nullptr)
        {
            EXPECT_EQ(programs[stage], nullptr);
            EXPECT_EQ(parameters[stage], nullptr);
            EXPECT_EQ(values[stage], nullptr);
            continue;
        }
        EXPECT_EQ(programs[stage], program->GetGpuProgram());
        EXPECT_EQ(parameters[stage], &program->GetParameters());
        dynamic_array<uint8_t> expected(MemoryLabel::TempAlloc);
        bool fallback = false;
        // The reference bytes start at offset 0 of their own buffer, so the comparison also shows
        // that the values do not depend on where they land.
        program->GetParameters().WriteValues(SheetPropertySource(&properties, &extra), expected, nullptr, 0, &fallback);
        // The bounds are asserted first, so that memcmp cannot read outside the buffer.
        ASSERT_GE(values[stage], buffer.data());
        ASSERT_LE(values[stage] + expected.size(), buffer.data() + buffer.size());
        EXPECT_EQ(std::memcmp(values[stage], expected.data(), expected.size()), 0);
    }
    // The vertex values follow the one existing byte directly, with no padding for alignment.
    EXPECT_EQ(values[kShaderStageVertex], buffer.data() + 1) << "after what the buffer held";
    EXPECT_GT(values[kShaderStageFragment], values[kShaderStageVertex]);
    EXPECT_EQ(buffer[0], 0xAB);
}
}
