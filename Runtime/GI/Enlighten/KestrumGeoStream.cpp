/*
 * Serves the kit's reads from a cached file page where possible and straight from the file
 * otherwise.
 */
#include "Runtime/GI/Enlighten/KestrumGeoStream.h"

#include "Runtime/FileSystems/FileAccessor.h"

#include <cstring>

size_t KestrumGeoStream::Read(void* destination, size_t elementSize, size_t elementCount)
{
    uint64_t length = uint64_t(elementSize) * uint64_t(elementCount);
    if (length == 0)
        return 0;
    uint64_t end = m_Position + length;
    bool inWindow = m_Position >= m_WindowStart && end <= m_WindowStart + m_WindowLength;
    uint64_t pageStart = m_Position - m_Position % kPageSize;
    // At position 4090, 4 bytes end at 4094 and load page 0; 10 bytes would end at 4100 and go to
    // the file.
    if (!inWindow && end <= pageStart + kPageSize)
    {
        uint64_t read = 0;
        if (!m_File.ReadAt(pageStart, kPageSize, m_Page, read))
        {
            // The failed read may have overwritten part of the page, so the old window no longer
            // counts.
            m_WindowLength = 0;
            m_Ok = false;
            return 0;
        }
        m_WindowStart = pageStart;
        m_WindowLength = read;
        // The last page of a file can come back short; a request beyond it falls through to the
        // direct read.
        inWindow = end <= m_WindowStart + m_WindowLength;
    }
    if (inWindow)
    {
        std::memcpy(destination, m_Page + (m_Position - m_WindowStart), length);
        m_Position = end;
        return elementCount;
    }
    uint64_t read = 0;
    if (!m_File.ReadAt(m_Position, length, destination, read) || read < length)
    {
        m_Ok = false;
        // Ten bytes read of 4-byte elements count as 2.
        return static_cast<size_t>(read / elementSize);
    }
    m_Position = end;
    return elementCount;
}

bool KestrumGeoStream::Seek(int64_t position)
{
    m_Position = static_cast<uint64_t>(position);
    return true;
}
