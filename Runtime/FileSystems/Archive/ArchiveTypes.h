#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/FileSystems/Compression/CompressionKind.h"

#include <cstdint>
#include <string>
#include <vector>

// The container signatures: the text at the very start of an archive.
constexpr const char kArchiveSignatureFS[] = "KestrumFS";
constexpr const char kArchiveSignatureWeb[] = "KestrumWeb";
constexpr const char kArchiveSignatureRaw[] = "KestrumRaw";
constexpr const char kArchiveSignatureLegacy[] = "KestrumArchive";

// What reading a stored structure came to. The values are those callers have always compared with.
enum class ArchiveReadResult : int32_t
{
    kSuccess = 0,
    // The input ended early or could not be read; more bytes may still arrive.
    kShortRead = 1,
    // The input is not a container this reader accepts.
    kInvalid = -1,
};

// The format version written, and the highest one read.
constexpr uint32_t kArchiveFormatVersion = 6;
// The only version of the older archive form.
constexpr uint32_t kLegacyArchiveFormatVersion = 5;

// Header flags. The low six bits hold the block info's compression kind.
// The block info holds the directory after the block table.
constexpr uint32_t kArchiveBlockInfoHasDirectory = 0x40;
// The block info lies at the end of the container instead of right after the header.
constexpr uint32_t kArchiveBlockInfoAtEnd = 0x80;
// A current-format header under the signature "KestrumWeb": one more byte ends the header.
constexpr uint32_t kArchiveWebSigned = 0x100;

// Block flags. The low six bits hold the block's compression kind.
// Decoded as one continuous stream in windows instead of all at once.
constexpr uint16_t kArchiveBlockStreamed = 0x40;

// Node flags; bits other than these are carried along unchanged.
constexpr uint32_t kArchiveNodeSerializedFile = 4;

// Limits on what an archive may claim. Archives arrive as downloads, so every size and count read
// is checked against them (and against the bytes that can hold it) before anything is allocated.
constexpr uint64_t kMaxArchiveTextLength = 64 * 1024;
constexpr uint32_t kMaxArchiveBlockInfoSize = 64 * 1024 * 1024;
// A compressed block that is not streamed is decoded whole into one buffer of its uncompressed
// size: neither of its sizes may pass this. Stored and streamed blocks are read piecewise and have
// no such limit.
constexpr uint32_t kMaxArchiveWholeBlockSize = 64 * 1024 * 1024;

// One block of the data area: its sizes and flags.
struct ArchiveStorageBlock
{
    uint32_t uncompressedSize;
    uint32_t compressedSize;
    uint16_t flags;

    uint32_t GetCompressionKind() const { return flags & kCompressionKindMask; }
    bool IsStreamed() const { return (flags & kArchiveBlockStreamed) != 0; }
    // Compressed and not streamed: decoded whole, once, into a buffer of its uncompressed size.
    bool IsDecodedWhole() const { return GetCompressionKind() != kCompressionNone && !IsStreamed(); }
};

// One file of the archive: a range of the uncompressed data.
struct ArchiveNode
{
    uint64_t offset;
    uint64_t size;
    uint32_t flags;
    std::string path;
};

typedef dynamic_array<ArchiveStorageBlock> ArchiveBlockList;
typedef std::vector<ArchiveNode, stl_allocator<ArchiveNode, MemoryLabel::File>> ArchiveDirectory;

// The block table: data hash (written as zeros, never checked) and block records.
struct ArchiveBlockInfo
{
    ArchiveBlockInfo() : blocks(MemoryLabel::File) {}

    uint8_t hash[16] = {};
    ArchiveBlockList blocks;
};

// The header of a container of any kind, as the reader keeps it.
struct ArchiveHeader
{
    // A writer's starting point: "KestrumFS", version 6, engine version "5.x.x", the engine's
    // revision, sizes 0, flags 0.
    ArchiveHeader();

    // Bytes of the current-format header area (with the extra byte of the web-signed form).
    uint64_t GetHeaderSize() const;
    // Where the data area starts, relative to the container start.
    uint64_t GetDataOffset() const;
    // Where the block info starts; -1 when it lies at the end and the total size is unknown.
    int64_t GetBlockInfoOffset() const;
    // Leading bytes needed before the block info can be parsed; 0 when that is unknown.
    uint64_t GetBytesNeededForBlockInfo() const;

    bool IsSignature(const char* text) const { return signature == text; }
    uint32_t GetBlockInfoCompressionKind() const { return flags & kCompressionKindMask; }

    std::string signature;
    uint32_t formatVersion;
    std::string engineVersion;
    std::string engineRevision;
    uint64_t totalSize;
    uint32_t compressedBlockInfoSize;
    uint32_t uncompressedBlockInfoSize;
    uint32_t flags;
};

// Bytes of the block table and of the directory in the current format.
uint64_t GetBlockTableSize(const ArchiveBlockList& blocks);
uint64_t GetDirectorySize(const ArchiveDirectory& directory);
