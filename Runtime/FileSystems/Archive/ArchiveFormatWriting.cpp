#include "Runtime/FileSystems/Archive/ArchiveFormat.h"
#include "Runtime/FileSystems/Archive/ArchiveStreamIO.h"
#include "Runtime/FileSystems/FileAccessor.h"

bool WriteFSHeader(FileAccessor& file, const ArchiveHeader& header)
{
    // The web-signed form says "KestrumWeb" and ends with one more byte, as its header size counts.
    const bool webSigned = (header.flags & kArchiveWebSigned) != 0;
    const uint8_t end = 0;
    uint64_t bytesWritten = 0;
    return WriteCString(file, webSigned ? kArchiveSignatureWeb : header.signature) &&
           WriteBigEndianUInt32(file, header.formatVersion) && WriteCString(file, header.engineVersion) &&
           WriteCString(file, header.engineRevision) && WriteBigEndianUInt64(file, header.totalSize) &&
           WriteBigEndianUInt32(file, header.compressedBlockInfoSize) &&
           WriteBigEndianUInt32(file, header.uncompressedBlockInfoSize) && WriteBigEndianUInt32(file, header.flags) &&
           (!webSigned || (file.Write(1, &end, bytesWritten) && bytesWritten == 1));
}

bool WriteBlockTable(FileAccessor& file, const ArchiveBlockInfo& blockInfo)
{
    uint64_t bytesWritten = 0;
    if (!file.Write(sizeof(blockInfo.hash), blockInfo.hash, bytesWritten) || bytesWritten != sizeof(blockInfo.hash) ||
        !WriteBigEndianUInt32(file, static_cast<uint32_t>(blockInfo.blocks.size())))
        return false;
    for (const ArchiveStorageBlock& block : blockInfo.blocks)
    {
        if (!WriteBigEndianUInt32(file, block.uncompressedSize) || !WriteBigEndianUInt32(file, block.compressedSize) ||
            !WriteBigEndianUInt16(file, block.flags))
            return false;
    }
    return true;
}

bool WriteDirectory(FileAccessor& file, const ArchiveDirectory& directory)
{
    if (!WriteBigEndianUInt32(file, static_cast<uint32_t>(directory.size())))
        return false;
    for (const ArchiveNode& node : directory)
    {
        if (!WriteBigEndianUInt64(file, node.offset) || !WriteBigEndianUInt64(file, node.size) ||
            !WriteBigEndianUInt32(file, node.flags) || !WriteCString(file, node.path))
            return false;
    }
    return true;
}
