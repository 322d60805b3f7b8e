#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/FileSystems/Archive/ArchiveTypes.h"
#include "Runtime/FileSystems/FileAccessor.h"

#include <cstdint>
#include <map>
#include <string>

class ICompressor;

// Writes one current-format archive to a file. The data arrives as one stream of uncompressed bytes
// that is cut into blocks as it comes (each chunk compressed on its own, or one streamed stored
// block) and written straight to the file; the nodes follow; Finalize writes the block info at
// the end, the header at the front, checks the file's size and hands back the CRC-32 of the data.
//
// Use: Create, BeginBlock, AddData for all data in order, AddNode for each node, Finalize. A failed
// step is logged with the path and leaves the file incomplete for its owner to deal with.
class ArchiveStorageWriter
{
public:
    ArchiveStorageWriter();
    ~ArchiveStorageWriter();
    ArchiveStorageWriter(const ArchiveStorageWriter&) = delete;
    ArchiveStorageWriter& operator=(const ArchiveStorageWriter&) = delete;

    // Opens the file with room for the header; resets the writer for a new archive.
    bool Create(const char* path);
    // Chunked blocks of a compressed kind (LZ4) or one streamed stored block: true when blocks of
    // this kind can be written. Chunked blocks need a chunk size above 0 and at most
    // kMaxArchiveWholeBlockSize, the largest block a reader decodes whole.
    bool BeginBlock(bool streamed, uint32_t kind, int level, uint32_t chunkSize);
    bool AddData(const void* bytes, uint64_t size);
    // Refuses a path already added and a range overlapping one already added.
    bool AddNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size);
    bool Finalize(uint32_t& crc);

private:
    bool WriteStreamData(const uint8_t* bytes, uint64_t size);
    // Writes the pending chunk as one block, compressed when that makes it smaller.
    bool WriteChunk(const uint8_t* bytes, uint32_t size);
    bool EndBlock();
    bool WriteBlockInfo();
    bool WriteAtEnd(const void* bytes, uint64_t size);
    void DestroyCompressor();

    std::string m_Path;
    FileAccessor m_File;
    std::map<std::string, size_t> m_NodeIndex;
    ArchiveHeader m_Header;
    ArchiveBlockInfo m_BlockInfo;
    ArchiveDirectory m_Directory;
    uint64_t m_TotalStored;
    uint32_t m_Crc;
    int m_Level;
    uint32_t m_ChunkSize;
    ICompressor* m_Compressor;
    void* m_StreamState;
    dynamic_array<uint8_t> m_Pending;
    dynamic_array<uint8_t> m_Output;
    ArchiveStorageBlock m_CurrentBlock;
    bool m_BlockBegun;
};
