#pragma once

#include "Runtime/FileSystems/Compression/IDecompressor.h"

// LZMA blocks: 5 property bytes, then the coded data, without a size field. Decoder memory comes
// from the engine's allocator under the File label.
class LzmaDecompressor final : public IDecompressor
{
public:
    CompressionKind GetKind() const override { return kCompressionLzma; }
    // Decodes until the destination is full or the data ends; a short output is no error here
    // (callers compare sizes). The source size out counts the property bytes.
    bool Decompress(const void* source, uint32_t& sourceSize, void* destination,
                    uint32_t& destinationSize) const override;
    bool BeginStream(void*& state) const override;
    void EndStream(void* state) const override;
    // The first call needs the 5 property bytes; later calls continue the stream. Stops when the
    // destination is full, the stream has ended or more input is needed.
    bool DecompressStream(void* state, const void* source, uint32_t& sourceSize, void* destination,
                          uint32_t& destinationSize, bool final) const override;
};
