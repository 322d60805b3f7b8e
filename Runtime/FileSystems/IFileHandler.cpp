/*
 * Provides the path rules and the file operations shared by handlers whose open files are IFile
 * objects. Path questions all come down to BeginsWithRoot, while file operations fetch the IFile
 * from the entry's data and fail, or give 0, when there is none. This code never puts a file into
 * an entry, so opening one is up to the concrete handler.
 */
#include "Runtime/FileSystems/IFileHandler.h"

#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/IFile.h"

#include <cstring>

IFileHandler::IFileHandler(const char* root) : m_Root(root != nullptr ? root : "")
{
    // "pack/" is kept as "pack", and "/" becomes the empty root.
    if (!m_Root.empty() && m_Root.back() == '/')
        m_Root.pop_back();
}

bool IFileHandler::BeginsWithRoot(const char* path) const
{
    if (strncmp(path, m_Root.c_str(), m_Root.size()) != 0)
        return false;
    // The index is in range because the match above proves the path is at least as long as the
    // root. With root "pack", "pack/a" has '/' here and passes, while "package" has 'a' and is
    // refused.
    const char next = path[m_Root.size()];
    return m_Root.empty() || next == '\0' || next == '/';
}

bool IFileHandler::OwnsPath(const char* path)
{
    return BeginsWithRoot(path);
}

std::string IFileHandler::ToAbsolute(const char* path)
{
    return BeginsWithRoot(path) ? std::string(path) : AppendPathName(m_Root, path);
}

bool IFileHandler::IsAbsolute(const char* path)
{
    return BeginsWithRoot(path);
}

void IFileHandler::InitEntry(FileEntry& entry)
{
    entry.SetHandlers(this, this);
}

void IFileHandler::ReleaseEntry(FileEntry& entry)
{
    Close(entry);
}

const char* IFileHandler::GetLastPathComponent(const char* path)
{
    return FindLastPathComponent(path);
}

bool IFileHandler::ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    IFile* file = GetOpenFile(entry);
    if (file == nullptr || !file->ReadAt(position, size, buffer, bytesRead))
        return false;
    // A read that delivered nothing of a non-empty request has met the end.
    return bytesRead != 0 || size == 0;
}

bool IFileHandler::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    IFile* file = GetOpenFile(entry);
    if (file == nullptr || !file->Read(size, buffer, bytesRead))
        return false;
    // Same end rule as ReadAt: 2 bytes of 4 requested is a success, 0 of 4 is a failure.
    return bytesRead != 0 || size == 0;
}

bool IFileHandler::WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    IFile* file = GetOpenFile(entry);
    return file != nullptr && file->WriteAt(position, size, data, bytesWritten);
}

bool IFileHandler::Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    IFile* file = GetOpenFile(entry);
    return file != nullptr && file->Write(size, data, bytesWritten);
}

bool IFileHandler::Seek(FileEntry& entry, int64_t offset, FileOrigin origin)
{
    IFile* file = GetOpenFile(entry);
    if (file == nullptr)
        return false;
    // An IFile counts from the end backwards; a target before the start wraps past the size and
    // is refused there.
    switch (origin)
    {
    case kFileOriginCurrent: return file->Seek(static_cast<uint64_t>(offset), kFileOriginCurrent);
    // Turns the sign around for the IFile: -4 becomes 4, so a 100-byte file seeks to 96. Negating
    // after the cast keeps even the lowest int64_t value free of signed overflow. Targets past the
    // end are refused.
    case kFileOriginEnd: return offset <= 0 && file->Seek(0 - static_cast<uint64_t>(offset), kFileOriginEnd);
    // Other origins count as the start, where a negative offset has no target.
    default: return offset >= 0 && file->Seek(static_cast<uint64_t>(offset), kFileOriginBegin);
    }
}

uint64_t IFileHandler::GetPosition(FileEntry& entry)
{
    IFile* file = GetOpenFile(entry);
    return file != nullptr ? file->GetPosition() : 0;
}

bool IFileHandler::SetSize(FileEntry& entry, uint64_t size)
{
    IFile* file = GetOpenFile(entry);
    return file != nullptr && file->SetSize(size);
}
