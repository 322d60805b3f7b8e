/*
 * Fills the description of one GPU program variant step by step. Channel bindings go into a slot
 * array with two bit masks beside it, and parameters go into lists. The order of calls matters,
 * because the last constant buffer added decides where later vector and matrix parameters land.
 */
#include "Runtime/Shaders/SubProgramData.h"

#include <utility>

ShaderChannelBindings::ShaderChannelBindings() : targetMask(0), sourceMask(0)
{
    for (int32_t& source : sources)
        source = -1;
}

bool ShaderChannelBindings::AddChannelBinding(int32_t source, int32_t target)
{
    if (target < -1 || target >= kShaderChannelTargetCount)
        return false;
    if (target != -1)
    {
        // Binding a slot again replaces its source, but the earlier source keeps its bit in
        // sourceMask.
        sources[target] = source;
        targetMask |= 1u << target;
    }
    // Masking with 31 keeps the shift within the width of the mask; a source of -1 marks bit 31.
    sourceMask |= 1u << (static_cast<uint32_t>(source) & 31);
    return true;
}

SubProgramData::SubProgramData() : programType(0), blobIndex(-1)
{
    vectorParameters.reserve(8);
    matrixParameters.reserve(4);
    textureParameters.reserve(4);
}

void SubProgramData::AddVectorParameter(VectorParameter parameter)
{
    // Taken by reference, since a copy would swallow the new entry. The choice is made anew on
    // each call, so parameters added before the first constant buffer stay loose.
    auto& list = constantBuffers.empty() ? vectorParameters : constantBuffers.back().vectorParameters;
    list.push_back(std::move(parameter));
}

void SubProgramData::AddMatrixParameter(MatrixParameter parameter)
{
    auto& list = constantBuffers.empty() ? matrixParameters : constantBuffers.back().matrixParameters;
    list.push_back(std::move(parameter));
}

void SubProgramData::AddConstantBuffer(const CoreString& name, int32_t size)
{
    ConstantBuffer buffer;
    buffer.name = name;
    buffer.size = size;
    constantBuffers.push_back(std::move(buffer));
}
