#pragma once

#include <cstdint>

class DataBufferGLES;

// A buffer kernels read and write, under its compute-buffer handle.
struct ComputeBufferGLES
{
    // Flag bits of the creation call; append and counter buffers have a counter.
    static constexpr uint32_t kAppend = 1u << 1;
    static constexpr uint32_t kCounter = 1u << 2;
    static constexpr uint32_t kIndirectArguments = 1u << 8;

    DataBufferGLES* data = nullptr;
    uint32_t flags = 0;
    // The barrier counter when the GPU or the CPU last wrote it.
    uint64_t lastWrite = 0;
    // The buffer's counter while it is not in a slot of the shared counter buffer (4 bytes).
    DataBufferGLES* counter = nullptr;
    int32_t counterBinding = -1;
    uint64_t lastCounterWrite = 0;
    // The shared slot its counter is in, -1 none.
    int32_t slot = -1;
};

// A resource the next dispatch or draw writes. Its last write is stamped after the barriers sent
// before that command, so none of those is taken to cover the write.
struct PendingWriteGLES
{
    enum Kind : uint8_t
    {
        kTexture,
        kBuffer,
        kBufferCounter,
    };
    Kind kind;
    // A texture id or a compute-buffer handle.
    uint32_t id;
};

// Where the counters of the bound append and counter buffers live: one buffer of 4-byte slots.
struct SharedCountersGLES
{
    static constexpr int32_t kSlotCount = 256;

    DataBufferGLES* buffer = nullptr;
    // The compute-buffer handle whose counter each slot holds, 0 none.
    uint32_t occupants[kSlotCount] = {};
};
