#pragma once

#include <cstdint>

// How the bytes of an archive block (or block info) are stored; kept in the low six bits of their
// flags. Kinds 4 to 63 have no decoder.
enum CompressionKind : uint32_t
{
    kCompressionNone = 0,
    kCompressionLzma = 1,
    kCompressionLz4 = 2,
    // Decoded exactly like kCompressionLz4.
    kCompressionLz4HC = 3,
};

constexpr uint32_t kCompressionKindMask = 0x3F;
