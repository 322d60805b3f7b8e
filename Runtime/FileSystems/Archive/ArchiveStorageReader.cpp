#include "Runtime/FileSystems/Archive/ArchiveStorageReader.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Archive/ArchiveBlockCache.h"
#include "Runtime/FileSystems/Archive/ArchiveFormat.h"
#include "Runtime/FileSystems/Compression/Compressors.h"
#include "Runtime/FileSystems/Compression/IDecompressor.h"
#include "Runtime/FileSystems/IFileAdapter.h"
#include "Runtime/FileSystems/Memory/MemoryFile.h"
#include "Runtime/FileSystems/Memory/SingleBlockMemoryFileData.h"

#include <algorithm>

namespace
{
// A "KestrumWeb" stream keeps its 8 size bytes after the first 5 stored bytes.
constexpr uint64_t kStreamPropertyBytes = 5;
constexpr uint64_t kStreamSizeFieldBytes = 8;

// The directory parsed from the leading bytes of the uncompressed data.
ArchiveReadResult ParseDirectory(MemoryFile* file, const ArchiveHeader& header, uint64_t dataSize,
                                 ArchiveDirectory& directory)
{
    FileEntry entry;
    CreateIFileEntry(MemoryLabel::File, file, false, entry);
    FileAccessor accessor;
    if (!accessor.Open(entry, kReadPermission, 0) || !accessor.Seek(0, kFileOriginBegin))
        return ArchiveReadResult::kShortRead;
    // The directory lies within the data: a count that could not fit in it is invalid, while one
    // that does not fit in the bytes gathered so far waits for more.
    return ReadDirectory(accessor, header, directory, dataSize);
}
}

ArchiveStorageReader::ArchiveStorageReader()
    : m_UncompressedOffsets(MemoryLabel::File),
      m_CompressedOffsets(MemoryLabel::File),
      m_DirectoryKnown(false),
      m_DirectoryBuffer(nullptr),
      m_DirectoryUnreadable(false),
      m_OpenCount(0),
      m_SizeSeen(0),
      m_Cache(nullptr),
      m_Decompressors{}
{
    m_Cache = KS_NEW(ArchiveBlockCache, MemoryLabel::File)(*this);
}

ArchiveStorageReader::~ArchiveStorageReader()
{
    FreeDirectoryBuffer();
    KS_DELETE(m_Cache, MemoryLabel::File);
    for (IDecompressor* decompressor : m_Decompressors)
        KS_DELETE(decompressor, MemoryLabel::File);
    m_File.Close();
}

IDecompressor* ArchiveStorageReader::CreateBlockDecompressor(uint32_t kind)
{
    return CreateDecompressor(kind, MemoryLabel::File);
}

IDecompressor* ArchiveStorageReader::GetDecompressor(uint32_t kind)
{
    if (kind >= sizeof(m_Decompressors) / sizeof(m_Decompressors[0]))
        return nullptr;
    ScopedMutexLock lock(m_DecompressorLock);
    if (m_Decompressors[kind] == nullptr)
        m_Decompressors[kind] = CreateBlockDecompressor(kind);
    return m_Decompressors[kind];
}

ArchiveReadResult ArchiveStorageReader::Initialize(const char* path, uint64_t baseOffset)
{
    FileEntry entry(path);
    return Initialize(entry, baseOffset);
}

ArchiveReadResult ArchiveStorageReader::Initialize(const FileEntry& entry, uint64_t baseOffset)
{
    m_FileEntry.CopyFrom(entry);
    if (!OpenFile())
        return ArchiveReadResult::kInvalid;

    const ArchiveReadResult result = ReadArchiveModel(m_File, baseOffset, m_Model);
    if (result != ArchiveReadResult::kSuccess)
    {
        if (result == ArchiveReadResult::kInvalid)
            ErrorStringF("Unable to read header from archive file: %s", GetPath());
        CloseFile();
        return result;
    }

    const ArchiveBlockList& blocks = m_Model.blockInfo.blocks;
    m_UncompressedOffsets.resize_uninitialized(blocks.size() + 1);
    m_CompressedOffsets.resize_uninitialized(blocks.size() + 1);
    m_UncompressedOffsets[0] = 0;
    m_CompressedOffsets[0] = 0;
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        m_UncompressedOffsets[i + 1] = m_UncompressedOffsets[i] + blocks[i].uncompressedSize;
        m_CompressedOffsets[i + 1] = m_CompressedOffsets[i] + blocks[i].compressedSize;
    }
    m_DirectoryKnown.store(m_Model.directoryKnown, std::memory_order_release);
    return ArchiveReadResult::kSuccess;
}

bool ArchiveStorageReader::OpenFile()
{
    ScopedMutexLock lock(m_FileLock);
    if (m_OpenCount++ > 0)
        return true;
    if (m_File.Open(m_FileEntry, kReadPermission, 0))
        return true;
    // Not counted: the next open tries the file again.
    --m_OpenCount;
    m_File.Close();
    ForgetOneShotEntry();
    ErrorStringF("Unable to open archive file: %s", GetPath());
    return false;
}

