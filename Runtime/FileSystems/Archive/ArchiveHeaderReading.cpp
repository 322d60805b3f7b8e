#include "Runtime/FileSystems/Archive/ArchiveFormat.h"
#include "Runtime/FileSystems/Archive/ArchiveStreamIO.h"
#include "Runtime/FileSystems/FileAccessor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
constexpr ArchiveReadResult kSuccess = ArchiveReadResult::kSuccess;
constexpr ArchiveReadResult kShortRead = ArchiveReadResult::kShortRead;
constexpr ArchiveReadResult kInvalid = ArchiveReadResult::kInvalid;

// No signature is longer; a longer text matches none of them.
constexpr uint64_t kMaxSignatureLength = sizeof(kArchiveSignatureLegacy) - 1;
// Flag bits the classification clears: the block-info kind and the directory bit.
constexpr uint32_t kClassificationBits = 0x7F;

bool IsKnownSignature(const std::string& text)
{
    return text == kArchiveSignatureFS || text == kArchiveSignatureWeb || text == kArchiveSignatureRaw ||
           text == kArchiveSignatureLegacy;
}

bool Skip(FileAccessor& file, uint64_t size)
{
    uint8_t bytes[16];
    uint64_t bytesRead = 0;
    return size <= sizeof(bytes) && file.Read(size, bytes, bytesRead) && bytesRead == size;
}

ArchiveReadResult ReadTexts(FileAccessor& file, ArchiveHeader& header)
{
    const ArchiveReadResult version = ReadCString(file, header.engineVersion);
    if (version != kSuccess)
        return version;
    return ReadCString(file, header.engineRevision);
}

// The older archive form from its header position on.
ArchiveReadResult ReadLegacyArchive(FileAccessor& file, uint64_t baseOffset, ArchiveHeader& header,
                                    ArchiveBlockInfo& blockInfo, ArchiveDirectory& directory)
{
    uint64_t headerPosition;
    if (!ReadBigEndianUInt64(file, headerPosition))
        return kShortRead;
    if (headerPosition > static_cast<uint64_t>(INT64_MAX) - baseOffset)
        return kInvalid;
    if (!SeekToPosition(file, baseOffset + headerPosition))
        return kShortRead;
    uint32_t version;
    if (!ReadBigEndianUInt32(file, version))
        return kShortRead;
    if (version != kLegacyArchiveFormatVersion)
        return kInvalid;
    header.formatVersion = version;
    const ArchiveReadResult texts = ReadTexts(file, header);
    if (texts != kSuccess)
        return texts;
    // Hash and two reserved words: no meaning.
    uint32_t directoryPosition;
    if (!Skip(file, 16) || !Skip(file, 8) || !ReadBigEndianUInt32(file, directoryPosition))
        return kShortRead;
    if (!SeekToPosition(file, baseOffset + headerPosition + directoryPosition))
        return kShortRead;

    uint32_t dataOffset;
    uint32_t nodeCount;
    if (!ReadBigEndianUInt32(file, dataOffset) || !ReadBigEndianUInt32(file, nodeCount))
        return kShortRead;
    const ArchiveReadResult nodes = ReadNodeRecords(file, nodeCount, directory);
    if (nodes != kSuccess)
        return nodes;

    // Both offset tables are cumulative; a block's sizes are the differences, cut to 32 bits.
    uint32_t blockCount;
    if (!ReadBigEndianUInt32(file, blockCount))
        return kShortRead;
    blockInfo.blocks.clear();
    if (blockCount > 0)
    {
        uint64_t previous;
        if (!ReadBigEndianUInt64(file, previous))
            return kShortRead;
        for (uint32_t i = 0; i < blockCount; ++i)
        {
            uint64_t next;
            if (!ReadBigEndianUInt64(file, next))
                return kShortRead;
            ArchiveStorageBlock& block = blockInfo.blocks.push_back();
            block.uncompressedSize = static_cast<uint32_t>(next - previous);
            block.compressedSize = 0;
            block.flags = 0;
            previous = next;
        }
        for (uint32_t i = 0; i <= blockCount; ++i)
        {
            uint64_t offset;
            uint32_t kind;
            uint32_t streamed;
            if (!ReadBigEndianUInt64(file, offset) || !ReadBigEndianUInt32(file, kind) ||
                !ReadBigEndianUInt32(file, streamed))
                return kShortRead;
            if (i > 0)
                blockInfo.blocks[i - 1].compressedSize = static_cast<uint32_t>(offset - previous);
            if (i < blockCount)
                blockInfo.blocks[i].flags = static_cast<uint16_t>((kind & kCompressionKindMask) |
                                                                  ((streamed & 1) != 0 ? kArchiveBlockStreamed : 0));
            previous = offset;
        }
    }
    header.compressedBlockInfoSize = dataOffset;
    header.uncompressedBlockInfoSize = dataOffset;
    header.flags = kArchiveBlockInfoHasDirectory;
    return kSuccess;
}
}

ArchiveReadResult ReadArchiveSignature(FileAccessor& file, ArchiveHeader& header)
{
    // A text cut short simply matches no signature.
    ReadCString(file, header.signature, kMaxSignatureLength);
    if (header.IsSignature(kArchiveSignatureFS))
        return kSuccess;
    if (header.IsSignature(kArchiveSignatureWeb))
    {
        const uint64_t afterSignature = file.GetPosition();
        uint32_t version;
        if (ReadBigEndianUInt32(file, version) && version == kArchiveFormatVersion)
        {
            header.signature = kArchiveSignatureFS;
            header.flags |= kArchiveWebSigned;
        }
        if (!SeekToPosition(file, afterSignature))
            return kShortRead;
        header.flags &= ~kClassificationBits;
        return kSuccess;
    }
    if (header.IsSignature(kArchiveSignatureLegacy) || header.IsSignature(kArchiveSignatureRaw))
    {
        header.flags = (header.flags & ~kClassificationBits) | kArchiveBlockInfoHasDirectory;
        return kSuccess;
    }
    return kInvalid;
}

