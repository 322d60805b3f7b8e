/*
 * Reads and writes the basic values of the archive format through a FileAccessor: big-endian
 * integers, zero-terminated strings and the node records built from them. Each call works at the
 * current file position and moves it on, so fields must be read in the order they were written. A
 * short transfer counts as failure.
 */
#include "Runtime/FileSystems/Archive/ArchiveStreamIO.h"

#include "Runtime/FileSystems/FileAccessor.h"

#include <cstdint>

namespace
{
template<class T>
bool ReadBigEndian(FileAccessor& file, T& value)
{
    uint8_t bytes[sizeof(T)];
    uint64_t bytesRead = 0;
    if (!file.Read(sizeof(T), bytes, bytesRead) || bytesRead != sizeof(T))
        return false;
    // Each byte pushes the earlier ones up by 8 bits, whatever the byte order of the machine: 0x01
    // then 0x02 gives 0x0102, or 258. The caller's value changes only on success.
    T result = 0;
    for (uint8_t byte : bytes)
        result = static_cast<T>((result << 8) | byte);
    value = result;
    return true;
}

template<class T>
bool WriteBigEndian(FileAccessor& file, T value)
{
    uint8_t bytes[sizeof(T)];
    // The highest byte goes first: for a 32-bit value the shifts are 24, 16, 8 and 0.
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * (sizeof(T) - 1 - i)));
    uint64_t bytesWritten = 0;
    return file.Write(sizeof(T), bytes, bytesWritten) && bytesWritten == sizeof(T);
}
}

bool ReadBigEndianUInt16(FileAccessor& file, uint16_t& value)
{
    return ReadBigEndian(file, value);
}

bool ReadBigEndianUInt32(FileAccessor& file, uint32_t& value)
{
    return ReadBigEndian(file, value);
}

bool ReadBigEndianUInt64(FileAccessor& file, uint64_t& value)
{
    return ReadBigEndian(file, value);
}

ArchiveReadResult ReadCString(FileAccessor& file, std::string& text, uint64_t maxLength)
{
    text.clear();
    for (;;)
    {
        // Reading one byte at a time leaves the position right behind the terminator, where the
        // next field starts.
        char character;
        uint64_t bytesRead = 0;
        if (!file.Read(1, &character, bytesRead) || bytesRead != 1)
            return ArchiveReadResult::kShortRead;
        if (character == '\0')
            return ArchiveReadResult::kSuccess;
        // Checked after the terminator, so a text of exactly maxLength characters passes: with a
        // limit of 3, "abc" is accepted and "abcd" fails at the "d".
        if (text.size() == maxLength)
        {
            // What was read is no whole text; it must not pass for one.
            text.clear();
            return ArchiveReadResult::kInvalid;
        }
        text.push_back(character);
    }
}

bool WriteBigEndianUInt16(FileAccessor& file, uint16_t value)
{
    return WriteBigEndian(file, value);
}

bool WriteBigEndianUInt32(FileAccessor& file, uint32_t value)
{
    return WriteBigEndian(file, value);
}

bool WriteBigEndianUInt64(FileAccessor& file, uint64_t value)
{
    return WriteBigEndian(file, value);
}

bool WriteCString(FileAccessor& file, const std::string& text)
{
    uint64_t bytesWritten = 0;
    // The extra byte is the terminator that ReadCString stops at.
    return file.Write(text.size() + 1, text.c_str(), bytesWritten) && bytesWritten == text.size() + 1;
}

ArchiveReadResult ReadNodeRecords(FileAccessor& file, uint32_t count, ArchiveDirectory& directory, uint64_t end)
{
    // After a failure the directory holds the records read before it, so callers must go by the
    // result.
    directory.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        ArchiveNode node;
        if (!ReadBigEndianUInt64(file, node.offset) || !ReadBigEndianUInt64(file, node.size) ||
            !ReadBigEndianUInt32(file, node.flags))
            return ArchiveReadResult::kShortRead;
        const ArchiveReadResult path = ReadCString(file, node.path);
        if (path != ArchiveReadResult::kSuccess)
            return path;
        // A record past the table's declared size is not part of it, whatever bytes follow.
        if (file.GetPosition() > end)
            return ArchiveReadResult::kInvalid;
        directory.push_back(std::move(node));
    }
    return ArchiveReadResult::kSuccess;
}

bool SeekToPosition(FileAccessor& file, uint64_t position)
{
    // Seek takes a signed offset. A larger position would turn negative in the cast, so it is
    // refused first.
    return position <= static_cast<uint64_t>(INT64_MAX) && file.Seek(static_cast<int64_t>(position), kFileOriginBegin);
}
