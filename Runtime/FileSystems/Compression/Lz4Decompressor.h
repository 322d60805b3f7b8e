#pragma once

#include "Runtime/FileSystems/Compression/IDecompressor.h"

// Raw LZ4 blocks, decoded whole with the library's bounds-checked decoder; no streaming.
class Lz4Decompressor final : public IDecompressor
{
public:
    CompressionKind GetKind() const override { return kCompressionLz4; }
    // The source size is left as given. A block that decodes to nothing fails.
    bool Decompress(const void* source, uint32_t& sourceSize, void* destination,
                    uint32_t& destinationSize) const override;
    bool BeginStream(void*& state) const override;
    void EndStream(void* state) const override;
    bool DecompressStream(void* state, const void* source, uint32_t& sourceSize, void* destination,
                          uint32_t& destinationSize, bool final) const override;
};
