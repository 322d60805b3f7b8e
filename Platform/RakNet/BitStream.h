#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace raknet
{
// A sequence of bits as the legacy multiplayer transport sends it: fields follow each other with
// no alignment, the bits of a byte most significant first, multi-byte numbers most significant
// byte first. Data read from a peer is untrusted: every read checks what is left and, when the
// stream is too short, fails without moving the read position.
class BitStream
{
public:
    BitStream() = default;
    // A stream to read the bytes a peer sent.
    BitStream(const uint8_t* data, size_t byteCount);

    void WriteBits(uint32_t value, int bitCount);
    void Write(bool value);
    void Write(uint8_t value);
    void Write(int16_t value);
    void Write(int32_t value);
    void Write(uint32_t value);
    void Write(float value);
    // The low bitCount bits of a 32-bit value as it lies in memory (little-endian): whole bytes
    // first, low byte first, then the remaining low bits of the next byte.
    void WriteBitsRightAligned(uint32_t value, int bitCount);
    // Raw bytes, no length: both ends know how many.
    void WriteBytes(const uint8_t* bytes, size_t count);

    bool ReadBits(uint32_t& value, int bitCount);
    bool Read(bool& value);
    bool Read(uint8_t& value);
    bool Read(int16_t& value);
    bool Read(int32_t& value);
    bool Read(uint32_t& value);
    bool Read(float& value);
    bool ReadBitsRightAligned(uint32_t& value, int bitCount);
    // Refuses, reading nothing, when fewer than count bytes are left.
    bool ReadBytes(uint8_t* bytes, size_t count);

    size_t GetWrittenBits() const { return m_BitCount; }
    size_t GetUnreadBits() const { return m_BitCount - m_ReadPosition; }
    const std::vector<uint8_t>& GetData() const { return m_Bytes; }
    // Reading starts again from the first bit.
    void ResetReadPosition() { m_ReadPosition = 0; }
    // For a reader that must take a multi-field value whole or not at all.
    size_t GetReadPosition() const { return m_ReadPosition; }
    // Moves back to a position returned by GetReadPosition; a position past the end is ignored.
    void SetReadPosition(size_t position)
    {
        if (position <= m_BitCount)
            m_ReadPosition = position;
    }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_BitCount = 0;
    size_t m_ReadPosition = 0;
};
}
