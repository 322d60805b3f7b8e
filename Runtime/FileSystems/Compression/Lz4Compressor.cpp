#include "Runtime/FileSystems/Compression/Lz4Compressor.h"

#include <lz4.h>

namespace
{
// LZ4 takes int sizes.
constexpr uint32_t kMaxLz4Size = 0x7FFFFFFF;
}

uint32_t Lz4Compressor::GetMaxCompressedSize(uint32_t sourceSize) const
{
    if (sourceSize > static_cast<uint32_t>(LZ4_MAX_INPUT_SIZE))
        return 0;
    return static_cast<uint32_t>(LZ4_compressBound(static_cast<int>(sourceSize)));
}

bool Lz4Compressor::Compress(const void* source, uint32_t sourceSize, void* destination, uint32_t& destinationSize,
                             int) const
{
    if (sourceSize >= kMaxLz4Size || destinationSize >= kMaxLz4Size)
        return false;
    const int made = LZ4_compress_default(static_cast<const char*>(source), static_cast<char*>(destination),
                                          static_cast<int>(sourceSize), static_cast<int>(destinationSize));
    destinationSize = made > 0 ? static_cast<uint32_t>(made) : 0;
    return made > 0;
}

bool Lz4Compressor::BeginStream(void*&, int) const
{
    return false;
}

void Lz4Compressor::EndStream(void*) const {}

bool Lz4Compressor::CompressStream(void*, const void*, uint32_t&, void*, uint32_t&, bool) const
{
    return false;
}
