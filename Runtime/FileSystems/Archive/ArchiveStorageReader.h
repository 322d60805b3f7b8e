#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/FileSystems/Archive/ArchiveModel.h"
#include "Runtime/FileSystems/FileAccessor.h"

#include <atomic>
#include <cstdint>
#include <string>

class ArchiveBlockCache;
class IDecompressor;
class MemoryFile;

// Random access to the uncompressed data of one archive container of any kind. Stored blocks are
// read straight from the file; a compressed block is decoded into a cache shared by every thread
// reading through the reader: a block decoded whole once for all its readers, a streamed block
// forward in windows of at most kStreamWindowSize bytes by one reader at a time.
//
// The reader is reference counted (it starts with one reference, created with KS_NEW(...,
// MemoryLabel::File)). Its file is opened and closed by count: Initialize leaves it open for the
// first user, every further user brackets its reads with OpenFile and CloseFile, and the last
// CloseFile closes the file and empties the cache.
//
// The file may still be arriving (a download): a read then returns the bytes present so far and
// succeeds. A compressed block whose stored bytes are all in the file but do not decode to the
// block is corrupt: the read fails with an error.
class ArchiveStorageReader : public ThreadSharedObject
{
public:
    static constexpr uint32_t kStreamWindowSize = 128 * 1024;

    ArchiveStorageReader();
    ~ArchiveStorageReader() override;

    // Reads header, block table and directory (when the container holds it there) of the
    // container at baseOffset in the file, and leaves the file open. An invalid container is logged.
    ArchiveReadResult Initialize(const char* path, uint64_t baseOffset);
    ArchiveReadResult Initialize(const FileEntry& entry, uint64_t baseOffset);

    // True when the file is open; every successful call is matched by one CloseFile.
    bool OpenFile();
    void CloseFile();

    // Copies up to size bytes of the uncompressed data at the offset. Fewer bytes come at the end
    // of the data, or where a download has not yet arrived. False for an offset at or past the end,
    // for bytes that cannot be read or decoded, and for a corrupt block.
    bool Read(uint64_t offset, uint64_t size, void* destination, uint64_t& bytesRead);

    // Whether a block is both compressed and streamed.
    bool HasStreamedCompressedBlocks() const;

    const ArchiveHeader& GetHeader() const { return m_Model.header; }
    const ArchiveBlockList& GetBlocks() const { return m_Model.blockInfo.blocks; }
    // Valid once IsDirectoryKnown; it does not change afterwards.
    const ArchiveDirectory& GetDirectory() const { return m_Model.directory; }
    // A "KestrumWeb" stream and a container keeping its directory in its data learn it from the
    // data's first bytes, once they have been read.
    bool IsDirectoryKnown() const { return m_DirectoryKnown.load(std::memory_order_acquire); }
    // Block count + 1 entries: where each block's uncompressed bytes start; the last entry is the
    // size of the uncompressed data.
    const dynamic_array<uint64_t>& GetUncompressedOffsets() const { return m_UncompressedOffsets; }
    uint64_t GetDataSize() const;
    // The first file byte that reads from dataOffset on may still ask for, never past readPosition:
    // a compressed block decoded whole is read again from its start after a short read, stored bytes
    // from their own place, and a streamed block reads forward and asks for nothing behind.
    uint64_t GetFirstFileByteNeeded(uint64_t dataOffset, uint64_t readPosition) const;
    const char* GetPath() const { return m_FileEntry.GetPath(); }
    // Entries of the block cache; none after the last CloseFile.
    size_t GetCacheEntryCount();

    // The owner's name for the archive, put before node paths by the archive file system.
    const std::string& GetArchiveName() const { return m_ArchiveName; }
    void SetArchiveName(const char* name) { m_ArchiveName = name != nullptr ? name : ""; }

protected:
    // Makes the decompressor of a kind (with KS_NEW(..., MemoryLabel::File)), once per kind.
    virtual IDecompressor* CreateBlockDecompressor(uint32_t kind);

private:
    friend class ArchiveBlockCache;

    // The block holding an offset below the data size.
    uint32_t GetBlockIndexAt(uint64_t offset) const;

    // Reads length bytes of the block starting at start inside its uncompressed bytes.
    bool ReadFromBlock(uint32_t block, uint64_t start, uint64_t length, uint8_t* destination, uint64_t& bytesRead);
    // Stored bytes at a position of the data area, as far as the file holds them.
    bool ReadStoredBytes(uint64_t position, uint64_t length, uint8_t* destination, uint64_t& bytesRead);
    // Whether the file holds every stored byte of the block.
    bool HoldsStoredBlock(uint32_t block);
    // The shared decompressor of a kind, made on first use; null for kinds that cannot be read.
    IDecompressor* GetDecompressor(uint32_t kind);
    // Parses the directory from the data's leading bytes while it is not known.
    void TryReadDirectoryFromData(uint64_t offset, const uint8_t* bytes, uint64_t size);
    void FreeDirectoryBuffer();
    // After the file closed: forgets an entry that cannot be opened again.
    void ForgetOneShotEntry();

    ArchiveModel m_Model;
    dynamic_array<uint64_t> m_UncompressedOffsets;
    dynamic_array<uint64_t> m_CompressedOffsets;
    std::atomic<bool> m_DirectoryKnown;

    // Guards the directory search: the buffer of leading data bytes gathered until the directory
    // parses, and whether the search gave up on a directory that cannot be.
    Mutex m_DirectoryLock;
    MemoryFile* m_DirectoryBuffer;
    bool m_DirectoryUnreadable;

    // Guards the file, its entry and the open count.
    Mutex m_FileLock;
    FileEntry m_FileEntry;
    FileAccessor m_File;
    int m_OpenCount;
    // The largest size the open file was seen to have; 0 while closed.
    std::atomic<uint64_t> m_SizeSeen;

    std::string m_ArchiveName;
    ArchiveBlockCache* m_Cache;

    Mutex m_DecompressorLock;
    IDecompressor* m_Decompressors[kCompressionLz4HC + 1];
};
