#pragma once

// The floors under the loading benchmarks: a serialized file parsed by plain code on the system
// heap, without the engine's types (format 17, little-endian; stored layouts are skipped).

#include "Benchmarks/SystemAllocator.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

typedef std::basic_string<char, std::char_traits<char>, SystemAllocator<char>> PlainString;
typedef std::vector<uint8_t, SystemAllocator<uint8_t>> PlainBytes;

struct PlainObjectInfo
{
    int64_t pathID;
    uint32_t byteStart;
    uint32_t byteSize;
    int32_t typeID;
};

typedef std::vector<PlainObjectInfo, SystemAllocator<PlainObjectInfo>> PlainObjectTable;

// Little-endian values and strings from a byte range; every read is checked against its end, and
// the first that fails leaves the cursor failed.
class PlainCursor
{
public:
    PlainCursor(const uint8_t* begin, const uint8_t* end) : m_Begin(begin), m_Cursor(begin), m_End(end) {}

    template<class T>
    T Read()
    {
        T value{};
        if (Ensure(sizeof(T)))
            memcpy(&value, m_Cursor, sizeof(T));
        m_Cursor += m_Ok ? sizeof(T) : 0;
        return value;
    }
    uint32_t ReadBigEndian32() { return __builtin_bswap32(Read<uint32_t>()); }
    void SkipText();
    void Skip(size_t length) { m_Cursor += Ensure(length) ? length : 0; }
    void Align4() { Skip((4 - (static_cast<size_t>(m_Cursor - m_Begin) & 3)) & 3); }
    // A length-prefixed string padded to 4 bytes.
    void ReadString(PlainString& text);
    const uint8_t* Position() const { return m_Cursor; }
    size_t Remaining() const { return static_cast<size_t>(m_End - m_Cursor); }
    bool Ok() const { return m_Ok; }

private:
    bool Ensure(size_t length)
    {
        m_Ok = m_Ok && length <= static_cast<size_t>(m_End - m_Cursor);
        return m_Ok;
    }

    const uint8_t* m_Begin;
    const uint8_t* m_Cursor;
    const uint8_t* m_End;
    bool m_Ok = true;
};

// The whole file into the buffer, sized to it; false when it cannot be read.
bool ReadPlainFile(const std::string& path, PlainBytes& buffer);

// The header and metadata of the file's bytes: the object table, with dataOffset where the
// objects' bytes begin. False when they do not parse or an object lies outside the file.
bool ParsePlainMetadata(const PlainBytes& bytes, PlainObjectTable& table, uint32_t& dataOffset);
