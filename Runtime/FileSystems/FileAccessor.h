#pragma once

#include "Runtime/FileSystems/FileEntry.h"

#include <cstdint>

// One use of a file: an own copy of the entry, opened once, read or written, closed (the destructor
// closes it too). Every operation goes to the accessor handler of the entry and fails without one.
class FileAccessor
{
public:
    FileAccessor();
    virtual ~FileAccessor();
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    // Copies the entry, marks the accessor opened and opens the copy; the handler's result.
    bool Open(const FileEntry& entry, FilePermission permission, uint32_t options);
    bool Open(const char* path, FilePermission permission, uint32_t options);
    bool Read(uint64_t size, void* buffer, uint64_t& bytesRead);
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead);
    bool Write(uint64_t size, const void* data, uint64_t& bytesWritten);
    bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten);
    bool Seek(int64_t offset, FileOrigin origin);
    uint64_t GetPosition();
    bool SetSize(uint64_t size);
    uint64_t GetSize();
    // True when no open was attempted; else the handler's close (the accessor stays marked opened).
    bool Close();

    FileEntry& GetEntry() { return m_Entry; }

private:
    FileEntry m_Entry;
    bool m_Opened;
};

// Opens the accessor; while that fails and more than one retry remains, sleeps for the delay and
// tries again (5 retries: at most 5 attempts and 4 sleeps; 0 or 1: a single attempt).
bool OpenWithRetry(FileAccessor& accessor, const FileEntry& entry, FilePermission permission, int retries,
                   double delaySeconds);

// A longer-lived open file of the engine: the entry it was opened on, the open accessor and the
// position it has read or written up to.
class File
{
public:
    // Options bit: retry a failing open up to 5 times, 0.2 s apart.
    static constexpr uint32_t kOpenRetry = 0x2;

    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Drops what the file held and opens the entry; on failure the file is closed.
    bool Open(const FileEntry& entry, FilePermission permission, uint32_t options);
    bool Open(const char* path, FilePermission permission, uint32_t options);
    // Closes the accessor and frees entry and accessor; false only when the close failed. A lock
    // taken with Lock is let go with the entry.
    bool Close();
    bool IsOpen() const { return m_Entry != nullptr && m_Accessor != nullptr; }
    // Bytes read; the position advances by them.
    uint64_t Read(void* buffer, uint64_t size);
    // Bytes read at the position; the position becomes the end of what was read.
    uint64_t ReadAt(uint64_t position, void* buffer, uint64_t size);
    // True only when every byte was written; the position advances by the bytes written either way.
    bool Write(const void* buffer, uint64_t size);
    uint64_t GetFileLength();
    // An advisory lock through the file's own entry (the local handler opens a second stream on it).
    bool Lock(FileLockMode mode);
    uint64_t GetPosition() const { return m_Position; }

private:
    void FreeEntry();
    void FreeAccessor();

    FileEntry* m_Entry;
    FileAccessor* m_Accessor;
    uint64_t m_Position;
};
