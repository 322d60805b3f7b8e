#include "Runtime/FileSystems/Compression/Compressors.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Compression/Lz4Compressor.h"
#include "Runtime/FileSystems/Compression/Lz4Decompressor.h"
#include "Runtime/FileSystems/Compression/LzmaDecompressor.h"

ICompressor* CreateCompressor(uint32_t kind, MemoryLabel label)
{
    if (kind == kCompressionLz4)
        return KS_NEW_ALIGNED(Lz4Compressor, label, 16)();
    return nullptr;
}

IDecompressor* CreateDecompressor(uint32_t kind, MemoryLabel label)
{
    switch (kind)
    {
    case kCompressionLzma: return KS_NEW_ALIGNED(LzmaDecompressor, label, 16)();
    case kCompressionLz4:
    case kCompressionLz4HC: return KS_NEW_ALIGNED(Lz4Decompressor, label, 16)();
    default: return nullptr;
    }
}
