/*
 * Ties a path to the handler that serves it and forwards file operations to that handler. Setting
 * or copying an entry first releases the old binding, then stores the path and lets the handler's
 * InitEntry complete the new one; destruction releases it again. Size queries go to the accessor
 * handler, the other file operations to the main handler. The listing filter at the end works on
 * finished records and calls no handler.
 */
#include "Runtime/FileSystems/FileEntry.h"
#include "Runtime/FileSystems/FileEntryInfo.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/FileSystems/FileSystemHandler.h"

#include <cerrno>
#include <cstring>

FileSystemError FileSystemErrorFromErrno(int error)
{
    switch (error)
    {
    case 0: return kFileErrorNone;
    case EPERM:
    case EACCES: return kFileErrorAccessDenied;
    case ENOENT: return kFileErrorNotFound;
    case EXDEV: return kFileErrorCrossDevice;
    default: return kFileErrorFailed;
    }
}

// The other constructors delegate here because Set and CopyFrom begin with Release, which reads
// m_Handler.
FileEntry::FileEntry() : m_Handler(nullptr), m_AccessorHandler(nullptr), m_Data(nullptr), m_LastError(kFileErrorNone)
{
    m_Path[0] = '\0';
}

FileEntry::FileEntry(const char* path) : FileEntry()
{
    Set(path);
}

FileEntry::FileEntry(const FileEntry& other) : FileEntry()
{
    CopyFrom(other);
}

FileEntry& FileEntry::operator=(const FileEntry& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

FileEntry::~FileEntry()
{
    Release();
}

bool FileEntry::StorePath(const char* path)
{
    m_Handler = nullptr;
    m_AccessorHandler = nullptr;
    m_Data = nullptr;
    m_LastError = kFileErrorNone;
    const size_t length = path != nullptr ? strlen(path) : 0;
    // The terminator needs a byte too: a path of 1039 bytes fits, one of 1040 is refused.
    if (length >= kPathBufferSize)
    {
        m_Path[0] = '\0';
        m_LastError = kFileErrorFailed;
        ErrorStringF("Path of %zu bytes is too long for a file operation: %.64s...", length, path);
        return false;
    }
    if (length != 0)
        memcpy(m_Path, path, length);
    m_Path[length] = '\0';
    ConvertBackslashes(m_Path);
    return true;
}

void FileEntry::Set(const char* path)
{
    Release();
    if (!StorePath(path))
        return;
    FileSystem* fileSystem = GetFileSystem();
    // Without a file system or a matching handler the path stays stored but unbound, and the error
    // stays kFileErrorNone.
    FileSystemHandler* handler = fileSystem != nullptr ? fileSystem->FindHandler(path) : nullptr;
    if (handler != nullptr)
        handler->InitEntry(*this);
}

bool FileEntry::SetPathOnly(const char* path)
{
    Release();
    return StorePath(path);
}

void FileEntry::CopyFrom(const FileEntry& other)
{
    // Must come before Release, which would clear the very handlers about to be copied.
    if (this == &other)
        return;
    Release();
    const size_t length = strlen(other.m_Path);
    memcpy(m_Path, other.m_Path, length + 1);
    m_Handler = other.m_Handler;
    m_AccessorHandler = other.m_AccessorHandler;
    // Open state stays with the other entry; sharing the pointer would have both entries release
    // the same stream.
    m_Data = nullptr;
    m_LastError = kFileErrorNone;
    if (m_Handler != nullptr)
        m_Handler->InitEntry(*this);
}

void FileEntry::Clear()
{
    Release();
    m_Path[0] = '\0';
    m_LastError = kFileErrorNone;
}

void FileEntry::Release()
{
    // The handler is called while m_Data is still set, so it can reach the open state. Clearing
    // the fields afterwards makes a second Release do nothing.
    if (m_Handler != nullptr)
        m_Handler->ReleaseEntry(*this);
    m_Handler = nullptr;
    m_AccessorHandler = nullptr;
    m_Data = nullptr;
}

const char* FindLastPathComponent(const char* path)
{
    // A "/" wins even when a "\" follows it: "a/b\c" gives "b\c". A path ending in "/" gives an
    // empty name.
    const char* slash = strrchr(path, '/');
    if (slash != nullptr)
        return slash + 1;
    const char* backslash = strrchr(path, '\\');
    if (backslash != nullptr)
        return backslash + 1;
    return path;
}

const char* FileEntry::GetLastPathComponent() const
{
    return FindLastPathComponent(m_Path);
}

bool FileEntry::Exists()
{
    return m_Handler != nullptr && m_Handler->Exists(*this);
}

bool FileEntry::IsDirectory()
{
    return m_Handler != nullptr && m_Handler->IsDirectory(*this);
}

bool FileEntry::IsFile()
{
    return m_Handler != nullptr && m_Handler->IsFile(*this);
}

bool FileEntry::DirectoryExists()
{
    return m_Handler != nullptr && m_Handler->IsDirectory(*this) && m_Handler->Exists(*this);
}

bool FileEntry::IsLocked()
{
    return m_Handler != nullptr && m_Handler->IsLocked(*this);
}

bool FileEntry::CreateDirectory()
{
    return m_Handler != nullptr && m_Handler->CreateDirectory(*this);
}

bool FileEntry::Delete(Recursion recursion)
{
    return m_Handler != nullptr && m_Handler->Delete(*this, recursion);
}

bool FileEntry::SetFileFlags(uint32_t mask, uint32_t value)
{
    return m_Handler != nullptr && m_Handler->SetFileFlags(*this, mask, value);
}

bool FileEntry::Lock(FileLockMode mode)
{
    return m_Handler != nullptr && m_Handler->Lock(*this, mode);
}

uint64_t FileEntry::GetSize()
{
    // A result of 0 can mean an empty file or an entry without an accessor handler.
    return m_AccessorHandler != nullptr ? m_AccessorHandler->GetSize(*this) : 0;
}

bool PassesEnumerationFilter(const FileEntryInfo& info, uint32_t flags)
{
    if (flags == 0)
        return true;
    if (info.isDirectory)
    {
        // Hidden and visible items answer to separate flags: 0x10 alone drops visible folders but
        // keeps hidden ones, so dropping both takes 0x14.
        if ((flags & (info.isHidden ? kEnumSkipHiddenDirectories : kEnumSkipDirectories)) != 0)
            return false;
    }
    else if ((flags & (info.isHidden ? kEnumSkipHiddenFiles : kEnumSkipFiles)) != 0)
        return false;

    const char* name = info.entry.GetLastPathComponent();
    const size_t length = strlen(name);
    if ((flags & kEnumSkipIgnoredNames) != 0)
    {
        // The length check keeps an empty name, as from a path ending in "/", from being read one
        // byte before its start.
        if (name[0] == '.' || StrICmp(name, "cvs") == 0 || (length != 0 && name[length - 1] == '~'))
            return false;
    }
    if ((flags & kEnumSkipTemporaryFiles) != 0 && !info.isDirectory &&
        StringEndsWithCaseInsensitive(name, length, ".tmp", 4))
        return false;
    return true;
}
