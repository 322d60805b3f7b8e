#pragma once

#include <cstddef>
#include <cstdint>

class FileSystemHandler;
class FileAccessorHandler;

// Why the last file operation on an entry failed.
enum FileSystemError : int32_t
{
    kFileErrorNone = 0,
    kFileErrorNotFound = 1,      // ENOENT
    kFileErrorAccessDenied = 9,  // EPERM, EACCES
    kFileErrorCrossDevice = 10,  // EXDEV, or a move between entries of different handlers
    kFileErrorFailed = 14,       // any other platform error
    kFileErrorNotSupported = 15, // the handler does not implement the operation
};

// 0 -> 0, EPERM/EACCES -> 9, ENOENT -> 1, EXDEV -> 10, anything else -> 14.
FileSystemError FileSystemErrorFromErrno(int error);

// Open modes.
enum FilePermission : int32_t
{
    kReadPermission = 0,      // read an existing file
    kWritePermission = 1,     // create or truncate, write
    kReadWritePermission = 2, // read and write an existing file, created when missing
    kAppendPermission = 3,    // create when missing, writes go to the end
};

enum FileOrigin : int32_t
{
    kFileOriginBegin = 1,
    kFileOriginCurrent = 2,
    kFileOriginEnd = 3,
};

// Whether a folder operation reaches into sub-folders (a non-recursive delete refuses a folder
// that is not empty; a non-recursive listing lists the folder's own items).
enum class Recursion
{
    kNonRecursive,
    kRecursive,
};

// The values of the POSIX advisory-lock operations.
enum FileLockMode : int32_t
{
    kFileLockShared = 1,
    kFileLockExclusive = 2,
    kFileUnlock = 8,
};

// Filter flags of folder listings (0 keeps everything).
enum FileEnumerationFlags : uint32_t
{
    kEnumSkipHiddenFiles = 0x2,
    kEnumSkipHiddenDirectories = 0x4,
    kEnumSkipFiles = 0x8,
    kEnumSkipDirectories = 0x10,
    kEnumSkipIgnoredNames = 0x20,   // names starting with ".", "cvs" in any case, names ending in "~"
    kEnumSkipTemporaryFiles = 0x40, // non-directories ending in ".tmp" in any case
};

// A path bound to the handler that serves it. Every file operation builds one, normally on the
// stack; the path is held inline, so resolving a path allocates nothing.
//
// Paths of kPathBufferSize bytes or more are refused rather than cut (a cut path could name a
// different file): the entry is left empty, without a handler, with kFileErrorFailed recorded, so
// every operation on it fails.
class FileEntry
{
public:
    static constexpr size_t kPathBufferSize = 1040;

    FileEntry();
    explicit FileEntry(const char* path);
    // The copy takes the path and the handlers, starts without open state and without an error,
    // and is bound again by its handler.
    FileEntry(const FileEntry& other);
    FileEntry& operator=(const FileEntry& other);
    ~FileEntry();

    // Releases what the entry held, stores the path with "\" turned into "/" and binds it to the
    // handler that the file system chooses for the path as passed in.
    void Set(const char* path);
    void CopyFrom(const FileEntry& other);
    // Releases what the entry held; empty path, no handlers, no data, error 0.
    void Clear();
    // Lets the handler release per-entry state (an open stream) and forgets the handlers.
    void Release();
    // Stores the path (with "/" separators) without binding a handler, as listing records hold it.
    // False, with the entry empty and the error recorded, when the path is too long.
    bool SetPathOnly(const char* path);

    const char* GetPath() const { return m_Path; }
    // The text after the last "/", else after the last "\", else the whole path.
    const char* GetLastPathComponent() const;

    FileSystemHandler* GetHandler() const { return m_Handler; }
    FileAccessorHandler* GetAccessorHandler() const { return m_AccessorHandler; }
    void SetHandlers(FileSystemHandler* handler, FileAccessorHandler* accessorHandler)
    {
        m_Handler = handler;
        m_AccessorHandler = accessorHandler;
    }
    // The accessor handler's open state (a C stream for local files); null when nothing is open.
    void* GetData() const { return m_Data; }
    void SetData(void* data) { m_Data = data; }
    FileSystemError GetLastError() const { return m_LastError; }
    void SetLastError(FileSystemError error) { m_LastError = error; }

    // The handler operations of the same names; false (or 0) without a handler.
    bool Exists();
    bool IsDirectory();
    // Exists and is no folder.
    bool IsFile();
    // A directory that exists.
    bool DirectoryExists();
    bool IsLocked();
    bool CreateDirectory();
    bool Delete(Recursion recursion);
    bool SetFileFlags(uint32_t mask, uint32_t value);
    bool Lock(FileLockMode mode);
    uint64_t GetSize();

private:
    // Copies the path in, or refuses it; resets handlers, data and error either way.
    bool StorePath(const char* path);

    char m_Path[kPathBufferSize];
    FileSystemHandler* m_Handler;
    FileAccessorHandler* m_AccessorHandler;
    void* m_Data;
    FileSystemError m_LastError;
};

// The text after the last "/", else after the last "\", else the whole path; inside the path.
const char* FindLastPathComponent(const char* path);
