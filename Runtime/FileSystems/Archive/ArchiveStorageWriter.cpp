/*
 * Turns runs of bytes into an archive file, keeping only the unfilled chunk, the block records and
 * the nodes in memory. AddData passes streamed bytes straight to WriteStreamData, while chunked
 * bytes reach WriteChunk either directly or by way of m_Pending. Both paths advance m_Crc over the
 * bytes the caller gave and m_TotalStored over the bytes put in the file, and both append at the
 * current file position, which has to stay at the end until Finalize seeks to the front. EndBlock
 * flushes what is still open, so BeginBlock and Finalize both go through it.
 */
#include "Runtime/FileSystems/Archive/ArchiveStorageWriter.h"

#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Archive/ArchiveFormat.h"
#include "Runtime/FileSystems/Archive/ArchiveModel.h"
#include "Runtime/FileSystems/Compression/Compressors.h"
#include "Runtime/FileSystems/Compression/ICompressor.h"
#include "Runtime/FileSystems/Memory/MemoryFile.h"

#include <algorithm>
#include <cstring>

namespace
{
// The end of a range, held at the top of the address space instead of wrapping.
uint64_t RangeEnd(uint64_t offset, uint64_t size)
{
    // Unsigned addition wraps, so a sum below offset means overflow: offset UINT64_MAX - 10 with
    // size 20 gives 9, and UINT64_MAX is returned instead.
    return offset + size < offset ? UINT64_MAX : offset + size;
}
}

ArchiveStorageWriter::ArchiveStorageWriter()
    : m_TotalStored(0),
      m_Crc(Crc32Init()),
      m_Level(0),
      m_ChunkSize(0),
      m_Compressor(nullptr),
      m_StreamState(nullptr),
      m_Pending(MemoryLabel::File),
      m_Output(MemoryLabel::File),
      m_CurrentBlock{0, 0, 0},
      m_BlockBegun(false)
{
}

ArchiveStorageWriter::~ArchiveStorageWriter()
{
    DestroyCompressor();
}

void ArchiveStorageWriter::DestroyCompressor()
{
    // The stream state is ended through the compressor that began it, so this comes before the
    // delete. Both pointers are null afterwards, which lets Create, BeginBlock and the destructor
    // each call this without tracking who did so before.
    if (m_Compressor != nullptr && m_StreamState != nullptr)
        m_Compressor->EndStream(m_StreamState);
    m_StreamState = nullptr;
    KS_DELETE(m_Compressor, MemoryLabel::File);
    m_Compressor = nullptr;
}

bool ArchiveStorageWriter::Create(const char* path)
{
    m_Path = path;
    m_NodeIndex.clear();
    m_BlockInfo = ArchiveBlockInfo();
    m_Directory.clear();
    m_Header = ArchiveHeader();
    m_Header.flags |= kArchiveBlockInfoAtEnd;
    m_TotalStored = 0;
    m_Crc = Crc32Init();
    m_Pending.clear();
    m_CurrentBlock = {0, 0, 0};
    m_BlockBegun = false;
    DestroyCompressor();

    // A file left open by an archive that failed is let go first.
    m_File.Close();
    KS_ERROR_RETURN_IF(!m_File.Open(path, kWritePermission, 0), false, "Unable to open archive file for writing: '%s'",
                       path);
    // Growing the file to the header size and seeking to its end puts the first data byte right
    // behind the header. Finalize fills the reserved bytes once the sizes are known.
    KS_ERROR_RETURN_IF(!m_File.SetSize(m_Header.GetHeaderSize()) || !m_File.Seek(0, kFileOriginEnd), false,
                       "Unable to reserve header in the archive file: '%s'", path);
    return true;
}

bool ArchiveStorageWriter::BeginBlock(bool streamed, uint32_t kind, int level, uint32_t chunkSize)
{
    // Data of a block begun earlier is written out first, never dropped.
    if (m_BlockBegun && !EndBlock())
        return false;
    // Only now may the old compressor go: EndBlock above may still have compressed a pending chunk
    // with it, using the old level and chunk size too.
    DestroyCompressor();
    // Stays false until the new block is fully set up, so after a failed BeginBlock AddData and
    // EndBlock refuse to run.
    m_BlockBegun = false;
    // A chunk size of 0 would leave the loop in AddData taking 0 bytes per pass and never ending.
    // Streamed blocks are not cut, so their chunk size is not checked.
    if (!streamed && (chunkSize == 0 || chunkSize > kMaxArchiveWholeBlockSize))
        return false;
    m_ChunkSize = chunkSize;
    m_Level = level;
    // For kCompressionNone m_Compressor stays null, which WriteChunk takes as the sign to store
    // chunks as they are.
    if (kind != kCompressionNone)
    {
        m_Compressor = CreateCompressor(kind, MemoryLabel::File);
        if (m_Compressor == nullptr)
            return false;
        if (streamed && !m_Compressor->BeginStream(m_StreamState, level))
        {
            DestroyCompressor();
            return false;
        }
    }
    // For chunked data this record serves only as a template for the flags, and its sizes stay 0.
    // For a streamed block it is the real record, and its sizes grow with each write.
    m_CurrentBlock = {0, 0,
                      static_cast<uint16_t>((kind & kCompressionKindMask) | (streamed ? kArchiveBlockStreamed : 0))};
    m_BlockBegun = true;
    return true;
}

