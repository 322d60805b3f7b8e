#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <cstdint>
#include <vector>

constexpr int kShaderChannelTargetCount = 28;

// Which vertex channel feeds each input slot of a GPU program.
struct ShaderChannelBindings
{
    // Every slot unbound (-1), both masks empty.
    ShaderChannelBindings();

    // Binds the source channel to the target slot and marks both in the masks; target -1 only marks
    // the source as used. A target outside -1..27 has no slot: false, and nothing changes.
    bool AddChannelBinding(int32_t source, int32_t target);

    // The source channel bound to each target slot, -1 for none.
    int32_t sources[kShaderChannelTargetCount];
    // Bit t: slot t is bound.
    uint32_t targetMask;
    // Bit s (mod 32): channel s is used.
    uint32_t sourceMask;
};

// Everything a GPU program variant needs besides its code: the keywords it was compiled for, its
// channel bindings and the descriptions of its parameters, constant buffers, textures and buffers.
// The shader system builds a GPU program from it and then discards it.
struct SubProgramData
{
    struct VectorParameter
    {
        CoreString name;
        // Offset or location of the value.
        int32_t index;
        int32_t valueType;
        int32_t columnCount;
    };
    struct MatrixParameter
    {
        CoreString name;
        int32_t index;
        int32_t valueType;
        int32_t rowCount;
    };
    struct TextureParameter
    {
        CoreString name;
        // Texture unit.
        int32_t index;
        // -1: no sampler.
        int32_t samplerIndex;
        int32_t dimension;
    };
    struct BufferParameter
    {
        CoreString name;
        int32_t index;
    };
    struct ConstantBuffer
    {
        CoreString name;
        std::vector<MatrixParameter> matrixParameters;
        std::vector<VectorParameter> vectorParameters;
        int32_t size;
    };
    struct ConstantBufferBinding
    {
        CoreString name;
        int32_t bindIndex;
    };

    // No code, no blob entry, nothing bound, no keywords, empty lists.
    SubProgramData();

    // To the last constant buffer when there is one, else to the loose parameters.
    void AddVectorParameter(VectorParameter parameter);
    void AddMatrixParameter(MatrixParameter parameter);
    // Parameters added after it go into it.
    void AddConstantBuffer(const CoreString& name, int32_t size);

    int32_t programType;
    dynamic_array<uint8_t> code;
    // The entry of the shader's program blob to read this record from; -1: none (the record holds
    // everything itself).
    int32_t blobIndex;
    ShaderChannelBindings channels;
    ShaderKeywordMask keywords;
    std::vector<VectorParameter> vectorParameters;
    std::vector<MatrixParameter> matrixParameters;
    std::vector<TextureParameter> textureParameters;
    std::vector<BufferParameter> bufferParameters;
    std::vector<ConstantBuffer> constantBuffers;
    std::vector<ConstantBufferBinding> constantBufferBindings;
};
