#pragma once

#include <cstdint>

class DataBufferGLES;

// A buffer kernels read and write, under its compute-buffer handle.
struct ComputeBufferGLES
{
    // Flag bits of the creation call.
    static constexpr uint32_t kIndirectArguments = 1u << 8;

    DataBufferGLES* data = nullptr;
    uint64_t count = 0;
    uint64_t stride = 0;
    uint32_t flags = 0;
    // The barrier counter when the GPU or the CPU last wrote it.
    uint64_t lastWrite = 0;
};
