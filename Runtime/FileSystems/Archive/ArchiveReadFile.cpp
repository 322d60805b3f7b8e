/*
 * Serves reads of one archive node by shifting node-relative positions by the node's offset and
 * passing them to a shared ArchiveStorageReader. The constructor's reference and file open are
 * paired with one release and one close in Close, and a null reader marks the file as closed. Read
 * continues from the position that ReadAt and Seek leave behind.
 */
#include "Runtime/FileSystems/Archive/ArchiveReadFile.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageReader.h"

#include <algorithm>

// The node is held by reference, so it must outlive this object.
ArchiveReadFile::ArchiveReadFile(ArchiveStorageReader& reader, const ArchiveNode& node)
    : m_Reader(&reader),
      m_Node(node),
      m_Position(0)
{
    m_Reader->AddRef();
    if (!m_Reader->OpenFile())
    {
        m_Reader->Release(MemoryLabel::File);
        m_Reader = nullptr;
    }
}

ArchiveReadFile::~ArchiveReadFile()
{
    Close();
}

bool ArchiveReadFile::Close()
{
    if (m_Reader == nullptr)
        return true;
    // The file is closed while the reference is still held, since the release may be the last one.
    m_Reader->CloseFile();
    m_Reader->Release(MemoryLabel::File);
    m_Reader = nullptr;
    return true;
}

bool ArchiveReadFile::ReadAt(uint64_t position, uint64_t size, void* destination, uint64_t& bytesRead)
{
    bytesRead = 0;
    if (m_Reader == nullptr || position >= m_Node.size)
        return false;
    // With a 100-byte node, 20 bytes asked at 90 become 10; the check above keeps the subtraction
    // from wrapping.
    const uint64_t wanted = std::min(size, m_Node.size - position);
    uint64_t got = 0;
    // Set before the read, so a failed read leaves the position at the requested offset.
    m_Position = position;
    if (!m_Reader->Read(m_Node.offset + position, wanted, destination, got))
        return false;
    // A mounted archive is complete: bytes missing from inside a node mean a damaged file.
    KS_ERROR_RETURN_IF(got != wanted, false, "Archive file is truncated: read %llu of %llu bytes of '%s' at %llu in %s",
                       static_cast<unsigned long long>(got), static_cast<unsigned long long>(wanted),
                       m_Node.path.c_str(), static_cast<unsigned long long>(position), m_Reader->GetPath());
    bytesRead = got;
    m_Position = position + got;
    return true;
}

bool ArchiveReadFile::Read(uint64_t size, void* destination, uint64_t& bytesRead)
{
    return ReadAt(m_Position, size, destination, bytesRead);
}

bool ArchiveReadFile::WriteAt(uint64_t, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool ArchiveReadFile::Write(uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool ArchiveReadFile::SetSize(uint64_t)
{
    return false;
}

bool ArchiveReadFile::Seek(uint64_t offset, FileOrigin origin)
{
    uint64_t target = offset;
    if (origin == kFileOriginCurrent)
        target = m_Position + offset;
    else if (origin == kFileOriginEnd)
        target = m_Node.size - offset;
    // For 100 bytes, 1 from the end gives 99; 101 wraps to a huge value and is refused, leaving
    // the position unchanged.
    if (target >= m_Node.size)
        return false;
    m_Position = target;
    return true;
}

uint64_t ArchiveReadFile::GetSize()
{
    return m_Node.size;
}
