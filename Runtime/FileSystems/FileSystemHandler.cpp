/*
 * Supplies the fallback behaviour of the optional operations, so a concrete handler overrides just
 * what it supports. IsFile and ForceDelete are built on the handler's own virtual methods; the
 * others fail without touching a file.
 */
#include "Runtime/FileSystems/FileSystemHandler.h"

bool FileSystemHandler::GetParentDirectory(const char*, std::string&)
{
    return false;
}

const char* FileSystemHandler::GetLastPathComponent(const char*)
{
    return nullptr;
}

bool FileSystemHandler::IsFile(FileEntry& entry)
{
    // Exists comes first: a missing entry is no folder either, and would otherwise pass as a file.
    return Exists(entry) && !IsDirectory(entry);
}

bool FileSystemHandler::IsSymLink(FileEntry& entry)
{
    entry.SetLastError(kFileErrorNotSupported);
    return false;
}

FileTimeStamp FileSystemHandler::GetLastModificationTime(FileEntry& entry)
{
    entry.SetLastError(kFileErrorNotSupported);
    FileTimeStamp time;
    // The caller receives a time even on failure, so it must hold a defined value.
    time.Clear();
    return time;
}

bool FileSystemHandler::IsLocked(FileEntry& entry)
{
    entry.SetLastError(kFileErrorNotSupported);
    return false;
}

bool FileSystemHandler::SetFileFlags(FileEntry&, uint32_t, uint32_t)
{
    return false;
}

bool FileSystemHandler::CreateAsFile(FileEntry&)
{
    return false;
}

bool FileSystemHandler::ForceDelete(FileEntry& entry)
{
    // The result is dropped, so true does not prove that the entry is gone; use Delete where that
    // matters.
    Delete(entry, Recursion::kRecursive);
    return true;
}

bool FileSystemHandler::ResolveSymLink(FileEntry& entry, FileEntry&)
{
    entry.SetLastError(kFileErrorNotSupported);
    return false;
}

bool FileSystemHandler::CopyPermissions(FileEntry& from, FileEntry&)
{
    from.SetLastError(kFileErrorNotSupported);
    return false;
}

bool FileSystemHandler::Copy(FileEntry& from, FileEntry&)
{
    from.SetLastError(kFileErrorNotSupported);
    return false;
}

bool FileSystemHandler::Move(FileEntry& from, FileEntry&)
{
    from.SetLastError(kFileErrorNotSupported);
    return false;
}
