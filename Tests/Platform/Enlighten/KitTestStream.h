/*
 * Lets tests assemble kit data in memory and feed it to code that reads through Stream. A
 * ByteWriter, which KitDataHeader can start off, gathers fields, and its Bytes() can become the
 * contents of a MemoryStream. Reads then move the position and record whether one came up short.
 */
#pragma once

#include "Platform/Enlighten/KitData.h"
#include "Platform/Enlighten/KitStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gikit::test
{
// A stream over bytes in memory that counts how many bytes its readers asked for.
class MemoryStream : public Stream
{
public:
    explicit MemoryStream(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}

    size_t Read(void* destination, size_t elementSize, size_t elementCount) override
    {
        if (elementSize == 0)
            return 0;
        size_t wanted = elementSize * elementCount;
        // Seek accepts positions past the end, so the position is capped here; otherwise the
        // unsigned difference would wrap to a huge count.
        size_t available = m_Bytes.size() - std::min(m_Bytes.size(), m_Position);
        // Partial elements are not delivered: with 10 bytes left, a request for 3 elements of 4
        // bytes yields 2, moves on by 8 and clears m_Ok.
        size_t whole = std::min(wanted, available) / elementSize;
        if (whole > 0)
            std::memcpy(destination, m_Bytes.data() + m_Position, whole * elementSize);
        m_Position += whole * elementSize;
        if (whole < elementCount)
            m_Ok = false;
        return whole;
    }
    int64_t Tell() const override { return static_cast<int64_t>(m_Position); }
    bool Seek(int64_t position) override
    {
        m_Position = static_cast<size_t>(position);
        return true;
    }
    bool AtEnd() const override { return false; }
    bool IsOk() const override { return m_Ok; }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_Position = 0;
    // Stays false after the first short read; Seek does not restore it.
    bool m_Ok = true;
};

// Little-endian fields appended one after another.
class ByteWriter
{
public:
    template<typename T>
    ByteWriter& Put(T value)
    {
        // T alone decides the field's width.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(T));
        return *this;
    }
    ByteWriter& Fill(size_t count, uint8_t value)
    {
        m_Bytes.insert(m_Bytes.end(), count, value);
        return *this;
    }
    std::vector<uint8_t> Bytes() const { return m_Bytes; }
    // The bytes as a file's contents.
    std::string Text() const { return std::string(m_Bytes.begin(), m_Bytes.end()); }

private:
    std::vector<uint8_t> m_Bytes;
};

// The kit's magic number and a kind's version, as its data files begin.
inline ByteWriter KitDataHeader(uint32_t version)
{
    ByteWriter writer;
    writer.Put(kDataMagic).Put(version);
    return writer;
}
}
