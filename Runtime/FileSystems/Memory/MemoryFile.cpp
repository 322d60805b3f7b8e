/*
 * Adds a position, a permission mode and an open or closed state to storage that other files may
 * share. Read and Write go through ReadAt and WriteAt at the current position, and those two move
 * it. One counted reference on the storage is held until Close, after which m_Data is null and
 * reads, writes and resizes fail.
 */
#include "Runtime/FileSystems/Memory/MemoryFile.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/IFileAdapter.h"
#include "Runtime/FileSystems/Memory/MultiBlocksMemoryFileData.h"
#include "Runtime/FileSystems/Memory/SingleBlockMemoryFileData.h"

namespace
{
bool CanRead(FilePermission mode)
{
    return mode == kReadPermission || mode == kReadWritePermission;
}
}

MemoryFile::MemoryFile(MemoryLabel label, MemoryFileData* data, FilePermission mode)
    : m_Data(data),
      m_Mode(mode),
      m_Label(label),
      m_Position(0)
{
    // New storage already carries this file's one reference, so AddRef is called only for storage
    // handed in; Close gives up exactly one in both cases.
    if (m_Data != nullptr)
        m_Data->AddRef();
    else
        m_Data = KS_NEW(MultiBlocksMemoryFileData, label)(label, MultiBlocksMemoryFileData::kDefaultBlockSize);
}

MemoryFile::~MemoryFile()
{
    Close();
}

bool MemoryFile::Close()
{
    if (m_Data != nullptr)
        m_Data->Release(m_Label);
    // With the pointer null, a second Close, such as the destructor's after an explicit one,
    // releases nothing.
    m_Data = nullptr;
    return true;
}

bool MemoryFile::ReadAt(uint64_t position, uint64_t size, void* destination, uint64_t& bytesRead)
{
    bytesRead = 0;
    if (m_Data == nullptr || !CanRead(m_Mode))
        return false;
    if (position >= m_Data->GetSize())
        return true;
    bytesRead = m_Data->Read(position, size, destination);
    // Positioned reads move the position too: ReadAt(100, 20) that gets 20 bytes leaves the next
    // Read at 120.
    m_Position = position + bytesRead;
    return true;
}

bool MemoryFile::Read(uint64_t size, void* destination, uint64_t& bytesRead)
{
    return ReadAt(m_Position, size, destination, bytesRead);
}

bool MemoryFile::WriteAt(uint64_t position, uint64_t size, const void* source, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    if (m_Data == nullptr || m_Mode == kReadPermission)
        return false;
    bytesWritten = m_Data->Write(position, size, source);
    m_Position = position + bytesWritten;
    return bytesWritten == size;
}

bool MemoryFile::Write(uint64_t size, const void* source, uint64_t& bytesWritten)
{
    return WriteAt(m_Position, size, source, bytesWritten);
}

bool MemoryFile::Seek(uint64_t offset, FileOrigin origin)
{
    const uint64_t size = GetSize();
    uint64_t target = offset;
    if (origin == kFileOriginCurrent)
        target = m_Position + offset;
    else if (origin == kFileOriginEnd)
        target = size - offset;
    // For the end origin, unsigned wrap makes this one test enough: size 10 with offset 12 gives a
    // huge target and is refused, while offset 4 gives 6.
    if (target > size)
        return false;
    m_Position = target;
    return true;
}

bool MemoryFile::SetSize(uint64_t size)
{
    if (m_Data == nullptr || m_Mode == kReadPermission)
        return false;
    // The position is left alone, so after a cut below it a Read there gives 0 bytes.
    m_Data->SetSize(size);
    return true;
}

uint64_t MemoryFile::GetSize()
{
    return m_Data != nullptr ? m_Data->GetSize() : 0;
}

void CreateMemoryFileEntry(MemoryLabel label, FilePermission mode, void* bytes, uint64_t size, bool takeOwnership,
                           FileEntry& entry)
{
    SingleBlockMemoryFileData* data = KS_NEW(SingleBlockMemoryFileData, label)(label, bytes, size, takeOwnership);
    MemoryFile* file = KS_NEW(MemoryFile, label)(label, data, mode);
    // The file took its own reference, so dropping the creator's leaves the file as sole owner of
    // the storage.
    data->Release(label);
    CreateIFileEntry(label, file, true, entry);
}
