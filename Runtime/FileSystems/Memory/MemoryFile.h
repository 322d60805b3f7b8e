#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"
#include "Runtime/FileSystems/IFile.h"

class MemoryFileData;

// An open file over memory storage. Reading needs kReadPermission or kReadWritePermission; writing
// and resizing need anything but kReadPermission. The position belongs to one user at a time; the
// storage may be shared by several files on several threads.
class MemoryFile final : public IFile
{
public:
    // Takes a reference on the data; without data the file makes multi-block storage of its own.
    MemoryFile(MemoryLabel label, MemoryFileData* data, FilePermission mode);
    ~MemoryFile() override;

    bool IsOpen() override { return m_Data != nullptr; }
    // Lets go of the data; true.
    bool Close() override;
    // A position at or past the end reads 0 bytes and succeeds, leaving the position alone.
    bool ReadAt(uint64_t position, uint64_t size, void* destination, uint64_t& bytesRead) override;
    bool Read(uint64_t size, void* destination, uint64_t& bytesRead) override;
    // True only when every byte was taken; the position advances by the bytes written either way.
    bool WriteAt(uint64_t position, uint64_t size, const void* source, uint64_t& bytesWritten) override;
    bool Write(uint64_t size, const void* source, uint64_t& bytesWritten) override;
    // Any target up to the size, the end itself included.
    bool Seek(uint64_t offset, FileOrigin origin) override;
    uint64_t GetPosition() override { return m_Position; }
    bool SetSize(uint64_t size) override;
    uint64_t GetSize() override;
    bool CanSeek() override { return true; }

    MemoryFileData* GetData() const { return m_Data; }

private:
    MemoryFileData* m_Data;
    FilePermission m_Mode;
    MemoryLabel m_Label;
    uint64_t m_Position;
};

// An entry over a memory file in the given mode whose storage is the bytes (see
// SingleBlockMemoryFileData); the entry owns the file. Open it with one FileAccessor.
void CreateMemoryFileEntry(MemoryLabel label, FilePermission mode, void* bytes, uint64_t size, bool takeOwnership,
                           FileEntry& entry);
