#pragma once

#include <cstdint>

// A value uniform of a compute kernel as the program reports it, handed with its data to
// GfxDevice::SetComputeUniform.
struct ComputeUniformParam
{
    enum Type : int32_t
    {
        kFloat = 0,
        kInt = 1,
        // Every other type is unsigned.
    };

    int32_t type = kFloat;
    int32_t location = -1;
    int32_t arraySize = 1;
    // Vector size, or the rows of a matrix.
    int32_t rows = 1;
    // 1 for scalars and vectors.
    int32_t columns = 1;
};
