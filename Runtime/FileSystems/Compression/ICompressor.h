#pragma once

#include "Runtime/FileSystems/Compression/CompressionKind.h"

#include <cstdint>

// Compresses blocks of one kind. The objects keep no state, so several threads may use one at
// once; a stream state belongs to whoever began the stream. Failures are reported as false without
// a message: the caller knows what it was doing.
class ICompressor
{
public:
    virtual ~ICompressor() = default;

    virtual CompressionKind GetKind() const = 0;
    // Worst-case output size for an input of the size; 0 when the input is too large.
    virtual uint32_t GetMaxCompressedSize(uint32_t sourceSize) const = 0;
    // The destination size holds the capacity in and the compressed size out.
    virtual bool Compress(const void* source, uint32_t sourceSize, void* destination, uint32_t& destinationSize,
                          int level) const = 0;
    virtual bool BeginStream(void*& state, int level) const = 0;
    virtual void EndStream(void* state) const = 0;
    // Sizes hold what is available in and what was taken or made out.
    virtual bool CompressStream(void* state, const void* source, uint32_t& sourceSize, void* destination,
                                uint32_t& destinationSize, bool final) const = 0;
};