void ArchiveStorageReader::CloseFile()
{
    ScopedMutexLock lock(m_FileLock);
    KS_ASSERT(m_OpenCount > 0);
    if (m_OpenCount == 0 || --m_OpenCount > 0)
        return;
    m_File.Close();
    ForgetOneShotEntry();
    m_Cache->Clear();
    // The next open may find another file under the path.
    m_SizeSeen.store(0, std::memory_order_relaxed);
}

void ArchiveStorageReader::ForgetOneShotEntry()
{
    // An entry over an open file of memory (a download) serves one open: its close destroyed it.
    if (m_FileEntry.GetHandler() == nullptr)
        m_FileEntry.SetHandlers(nullptr, nullptr);
}

uint64_t ArchiveStorageReader::GetDataSize() const
{
    return m_UncompressedOffsets.empty() ? 0 : m_UncompressedOffsets[m_UncompressedOffsets.size() - 1];
}

bool ArchiveStorageReader::HasStreamedCompressedBlocks() const
{
    for (const ArchiveStorageBlock& block : GetBlocks())
    {
        if (block.IsStreamed() && block.GetCompressionKind() != kCompressionNone)
            return true;
    }
    return false;
}

size_t ArchiveStorageReader::GetCacheEntryCount()
{
    return m_Cache->GetEntryCount();
}

uint32_t ArchiveStorageReader::GetBlockIndexAt(uint64_t offset) const
{
    // The last block starting at or before the offset; it holds the offset, being the last one
    // whose end lies past it.
    const uint64_t* first = m_UncompressedOffsets.begin();
    const uint64_t* last = first + GetBlocks().size() + 1;
    return static_cast<uint32_t>(std::upper_bound(first, last, offset) - first - 1);
}

uint64_t ArchiveStorageReader::GetFirstFileByteNeeded(uint64_t dataOffset, uint64_t readPosition) const
{
    if (GetBlocks().empty() || m_UncompressedOffsets.size() != GetBlocks().size() + 1 || dataOffset >= GetDataSize())
        return readPosition;
    const uint32_t block = GetBlockIndexAt(dataOffset);
    const ArchiveStorageBlock& info = GetBlocks()[block];
    const bool stored = info.GetCompressionKind() == kCompressionNone;
    if (info.IsStreamed() && !stored)
        return readPosition;
    // The stream's size field may lie inside the span; leaving it out keeps the answer on the safe side.
    uint64_t needed = m_Model.dataStart + m_CompressedOffsets[block];
    if (stored)
        needed += dataOffset - m_UncompressedOffsets[block];
    return std::min(needed, readPosition);
}

bool ArchiveStorageReader::Read(uint64_t offset, uint64_t size, void* destination, uint64_t& bytesRead)
{
    bytesRead = 0;
    const size_t blockCount = GetBlocks().size();
    if (blockCount == 0 || m_UncompressedOffsets.size() != blockCount + 1 || offset >= GetDataSize())
        return false;
    uint32_t block = GetBlockIndexAt(offset);

    uint8_t* output = static_cast<uint8_t*>(destination);
    uint64_t done = 0;
    for (; block < blockCount && done < size; ++block)
    {
        const uint64_t blockStart = m_UncompressedOffsets[block];
        const uint64_t start = done == 0 ? offset - blockStart : 0;
        uint32_t lastBlock = block;
        if (GetBlocks()[block].GetCompressionKind() == kCompressionNone)
        {
            // Stored blocks in a row lie in a row in the file too: one file read serves them all.
            while (lastBlock + 1 < blockCount &&
                   m_UncompressedOffsets[lastBlock + 1] - blockStart - start < size - done &&
                   GetBlocks()[lastBlock + 1].GetCompressionKind() == kCompressionNone)
                ++lastBlock;
        }
        const uint64_t length = std::min(size - done, m_UncompressedOffsets[lastBlock + 1] - blockStart - start);
        if (length == 0)
            continue;
        // Asked before the read: a file still arriving may complete the block during it, and only a
        // block whose bytes were all there when it was read can be judged by what it gave.
        const bool held = GetBlocks()[block].GetCompressionKind() != kCompressionNone && HoldsStoredBlock(block);
        uint64_t got = 0;
        KS_ERROR_RETURN_IF(!ReadFromBlock(block, start, length, output + done, got), false,
                           "Unable to read block %u of archive file: %s", block, GetPath());
        done += got;
        block = lastBlock;
        if (got == length)
            continue;
        // What is returned stays contiguous: a block that came up short ends the read, unless the
        // whole block is in the file, where its bytes must all be there.
        KS_ERROR_RETURN_IF(held, false,
                           "Archive file is corrupt: block %u of '%s' decodes to fewer bytes than it holds", block,
                           GetPath());
        break;
    }

    if (done > 0 && !IsDirectoryKnown())
        TryReadDirectoryFromData(offset, output, done);
    bytesRead = done;
    return true;
}

