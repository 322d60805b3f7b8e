#pragma once

#include "Runtime/FileSystems/Compression/ICompressor.h"

// One raw LZ4 block per call, in the library's default fast mode; no streaming.
class Lz4Compressor final : public ICompressor
{
public:
    CompressionKind GetKind() const override { return kCompressionLz4; }
    // The LZ4 bound: n + n / 255 + 16, or 0 above 0x7E000000.
    uint32_t GetMaxCompressedSize(uint32_t sourceSize) const override;
    // The level is not used. False when nothing could be made within the destination's capacity.
    bool Compress(const void* source, uint32_t sourceSize, void* destination, uint32_t& destinationSize,
                  int level) const override;
    bool BeginStream(void*& state, int level) const override;
    void EndStream(void* state) const override;
    bool CompressStream(void* state, const void* source, uint32_t& sourceSize, void* destination,
                        uint32_t& destinationSize, bool final) const override;
};
