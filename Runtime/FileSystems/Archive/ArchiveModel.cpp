#include "Runtime/FileSystems/Archive/ArchiveModel.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Archive/ArchiveFormat.h"
#include "Runtime/FileSystems/Archive/ArchiveStreamIO.h"
#include "Runtime/FileSystems/Compression/Compressors.h"
#include "Runtime/FileSystems/Compression/IDecompressor.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/Memory/MemoryFile.h"

#include <algorithm>

namespace
{
constexpr ArchiveReadResult kSuccess = ArchiveReadResult::kSuccess;
constexpr ArchiveReadResult kShortRead = ArchiveReadResult::kShortRead;
constexpr ArchiveReadResult kInvalid = ArchiveReadResult::kInvalid;

// The size field of a "KestrumWeb" stream, after its 5 property bytes.
constexpr uint32_t kStreamSizeFieldBytes = 8;

// A scratch buffer of the temporary label, freed when it goes.
class ScratchBuffer
{
public:
    explicit ScratchBuffer(uint64_t size) : m_Data(KS_MALLOC(std::max<uint64_t>(size, 1), MemoryLabel::TempAlloc)) {}
    ~ScratchBuffer() { KS_FREE(m_Data, MemoryLabel::TempAlloc); }
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;

    void* Get() const { return m_Data; }

private:
    void* m_Data;
};

ArchiveReadResult ReadBlockTableAndDirectory(FileAccessor& file, ArchiveModel& model, uint64_t end)
{
    const ArchiveReadResult table = ReadBlockTable(file, model.blockInfo, end);
    if (table != kSuccess || (model.header.flags & kArchiveBlockInfoHasDirectory) == 0)
        return table;
    const ArchiveReadResult directory = ReadDirectory(file, model.header, model.directory, end);
    model.directoryKnown = directory == kSuccess;
    return directory;
}

// The compressed block info, decompressed in one call and parsed from memory.
ArchiveReadResult ReadCompressedBlockInfo(FileAccessor& file, uint64_t blockInfoStart, ArchiveModel& model)
{
    const ArchiveHeader& header = model.header;
    IDecompressor* decompressor = CreateDecompressor(header.GetBlockInfoCompressionKind(), MemoryLabel::TempAlloc);
    if (decompressor == nullptr)
        return kInvalid;
    // Nothing is allocated for bytes the file does not hold.
    const uint64_t fileSize = file.GetSize();
    const bool present = fileSize == 0 || fileSize >= blockInfoStart + header.compressedBlockInfoSize;

    ArchiveReadResult result = kShortRead;
    if (present)
    {
        ScratchBuffer stored(header.compressedBlockInfoSize);
        ScratchBuffer unpacked(header.uncompressedBlockInfoSize);
        uint64_t bytesRead = 0;
        uint32_t storedSize = header.compressedBlockInfoSize;
        uint32_t unpackedSize = header.uncompressedBlockInfoSize;
        if (file.Read(storedSize, stored.Get(), bytesRead) && bytesRead == storedSize)
        {
            // Every stored byte is here: a table that does not decode, or whose decoded bytes do
            // not hold it, never will, however much more arrives.
            result = kInvalid;
            FileEntry entry;
            FileAccessor memory;
            if (decompressor->Decompress(stored.Get(), storedSize, unpacked.Get(), unpackedSize) &&
                unpackedSize == header.uncompressedBlockInfoSize)
            {
                CreateMemoryFileEntry(MemoryLabel::TempAlloc, kReadPermission, unpacked.Get(), unpackedSize, false,
                                      entry);
                if (memory.Open(entry, kReadPermission, 0))
                    result = ReadBlockTableAndDirectory(memory, model, unpackedSize);
                if (result == kShortRead)
                    result = kInvalid;
            }
        }
    }
    KS_DELETE(decompressor, MemoryLabel::TempAlloc);
    return result;
}

ArchiveReadResult ReadCurrentFormat(FileAccessor& file, uint64_t baseOffset, ArchiveModel& model)
{
    const ArchiveReadResult header = ReadFSHeader(file, model.header);
    if (header != kSuccess)
        return header;
    const int64_t offset = model.header.GetBlockInfoOffset();
    if (offset < 0 || !SeekToPosition(file, baseOffset + static_cast<uint64_t>(offset)))
        return kShortRead;
    const uint64_t blockInfoStart = baseOffset + static_cast<uint64_t>(offset);
    if (model.header.GetBlockInfoCompressionKind() == kCompressionNone)
        return ReadBlockTableAndDirectory(file, model, blockInfoStart + model.header.uncompressedBlockInfoSize);
    return ReadCompressedBlockInfo(file, blockInfoStart, model);
}

ArchiveReadResult ReadStructure(FileAccessor& file, uint64_t baseOffset, ArchiveModel& model)
{
    ArchiveHeader& header = model.header;
    if (header.IsSignature(kArchiveSignatureLegacy) || header.IsSignature(kArchiveSignatureRaw))
    {
        const ArchiveReadResult legacy =
            ReadLegacyArchiveHeader(file, baseOffset, header, model.blockInfo, model.directory);
        model.directoryKnown = legacy == kSuccess;
        return legacy;
    }
    if (header.IsSignature(kArchiveSignatureWeb))
        return ReadStreamHeader(file, header, model.blockInfo);
    return ReadCurrentFormat(file, baseOffset, model);
}
}

uint64_t GetArchiveDataSize(const ArchiveBlockList& blocks)
{
    uint64_t size = 0;
    for (const ArchiveStorageBlock& block : blocks)
        size += block.uncompressedSize;
    return size;
}

const ArchiveStorageBlock* FindOversizedBlock(const ArchiveBlockList& blocks)
{
    for (const ArchiveStorageBlock& block : blocks)
    {
        if (block.IsDecodedWhole() &&
            (block.uncompressedSize > kMaxArchiveWholeBlockSize || block.compressedSize > kMaxArchiveWholeBlockSize))
            return &block;
    }
    return nullptr;
}

const ArchiveNode* FindNodeOutsideData(const ArchiveDirectory& directory, uint64_t dataSize)
{
    for (const ArchiveNode& node : directory)
    {
        if (node.offset > dataSize || node.size > dataSize - node.offset)
            return &node;
    }
    return nullptr;
}

ArchiveReadResult ReadArchiveModel(FileAccessor& file, uint64_t baseOffset, ArchiveModel& model)
{
    model = ArchiveModel();
    if (!SeekToPosition(file, baseOffset))
        return kShortRead;
    ArchiveReadResult result = ReadArchiveSignature(file, model.header);
    if (result == kSuccess)
        result = ReadStructure(file, baseOffset, model);
    if (result != kSuccess)
        return result;
    if (FindOversizedBlock(model.blockInfo.blocks) != nullptr)
        return kInvalid;
    if (model.directoryKnown &&
        FindNodeOutsideData(model.directory, GetArchiveDataSize(model.blockInfo.blocks)) != nullptr)
        return kInvalid;

    const uint64_t dataOffset = model.header.GetDataOffset();
    if (dataOffset > static_cast<uint64_t>(INT64_MAX) - baseOffset || !SeekToPosition(file, baseOffset + dataOffset))
        return kShortRead;
    model.dataStart = baseOffset + dataOffset;

    ArchiveBlockList& blocks = model.blockInfo.blocks;
    if (model.header.IsSignature(kArchiveSignatureWeb) && blocks.size() == 1 &&
        blocks[0].compressedSize > kStreamSizeFieldBytes)
    {
        model.skipStreamSizeBytes = true;
        blocks[0].compressedSize -= kStreamSizeFieldBytes;
    }
    return kSuccess;
}