bool ArchiveStorageWriter::WriteAtEnd(const void* bytes, uint64_t size)
{
    uint64_t bytesWritten = 0;
    // A write that succeeds but takes fewer bytes than asked counts as a failure, since a gap
    // would shift every later block.
    return m_File.Write(size, bytes, bytesWritten) && bytesWritten == size;
}

bool ArchiveStorageWriter::AddData(const void* bytes, uint64_t size)
{
    KS_ERROR_RETURN_IF(!m_BlockBegun, false, "BeginBlock must be called before adding any data to the archive '%s'!",
                       m_Path.c_str());
    const uint8_t* input = static_cast<const uint8_t*>(bytes);
    if (m_CurrentBlock.IsStreamed())
        return WriteStreamData(input, size);

    uint64_t taken = 0;
    while (taken < size)
    {
        // Takes what is left of the input or what still fits in the pending chunk, whichever is
        // smaller. With a chunk size of 100, a call with 250 bytes writes two chunks directly and
        // leaves 50 pending; a following call with 60 adds 50, writes that chunk and leaves 10
        // pending.
        const uint64_t count = std::min<uint64_t>(size - taken, m_ChunkSize - m_Pending.size());
        if (m_Pending.empty() && count == m_ChunkSize)
        {
            // A whole chunk of the caller's bytes is compressed where it lies.
            if (!WriteChunk(input + taken, m_ChunkSize))
                return false;
        }
        else
        {
            const size_t old = m_Pending.size();
            m_Pending.resize_uninitialized(old + count);
            memcpy(m_Pending.data() + old, input + taken, count);
            if (m_Pending.size() == m_ChunkSize && !WriteChunk(m_Pending.data(), m_ChunkSize))
                return false;
        }
        taken += count;
    }
    return true;
}

bool ArchiveStorageWriter::WriteStreamData(const uint8_t* bytes, uint64_t size)
{
    // A block record holds 32-bit sizes: a larger stream could not be described, only corrupted.
    KS_ERROR_RETURN_IF(size > UINT32_MAX - m_CurrentBlock.uncompressedSize, false,
                       "Streamed block of the archive '%s' would exceed 4 GiB", m_Path.c_str());
    m_Crc = Crc32Update(m_Crc, bytes, size);
    KS_ERROR_RETURN_IF(!WriteAtEnd(bytes, size), false, "Failed to write compressed stream to the archive '%s'!",
                       m_Path.c_str());
    // The casts lose nothing because the size was checked against the room left in the 32-bit
    // count. Both sizes grow alike, as the bytes go to the file unchanged.
    m_CurrentBlock.uncompressedSize += static_cast<uint32_t>(size);
    m_CurrentBlock.compressedSize += static_cast<uint32_t>(size);
    m_TotalStored += size;
    return true;
}

bool ArchiveStorageWriter::WriteChunk(const uint8_t* bytes, uint32_t size)
{
    // EndBlock comes here with nothing pending when the data ended on a chunk boundary; no empty
    // block is recorded then.
    if (size == 0)
        return true;
    // The checksum covers the bytes before compression, so it does not depend on the level or on
    // which chunks shrank.
    m_Crc = Crc32Update(m_Crc, bytes, size);

    const uint8_t* stored = bytes;
    uint32_t storedSize = size;
    uint32_t kind = kCompressionNone;
    if (m_Compressor != nullptr)
    {
        m_Output.resize_uninitialized(size);
        // Goes in as the room in m_Output and is read back as the compressed length. A result of
        // exactly size bytes is dropped as well, since it saves nothing.
        uint32_t compressedSize = size;
        // A chunk that does not shrink is stored as it is.
        if (m_Compressor->Compress(bytes, size, m_Output.data(), compressedSize, m_Level) && compressedSize < size)
        {
            stored = m_Output.data();
            storedSize = compressedSize;
            kind = m_Compressor->GetKind();
        }
    }
    KS_ERROR_RETURN_IF(!WriteAtEnd(stored, storedSize), false, "Failed to write compressed chunk to the archive '%s'!",
                       m_Path.c_str());
    // The kind is set per block: a chunk that did not shrink is marked kCompressionNone even when
    // its neighbours are compressed, so that it is not decoded on reading.
    const uint16_t flags = static_cast<uint16_t>((m_CurrentBlock.flags & ~kCompressionKindMask) | kind);
    m_BlockInfo.blocks.push_back(ArchiveStorageBlock{size, storedSize, flags});
    m_TotalStored += storedSize;
    // Empties the buffer whose bytes were just written. For a chunk taken directly from the caller
    // it was empty already.
    m_Pending.clear();
    return true;
}

