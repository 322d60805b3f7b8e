#include "Runtime/FileSystems/Compression/Lz4Decompressor.h"

#include <lz4.h>

namespace
{
// LZ4 takes int sizes.
constexpr uint32_t kMaxLz4Size = 0x7FFFFFFE;
}

bool Lz4Decompressor::Decompress(const void* source, uint32_t& sourceSize, void* destination,
                                 uint32_t& destinationSize) const
{
    if (sourceSize > kMaxLz4Size || destinationSize > kMaxLz4Size)
        return false;
    const int made = LZ4_decompress_safe(static_cast<const char*>(source), static_cast<char*>(destination),
                                         static_cast<int>(sourceSize), static_cast<int>(destinationSize));
    destinationSize = made > 0 ? static_cast<uint32_t>(made) : 0;
    return made > 0;
}

bool Lz4Decompressor::BeginStream(void*&) const
{
    return false;
}

void Lz4Decompressor::EndStream(void*) const {}

bool Lz4Decompressor::DecompressStream(void*, const void*, uint32_t&, void*, uint32_t&, bool) const
{
    return false;
}
