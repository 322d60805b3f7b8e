/*
 * Parses the block table and the directory of an archive from the accessor's current position,
 * reading big-endian numbers in stored order. ReadDirectory picks the record layout from the
 * header's signature. Each count is checked against the bytes left before it drives a loop,
 * provided the end is known. A failed or incomplete read of a number gives kShortRead, and a count
 * that cannot fit gives kInvalid.
 */
#include "Runtime/FileSystems/Archive/ArchiveFormat.h"
#include "Runtime/FileSystems/Archive/ArchiveStreamIO.h"
#include "Runtime/FileSystems/FileAccessor.h"

#include <cstring>

namespace
{
constexpr ArchiveReadResult kSuccess = ArchiveReadResult::kSuccess;
constexpr ArchiveReadResult kShortRead = ArchiveReadResult::kShortRead;
constexpr ArchiveReadResult kInvalid = ArchiveReadResult::kInvalid;

// Smallest stored records: a block; a node (ranges, flags, an empty path); an older entry.
constexpr uint64_t kBlockRecordSize = 10;
constexpr uint64_t kMinNodeRecordSize = 21;
// One byte for the terminator of an empty path plus four each for offset and size.
constexpr uint64_t kMinLegacyEntrySize = 9;

// Whether count records of at least the size fit between the accessor's position and the end.
bool CountFits(FileAccessor& file, uint64_t count, uint64_t recordSize, uint64_t end)
{
    // Without a known end the count cannot be judged; reading then stops with an error once the
    // bytes run out.
    if (end == kUnknownEnd)
        return true;
    const uint64_t position = file.GetPosition();
    // The position is compared first, as the unsigned subtraction would wrap past the end.
    // Dividing avoids the overflow a product could have: from position 24 to end 124, ten 10-byte
    // records fit and a count of 11 is refused.
    return position <= end && count <= (end - position) / recordSize;
}
}

ArchiveReadResult ReadBlockTable(FileAccessor& file, ArchiveBlockInfo& blockInfo, uint64_t end)
{
    uint64_t bytesRead = 0;
    uint32_t count;
    if (!file.Read(sizeof(blockInfo.hash), blockInfo.hash, bytesRead) || bytesRead != sizeof(blockInfo.hash) ||
        !ReadBigEndianUInt32(file, count))
        return kShortRead;
    if (!CountFits(file, count, kBlockRecordSize, end))
        return kInvalid;
    // Cleared only once the count is accepted, so an earlier failure keeps the old blocks. A short
    // read later leaves the records read so far; use the table only after kSuccess.
    blockInfo.blocks.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        ArchiveStorageBlock block;
        if (!ReadBigEndianUInt32(file, block.uncompressedSize) || !ReadBigEndianUInt32(file, block.compressedSize) ||
            !ReadBigEndianUInt16(file, block.flags))
            return kShortRead;
        blockInfo.blocks.push_back(block);
    }
    return kSuccess;
}

ArchiveReadResult ReadDirectory(FileAccessor& file, const ArchiveHeader& header, ArchiveDirectory& directory,
                                uint64_t end)
{
    // This signature is refused despite its name; the web and raw signatures are the ones that
    // lead to ReadLegacyDirectory, and others use node records.
    if (header.IsSignature(kArchiveSignatureLegacy))
        return kInvalid;
    if (header.IsSignature(kArchiveSignatureWeb) || header.IsSignature(kArchiveSignatureRaw))
        return ReadLegacyDirectory(file, directory, end);
    uint32_t count;
    if (!ReadBigEndianUInt32(file, count))
        return kShortRead;
    if (!CountFits(file, count, kMinNodeRecordSize, end))
        return kInvalid;
    return ReadNodeRecords(file, count, directory, end);
}

ArchiveReadResult ReadLegacyDirectory(FileAccessor& file, ArchiveDirectory& directory, uint64_t end)
{
    uint32_t count;
    if (!ReadBigEndianUInt32(file, count))
        return kShortRead;
    if (!CountFits(file, count, kMinLegacyEntrySize, end))
        return kInvalid;
    directory.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        ArchiveNode node;
        const ArchiveReadResult path = ReadCString(file, node.path);
        if (path != kSuccess)
            return path;
        uint32_t offset;
        uint32_t size;
        if (!ReadBigEndianUInt32(file, offset) || !ReadBigEndianUInt32(file, size))
            return kShortRead;
        node.offset = offset;
        node.size = size;
        // These records store no flags, so the path decides whether the node is a serialized file.
        node.flags = IsLegacySerializedFilePath(node.path.c_str()) ? kArchiveNodeSerializedFile : 0;
        directory.push_back(std::move(node));
    }
    return kSuccess;
}

bool IsLegacySerializedFilePath(const char* path)
{
    // The dot is searched after the last slash, so one in a folder name does not count:
    // "a.b/level0" has no extension and gives true. "x.assets" and "level." also give true,
    // "x.txt" gives false, and the comparison is case-sensitive.
    const char* slash = strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    const char* dot = strrchr(name, '.');
    if (dot == nullptr)
        return true;
    const char* extension = dot + 1;
    return *extension == '\0' || strcmp(extension, "assets") == 0 || strcmp(extension, "sharedAssets") == 0;
}
