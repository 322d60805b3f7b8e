#pragma once

#include "Runtime/FileSystems/IFile.h"

struct ArchiveNode;
class ArchiveStorageReader;

// One node of an archive, open for reading: it holds a reference on the reader and keeps the
// reader's file open for its lifetime. The archive is a whole file, so a read that the reader
// cannot complete within the node is an error, never a short success.
class ArchiveReadFile final : public IFile
{
public:
    // Open when the reader's file opens.
    ArchiveReadFile(ArchiveStorageReader& reader, const ArchiveNode& node);
    ~ArchiveReadFile() override;

    bool IsOpen() override { return m_Reader != nullptr; }
    // Closes the reader's file and lets go of the reader; true.
    bool Close() override;
    // Reads within the node. False, with 0 bytes, at or past the node's end; the position becomes
    // the end of what was read.
    bool ReadAt(uint64_t position, uint64_t size, void* destination, uint64_t& bytesRead) override;
    bool Read(uint64_t size, void* destination, uint64_t& bytesRead) override;
    // Read-only: false, nothing written.
    bool WriteAt(uint64_t position, uint64_t size, const void* source, uint64_t& bytesWritten) override;
    bool Write(uint64_t size, const void* source, uint64_t& bytesWritten) override;
    bool SetSize(uint64_t size) override;
    // Only to a byte of the node: seeking exactly to its end fails.
    bool Seek(uint64_t offset, FileOrigin origin) override;
    uint64_t GetPosition() override { return m_Position; }
    uint64_t GetSize() override;
    bool CanSeek() override { return true; }

private:
    ArchiveStorageReader* m_Reader;
    const ArchiveNode& m_Node;
    uint64_t m_Position;
};
