#pragma once

#include "Runtime/FileSystems/FileEntry.h"

#include <cstdint>

// An open file that is no disk file: an archive node or a memory file. A FileEntry made by
// CreateIFileEntry lets a FileAccessor use one like any other file.
class IFile
{
public:
    IFile() = default;
    virtual ~IFile() = default;
    IFile(const IFile&) = delete;
    IFile& operator=(const IFile&) = delete;

    virtual bool IsOpen() = 0;
    virtual bool Close() = 0;
    virtual bool ReadAt(uint64_t position, uint64_t size, void* destination, uint64_t& bytesRead) = 0;
    // ReadAt at the current position.
    virtual bool Read(uint64_t size, void* destination, uint64_t& bytesRead) = 0;
    virtual bool WriteAt(uint64_t position, uint64_t size, const void* source, uint64_t& bytesWritten) = 0;
    // WriteAt at the current position.
    virtual bool Write(uint64_t size, const void* source, uint64_t& bytesWritten) = 0;
    // The target is the offset from the start, the position plus the offset, or the size minus the
    // offset (kFileOriginEnd counts back from the end).
    virtual bool Seek(uint64_t offset, FileOrigin origin) = 0;
    virtual uint64_t GetPosition() = 0;
    virtual bool SetSize(uint64_t size) = 0;
    virtual uint64_t GetSize() = 0;
    virtual bool CanSeek() = 0;
};
