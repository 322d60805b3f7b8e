#pragma once

#include <cstdint>

// The buffers and random-write targets one kernel dispatch reads and writes, as the kernel's
// resource lists bind them.
struct ComputeResourceBindings
{
    static constexpr int32_t kNoBinding = 2147483647;
    // A random-write binding with this bit set puts a texture on the image unit below it.
    static constexpr uint32_t kTextureBindingBit = 0x80000000u;

    // Counter binding and byte offset of an append or counter buffer's counter; -1 none.
    struct Counter
    {
        int32_t binding = -1;
        int32_t offset = -1;
        // Starts the counter at 0.
        bool reset = false;
    };
    struct Buffer
    {
        uint32_t buffer = 0;
        int32_t binding = kNoBinding;
        Counter counter;
    };
    struct RandomWrite
    {
        // A compute-buffer handle, or a texture ID with kTextureBindingBit in the binding.
        uint32_t resource = 0;
        uint32_t binding = 0;
        Counter counter;
    };

    const Buffer* buffers = nullptr;
    int32_t bufferCount = 0;
    const RandomWrite* randomWrites = nullptr;
    int32_t randomWriteCount = 0;
};
