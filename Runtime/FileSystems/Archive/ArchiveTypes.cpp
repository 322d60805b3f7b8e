#include "Runtime/FileSystems/Archive/ArchiveTypes.h"

#include "Runtime/CoreServices/Utilities/EngineVersion.h"

#include <cstring>

ArchiveHeader::ArchiveHeader()
    : signature(kArchiveSignatureFS),
      formatVersion(kArchiveFormatVersion),
      engineVersion("5.x.x"),
      engineRevision(kEngineVersionText),
      totalSize(0),
      compressedBlockInfoSize(0),
      uncompressedBlockInfoSize(0),
      flags(0)
{
}

uint64_t ArchiveHeader::GetHeaderSize() const
{
    const bool webSigned = (flags & kArchiveWebSigned) != 0;
    const uint64_t signatureLength = webSigned ? strlen(kArchiveSignatureWeb) : signature.size();
    // Signature, version, two texts, total size, the two block-info sizes and the flags.
    const uint64_t size = signatureLength + 1 + 4 + engineVersion.size() + 1 + engineRevision.size() + 1 + 8 + 12;
    return webSigned ? size + 1 : size;
}

uint64_t ArchiveHeader::GetDataOffset() const
{
    // The older forms keep their data offset in the block-info size fields.
    if (IsSignature(kArchiveSignatureLegacy) || IsSignature(kArchiveSignatureWeb) || IsSignature(kArchiveSignatureRaw))
        return compressedBlockInfoSize;
    if ((flags & kArchiveBlockInfoAtEnd) != 0)
        return GetHeaderSize();
    return GetHeaderSize() + compressedBlockInfoSize;
}

int64_t ArchiveHeader::GetBlockInfoOffset() const
{
    if ((flags & kArchiveBlockInfoAtEnd) == 0)
        return static_cast<int64_t>(GetHeaderSize());
    if (totalSize == 0)
        return -1;
    return static_cast<int64_t>(totalSize - compressedBlockInfoSize);
}

uint64_t ArchiveHeader::GetBytesNeededForBlockInfo() const
{
    if (IsSignature(kArchiveSignatureWeb) || IsSignature(kArchiveSignatureRaw))
        return compressedBlockInfoSize;
    const int64_t offset = GetBlockInfoOffset();
    if (offset < 0)
        return 0;
    return static_cast<uint64_t>(offset) + compressedBlockInfoSize;
}

uint64_t GetBlockTableSize(const ArchiveBlockList& blocks)
{
    return 20 + 10 * static_cast<uint64_t>(blocks.size());
}

uint64_t GetDirectorySize(const ArchiveDirectory& directory)
{
    uint64_t size = 4;
    for (const ArchiveNode& node : directory)
        size += 21 + node.path.size();
    return size;
}
