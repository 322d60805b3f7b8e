#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"
#include "Runtime/FileSystems/Compression/CompressionKind.h"

class ICompressor;
class IDecompressor;

// A compressor for the kind, allocated with the label (the caller destroys it with the same label),
// or null when the kind cannot be written: only LZ4 can.
ICompressor* CreateCompressor(uint32_t kind, MemoryLabel label);
// A decompressor for the kind, allocated with the label, or null when the kind cannot be read:
// LZMA and both LZ4 kinds can.
IDecompressor* CreateDecompressor(uint32_t kind, MemoryLabel label);