bool ArchiveStorageReader::ReadFromBlock(uint32_t block, uint64_t start, uint64_t length, uint8_t* destination,
                                         uint64_t& bytesRead)
{
    if (GetBlocks()[block].GetCompressionKind() == kCompressionNone)
        return ReadStoredBytes(m_CompressedOffsets[block] + start, length, destination, bytesRead);
    return m_Cache->ReadBlock(block, start, length, destination, bytesRead);
}

bool ArchiveStorageReader::ReadStoredBytes(uint64_t position, uint64_t length, uint8_t* destination,
                                           uint64_t& bytesRead)
{
    bytesRead = 0;
    const uint64_t dataStart = m_Model.dataStart;
    ScopedMutexLock lock(m_FileLock);
    if (m_Model.skipStreamSizeBytes && position < kStreamPropertyBytes)
    {
        // The property bytes lie before the size field, the rest after it.
        const uint64_t head = std::min(length, kStreamPropertyBytes - position);
        uint64_t got = 0;
        if (!m_File.ReadAt(dataStart + position, head, destination, got))
            return false;
        bytesRead = got;
        if (got < head || head == length)
            return true;
        position = kStreamPropertyBytes;
        destination += head;
        length -= head;
    }
    const uint64_t skipped = m_Model.skipStreamSizeBytes ? kStreamSizeFieldBytes : 0;
    uint64_t got = 0;
    if (!m_File.ReadAt(dataStart + position + skipped, length, destination, got))
        return false;
    bytesRead += got;
    return true;
}

bool ArchiveStorageReader::HoldsStoredBlock(uint32_t block)
{
    const uint64_t skipped = m_Model.skipStreamSizeBytes ? kStreamSizeFieldBytes : 0;
    const uint64_t needed = m_Model.dataStart + m_CompressedOffsets[block + 1] + skipped;
    // A file read here only grows (a download arriving): bytes it was seen to hold stay held, and
    // asking the file system for its size once per block would cost more than decoding small blocks.
    if (m_SizeSeen.load(std::memory_order_relaxed) >= needed)
        return true;
    ScopedMutexLock lock(m_FileLock);
    const uint64_t size = m_File.GetSize();
    if (size > m_SizeSeen.load(std::memory_order_relaxed))
        m_SizeSeen.store(size, std::memory_order_relaxed);
    return size >= needed;
}

void ArchiveStorageReader::FreeDirectoryBuffer()
{
    KS_DELETE(m_DirectoryBuffer, MemoryLabel::File);
    m_DirectoryBuffer = nullptr;
}

void ArchiveStorageReader::TryReadDirectoryFromData(uint64_t offset, const uint8_t* bytes, uint64_t size)
{
    ScopedMutexLock lock(m_DirectoryLock);
    if (IsDirectoryKnown() || m_DirectoryUnreadable)
        return;
    ArchiveDirectory directory;
    ArchiveReadResult result = ArchiveReadResult::kShortRead;
    const bool fromTheStart = offset == 0 && m_DirectoryBuffer == nullptr;
    if (fromTheStart)
    {
        // The first bytes may hold the whole directory: parse them where they lie.
        SingleBlockMemoryFileData* view = KS_NEW(SingleBlockMemoryFileData, MemoryLabel::File)(
            MemoryLabel::File, const_cast<uint8_t*>(bytes), size, false);
        MemoryFile file(MemoryLabel::File, view, kReadPermission);
        view->Release(MemoryLabel::File);
        result = ParseDirectory(&file, GetHeader(), GetDataSize(), directory);
    }
    if (result == ArchiveReadResult::kShortRead)
    {
        // Gathered until they parse; only bytes that continue the gathered ones are added, since a
        // gap would read as zeros.
        if (m_DirectoryBuffer == nullptr)
            m_DirectoryBuffer = KS_NEW(MemoryFile, MemoryLabel::File)(MemoryLabel::File, nullptr, kReadWritePermission);
        const uint64_t gathered = m_DirectoryBuffer->GetSize();
        if (offset > gathered || offset + size <= gathered)
            return;
        uint64_t written = 0;
        if (!m_DirectoryBuffer->WriteAt(gathered, offset + size - gathered, bytes + (gathered - offset), written))
            return;
        if (fromTheStart)
            return;
        result = ParseDirectory(m_DirectoryBuffer, GetHeader(), GetDataSize(), directory);
        if (result == ArchiveReadResult::kShortRead)
            return;
    }
    FreeDirectoryBuffer();
    const ArchiveNode* outside =
        result == ArchiveReadResult::kSuccess ? FindNodeOutsideData(directory, GetDataSize()) : nullptr;
    if (result != ArchiveReadResult::kSuccess || outside != nullptr)
    {
        // The search stops: the same bytes would fail again.
        m_DirectoryUnreadable = true;
        ErrorStringF("Unable to read directory from archive file: %s", GetPath());
        return;
    }
    m_Model.directory = std::move(directory);
    m_DirectoryKnown.store(true, std::memory_order_release);
}