bool ArchiveStorageWriter::EndBlock()
{
    KS_ERROR_RETURN_IF(!m_BlockBegun, false, "BeginBlock must be called before adding any data to the archive '%s'!",
                       m_Path.c_str());
    if (!m_CurrentBlock.IsStreamed())
        return WriteChunk(m_Pending.data(), static_cast<uint32_t>(m_Pending.size()));
    // Zeroing the sizes after the push makes a second EndBlock add no duplicate record, while the
    // flags stay for further data. A streamed block without data leaves no record.
    if (m_CurrentBlock.uncompressedSize != 0)
    {
        m_BlockInfo.blocks.push_back(m_CurrentBlock);
        m_CurrentBlock.uncompressedSize = 0;
        m_CurrentBlock.compressedSize = 0;
    }
    return true;
}

bool ArchiveStorageWriter::AddNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size)
{
    KS_ERROR_RETURN_IF(!m_NodeIndex.emplace(path, m_Directory.size()).second, false,
                       "Node '%s' already exists in the archive", path);
    // Ranges that only touch are apart: with a node at offset 0 and size 100, a new one at offset
    // 100 is accepted and one at 99 with size 10 is refused. Each call compares against all nodes
    // added so far.
    for (const ArchiveNode& node : m_Directory)
    {
        const bool apart = offset >= RangeEnd(node.offset, node.size) || node.offset >= RangeEnd(offset, size);
        KS_ERROR_RETURN_IF(!apart, false, "Node '%s' overlaps with existing node '%s' in the archive", path,
                           node.path.c_str());
    }
    m_Directory.push_back(ArchiveNode{offset, size, flags, path});
    return true;
}

bool ArchiveStorageWriter::WriteBlockInfo()
{
    // The size is worked out beforehand to allocate the buffer once. The memory file is then cut
    // to 0 and written, so its final size shows whether the tables took exactly that many bytes.
    const uint64_t size = GetBlockTableSize(m_BlockInfo.blocks) + GetDirectorySize(m_Directory);
    void* buffer = KS_MALLOC(size, MemoryLabel::TempAlloc);
    bool written;
    {
        // The inner scope ends the accessor and the entry before the buffer beneath them is freed.
        FileEntry entry;
        CreateMemoryFileEntry(MemoryLabel::TempAlloc, kReadWritePermission, buffer, size, false, entry);
        FileAccessor memory;
        written = memory.Open(entry, kReadWritePermission, 0) && memory.SetSize(0) &&
                  WriteBlockTable(memory, m_BlockInfo) && WriteDirectory(memory, m_Directory) &&
                  memory.GetSize() == size;
    }
    // The block info is stored as it is: no compressor exists for its kind (LZ4 HC).
    written = written && WriteAtEnd(buffer, size);
    KS_FREE(buffer, MemoryLabel::TempAlloc);
    if (!written)
        return false;
    // Only the placement flag survives from the old value. The kind is kCompressionNone, which is
    // why both block info sizes below are the same.
    m_Header.flags = (m_Header.flags & kArchiveBlockInfoAtEnd) | kArchiveBlockInfoHasDirectory | kCompressionNone;
    m_Header.compressedBlockInfoSize = static_cast<uint32_t>(size);
    m_Header.uncompressedBlockInfoSize = static_cast<uint32_t>(size);
    m_Header.totalSize = size + m_Header.GetHeaderSize() + m_TotalStored;
    return true;
}

bool ArchiveStorageWriter::Finalize(uint32_t& crc)
{
    const char* path = m_Path.c_str();
    // Must come before the node check and the checksum: it writes the last partial chunk, which
    // both have to count. It also fails when BeginBlock was never called, even for an archive
    // without data.
    KS_ERROR_RETURN_IF(!EndBlock(), false, "Unable to process final block of to archive file: '%s'", path);
    // Readers refuse an archive whose nodes reach past its data; such an archive is never made.
    const ArchiveNode* outside = FindNodeOutsideData(m_Directory, GetArchiveDataSize(m_BlockInfo.blocks));
    KS_ERROR_RETURN_IF(outside != nullptr, false, "Node '%s' lies outside the data of the archive '%s'",
                       outside->path.c_str(), path);
    const uint32_t finished = Crc32Finish(m_Crc);
    KS_ERROR_RETURN_IF(!WriteBlockInfo(), false, "Unable to write directory to archive file: '%s'", path);
    KS_ERROR_RETURN_IF(!m_File.Seek(0, kFileOriginBegin), false, "Unable to seek archive file: '%s'", path);
    KS_ERROR_RETURN_IF(!WriteFSHeader(m_File, m_Header), false, "Unable to write header to archive file: '%s'", path);
    // Adds up the parts independently of the file, so bytes lost or written twice show up as a
    // difference in size.
    const uint64_t expected = m_TotalStored + m_Header.GetHeaderSize() + m_Header.compressedBlockInfoSize;
    const uint64_t actual = m_File.GetSize();
    KS_ERROR_RETURN_IF(actual != expected, false, "Mismatching archive size: '%s'. Expected %llu, got %llu", path,
                       static_cast<unsigned long long>(expected), static_cast<unsigned long long>(actual));
    KS_ERROR_RETURN_IF(!m_File.Close(), false, "Failed to close archive file: '%s'", path);
    // Set only after the file has closed without error; on any failure the caller's value is left
    // untouched.
    crc = finished;
    return true;
}
