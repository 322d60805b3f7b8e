#pragma once

#include "Runtime/FileSystems/Compression/CompressionKind.h"

#include <cstdint>

// Decompresses blocks of one kind, whole or as a stream. The objects keep no state, so several
// threads may use one at once; a stream state belongs to whoever began the stream. Failures are
// reported as false without a message.
class IDecompressor
{
public:
    virtual ~IDecompressor() = default;

    virtual CompressionKind GetKind() const = 0;
    // One call for a whole block. Sizes hold what is available in and what was taken or made out.
    virtual bool Decompress(const void* source, uint32_t& sourceSize, void* destination,
                            uint32_t& destinationSize) const = 0;
    // Makes the state when there is none, or makes an existing one ready for a new stream.
    virtual bool BeginStream(void*& state) const = 0;
    virtual void EndStream(void* state) const = 0;
    // Decodes the next bytes of the stream; `final` says that the source holds the stream's last
    // bytes. Sizes hold what is available in and what was taken or made out.
    virtual bool DecompressStream(void* state, const void* source, uint32_t& sourceSize, void* destination,
                                  uint32_t& destinationSize, bool final) const = 0;
};
