#include "Runtime/FileSystems/FileAccessor.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/FileSystems/FileSystemHandler.h"

FileAccessor::FileAccessor() : m_Opened(false) {}

FileAccessor::~FileAccessor()
{
    if (m_Opened && m_Entry.GetAccessorHandler() != nullptr)
        m_Entry.GetAccessorHandler()->Close(m_Entry);
}

bool FileAccessor::Open(const FileEntry& entry, FilePermission permission, uint32_t options)
{
    m_Entry.CopyFrom(entry);
    m_Opened = true;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Open(m_Entry, permission, options);
}

bool FileAccessor::Open(const char* path, FilePermission permission, uint32_t options)
{
    const FileEntry entry(path);
    return Open(entry, permission, options);
}

bool FileAccessor::Read(uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Read(m_Entry, size, buffer, bytesRead);
}

bool FileAccessor::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->ReadAt(m_Entry, position, size, buffer, bytesRead);
}

bool FileAccessor::Write(uint64_t size, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Write(m_Entry, size, data, bytesWritten);
}

bool FileAccessor::WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->WriteAt(m_Entry, position, size, data, bytesWritten);
}

bool FileAccessor::Seek(int64_t offset, FileOrigin origin)
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Seek(m_Entry, offset, origin);
}

uint64_t FileAccessor::GetPosition()
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr ? handler->GetPosition(m_Entry) : 0;
}

bool FileAccessor::SetSize(uint64_t size)
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->SetSize(m_Entry, size);
}

uint64_t FileAccessor::GetSize()
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr ? handler->GetSize(m_Entry) : 0;
}

bool FileAccessor::Close()
{
    if (!m_Opened)
        return true;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Close(m_Entry);
}

bool OpenWithRetry(FileAccessor& accessor, const FileEntry& entry, FilePermission permission, int retries,
                   double delaySeconds)
{
    bool opened = accessor.Open(entry, permission, 0);
    while (!opened && retries > 1)
    {
        Thread::Sleep(delaySeconds);
        --retries;
        opened = accessor.Open(entry, permission, 0);
    }
    return opened;
}

File::File() : m_Entry(nullptr), m_Accessor(nullptr), m_Position(0) {}

File::~File()
{
    FreeEntry();
    FreeAccessor();
}

void File::FreeEntry()
{
    KS_DELETE(m_Entry, MemoryLabel::Resource);
    m_Entry = nullptr;
}

void File::FreeAccessor()
{
    KS_DELETE(m_Accessor, MemoryLabel::Resource);
    m_Accessor = nullptr;
}

bool File::Open(const FileEntry& entry, FilePermission permission, uint32_t options)
{
    FreeEntry();
    if (m_Accessor != nullptr)
        m_Accessor->Close();
    FreeAccessor();
    m_Position = 0;

    m_Entry = KS_NEW(FileEntry, MemoryLabel::Resource)(entry);
    m_Accessor = KS_NEW(FileAccessor, MemoryLabel::Resource)();
    const int retries = (options & kOpenRetry) != 0 ? 5 : 0;
    if (OpenWithRetry(*m_Accessor, *m_Entry, permission, retries, 0.2))
        return true;
    Close();
    return false;
}

bool File::Open(const char* path, FilePermission permission, uint32_t options)
{
    const FileEntry entry(path);
    return Open(entry, permission, options);
}

bool File::Close()
{
    bool closed = true;
    if (m_Accessor != nullptr && !m_Accessor->Close())
    {
        ErrorStringF("Closing file %s", m_Accessor->GetEntry().GetPath());
        closed = false;
    }
    FreeEntry();
    FreeAccessor();
    return closed;
}

uint64_t File::Read(void* buffer, uint64_t size)
{
    if (m_Accessor == nullptr)
        return 0;
    uint64_t bytesRead = 0;
    m_Accessor->Read(size, buffer, bytesRead);
    m_Position += bytesRead;
    return bytesRead;
}

uint64_t File::ReadAt(uint64_t position, void* buffer, uint64_t size)
{
    if (m_Accessor == nullptr)
        return 0;
    uint64_t bytesRead = 0;
    m_Accessor->ReadAt(position, size, buffer, bytesRead);
    m_Position = position + bytesRead;
    return bytesRead;
}

bool File::Write(const void* buffer, uint64_t size)
{
    if (m_Accessor == nullptr)
        return false;
    uint64_t bytesWritten = 0;
    const bool written = m_Accessor->Write(size, buffer, bytesWritten);
    m_Position += bytesWritten;
    return written && bytesWritten == size;
}

uint64_t File::GetFileLength()
{
    return m_Entry != nullptr ? m_Entry->GetSize() : 0;
}

bool File::Lock(FileLockMode mode)
{
    return m_Entry != nullptr && m_Entry->Lock(mode);
}
