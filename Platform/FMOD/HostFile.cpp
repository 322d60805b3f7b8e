/*
 * Reads a byte window of one file through a table of open, close, read and seek callbacks, with a
 * C stdio set as the default. Open fixes the window, and Read and Seek then work in positions
 * relative to its start. The first Read seeks the handle to the window, because opening leaves it
 * where the callback put it.
 */
#include "Platform/FMOD/KitObjects.h"

#include <cstdio>

namespace akit::detail
{
namespace
{
// The kit's own file access, for a host that gives none.
Result StdioOpen(const char* name, int, unsigned int* fileSize, void** handle, void**)
{
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return kErrFileNotFound;
    if (std::fseek(file, 0, SEEK_END) != 0)
    {
        std::fclose(file);
        return kErrFileBad;
    }
    long size = std::ftell(file);
    if (size < 0 || uint64_t(size) > UINT32_MAX || std::fseek(file, 0, SEEK_SET) != 0)
    {
        std::fclose(file);
        return kErrFileBad;
    }
    *fileSize = static_cast<unsigned int>(size);
    *handle = file;
    return kOk;
}

Result StdioClose(void* handle, void*)
{
    return handle && std::fclose(static_cast<FILE*>(handle)) == 0 ? kOk : kErrFileBad;
}

Result StdioRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void*)
{
    if (!handle)
        return kErrInvalidHandle;
    size_t got = std::fread(buffer, 1, size, static_cast<FILE*>(handle));
    *bytesRead = static_cast<unsigned int>(got);
    if (got < size && std::ferror(static_cast<FILE*>(handle)))
        return kErrFileBad;
    // A short read still reports its byte count, so the caller can use the tail that came with the
    // end-of-file result.
    return got < size ? kErrFileEof : kOk;
}

Result StdioSeek(void* handle, unsigned int position, void*)
{
    if (!handle)
        return kErrInvalidHandle;
    return std::fseek(static_cast<FILE*>(handle), long(position), SEEK_SET) == 0 ? kOk : kErrFileBad;
}
}

FileIo DefaultFileIo()
{
    FileIo io;
    io.open = StdioOpen;
    io.close = StdioClose;
    io.read = StdioRead;
    io.seek = StdioSeek;
    return io;
}

HostFile::~HostFile()
{
    if (m_Handle)
        m_Io.close(m_Handle, m_Io.userData);
}

Result HostFile::Open(const char* name, uint64_t offset, uint64_t length)
{
    unsigned int fileSize = 0;
    // The callback gets the address of this object's own userData, so a value it stores there
    // reaches the later read, seek and close calls.
    Result result = m_Io.open(name, 0, &fileSize, &m_Handle, &m_Io.userData);
    if (result != kOk)
    {
        // Keeps the destructor from closing a handle that was never opened.
        m_Handle = nullptr;
        return result;
    }
    // A window that reaches past the end of the file is damaged data, not a shorter sound.
    if (offset > fileSize || length > fileSize - offset)
        return kErrFileBad;
    m_Offset = offset;
    // With a 1000-byte file and offset 900, length 0 gives a size of 100.
    m_Size = length ? length : fileSize - offset;
    m_Sought = false;
    return kOk;
}

Result HostFile::Read(void* buffer, size_t size, size_t* bytesRead)
{
    *bytesRead = 0;
    if (!m_Sought)
    {
        Result result = Seek(m_Position);
        if (result != kOk)
            return result;
    }
    // Seek refuses positions past m_Size, so the subtraction cannot wrap. At position 90 of 100, a
    // request for 40 bytes wants 10 and ends in kErrFileEof.
    size_t want = static_cast<size_t>(std::min<uint64_t>(size, m_Size - m_Position));
    uint8_t* out = static_cast<uint8_t*>(buffer);
    while (*bytesRead < want)
    {
        const unsigned int chunk = static_cast<unsigned int>(std::min<size_t>(want - *bytesRead, 1u << 30));
        unsigned int got = 0;
        Result result = m_Io.read(m_Handle, out + *bytesRead, chunk, &got, m_Io.userData);
        *bytesRead += std::min(got, chunk);
        // Clamped to the chunk, so a callback that overstates its count cannot move the position
        // past the window.
        m_Position += std::min(got, chunk);
        if (result == kErrFileEof || got == 0)
            break;
        if (result != kOk)
            return result;
    }
    return *bytesRead < size ? kErrFileEof : kOk;
}

Result HostFile::Seek(uint64_t position)
{
    if (position > m_Size)
        return kErrFileCouldNotSeek;
    const uint64_t absolute = m_Offset + position;
    if (absolute > UINT32_MAX)
        return kErrFileCouldNotSeek;
    Result result = m_Io.seek(m_Handle, static_cast<unsigned int>(absolute), m_Io.userData);
    if (result != kOk)
        return result;
    // Changed only after the callback succeeds, so a failed seek keeps the old position.
    m_Position = position;
    m_Sought = true;
    return kOk;
}
}
