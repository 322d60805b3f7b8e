#pragma once

#include "Runtime/FileSystems/FileSystemHandler.h"

class IFile;

// A handler whose open files are IFile objects held in the entry's data (archive nodes, memory
// files). Their file operations behave as those of a disk file: a read at the end fails with 0
// bytes, and a seek takes a signed offset from the start, the position or the end. Every file
// operation fails (position 0) on an entry without an open file.
class IFileHandler : public FileSystemHandler
{
public:
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Seek(FileEntry& entry, int64_t offset, FileOrigin origin) override;
    uint64_t GetPosition(FileEntry& entry) override;
    bool SetSize(FileEntry& entry, uint64_t size) override;

protected:
    static IFile* GetOpenFile(FileEntry& entry) { return static_cast<IFile*>(entry.GetData()); }
};