bool IsArchiveSignature(FileAccessor& file)
{
    std::string text;
    ReadCString(file, text, kMaxSignatureLength);
    return IsKnownSignature(text);
}

bool IsArchiveSignature(const void* bytes, size_t size)
{
    const char* text = static_cast<const char*>(bytes);
    const size_t limit = std::min<size_t>(size, kMaxSignatureLength + 1);
    const void* end = memchr(text, '\0', limit);
    return end != nullptr && IsKnownSignature(std::string(text, static_cast<const char*>(end) - text));
}

ArchiveReadResult ReadFSHeader(FileAccessor& file, ArchiveHeader& header)
{
    if (!header.IsSignature(kArchiveSignatureFS))
        return kInvalid;
    if (!ReadBigEndianUInt32(file, header.formatVersion))
        return kShortRead;
    if (header.formatVersion > kArchiveFormatVersion)
        return kInvalid;
    const ArchiveReadResult texts = ReadTexts(file, header);
    if (texts != kSuccess)
        return texts;
    if (!ReadBigEndianUInt64(file, header.totalSize) || !ReadBigEndianUInt32(file, header.compressedBlockInfoSize) ||
        !ReadBigEndianUInt32(file, header.uncompressedBlockInfoSize))
        return kShortRead;
    if (header.compressedBlockInfoSize > header.uncompressedBlockInfoSize ||
        header.uncompressedBlockInfoSize > kMaxArchiveBlockInfoSize)
        return kInvalid;
    if (!ReadBigEndianUInt32(file, header.flags))
        return kShortRead;
    // The block info is found back from the end: the total size must hold it and the header.
    if ((header.flags & kArchiveBlockInfoAtEnd) != 0 && header.totalSize != 0 &&
        header.totalSize < header.GetHeaderSize() + header.compressedBlockInfoSize)
        return kInvalid;
    return kSuccess;
}

ArchiveReadResult ReadStreamHeader(FileAccessor& file, ArchiveHeader& header, ArchiveBlockInfo& blockInfo)
{
    const bool web = header.IsSignature(kArchiveSignatureWeb);
    if (!web && !header.IsSignature(kArchiveSignatureRaw))
        return kInvalid;
    if (!ReadBigEndianUInt32(file, header.formatVersion))
        return kShortRead;
    const uint32_t version = header.formatVersion;
    const ArchiveReadResult texts = ReadTexts(file, header);
    if (texts != kSuccess)
        return texts;
    // Hash and checksum from version 4 on, then a reserved word: no meaning.
    if (version >= 4 && (!Skip(file, 16) || !Skip(file, 4)))
        return kShortRead;
    uint32_t headerSize;
    uint32_t firstCount;
    uint32_t levelCount;
    if (!Skip(file, 4) || !ReadBigEndianUInt32(file, headerSize) || !ReadBigEndianUInt32(file, firstCount) ||
        !ReadBigEndianUInt32(file, levelCount))
        return kShortRead;
    if (firstCount > levelCount)
        return kShortRead;
    // Only the last level counts: it ends the whole stream.
    uint32_t compressedEnd = 0;
    uint32_t uncompressedEnd = 0;
    for (uint32_t i = 0; i < levelCount; ++i)
    {
        if (!ReadBigEndianUInt32(file, compressedEnd) || !ReadBigEndianUInt32(file, uncompressedEnd))
            return kShortRead;
    }
    uint32_t totalSize = 0;
    if (version >= 2 && !ReadBigEndianUInt32(file, totalSize))
        return kShortRead;
    if (version >= 3 && !Skip(file, 4))
        return kShortRead;

    header.compressedBlockInfoSize = headerSize;
    header.uncompressedBlockInfoSize = headerSize;
    header.flags = 0;
    header.totalSize = totalSize;
    memset(blockInfo.hash, 0, sizeof(blockInfo.hash));
    blockInfo.blocks.clear();
    ArchiveStorageBlock& block = blockInfo.blocks.push_back();
    block.uncompressedSize = uncompressedEnd;
    block.compressedSize = compressedEnd;
    block.flags = static_cast<uint16_t>(kArchiveBlockStreamed | (web ? kCompressionLzma : kCompressionNone));
    return kSuccess;
}

ArchiveReadResult ReadLegacyArchiveHeader(FileAccessor& file, uint64_t baseOffset, ArchiveHeader& header,
                                          ArchiveBlockInfo& blockInfo, ArchiveDirectory& directory)
{
    if (header.IsSignature(kArchiveSignatureLegacy))
        return ReadLegacyArchive(file, baseOffset, header, blockInfo, directory);
    if (!header.IsSignature(kArchiveSignatureRaw))
        return kInvalid;
    const ArchiveReadResult stream = ReadStreamHeader(file, header, blockInfo);
    if (stream != kSuccess)
        return stream;
    // The stored stream is the uncompressed data, and it begins with the directory.
    const uint64_t dataStart = baseOffset + header.GetDataOffset();
    if (!SeekToPosition(file, dataStart))
        return kShortRead;
    return ReadLegacyDirectory(file, directory, dataStart + blockInfo.blocks[0].compressedSize);
}
