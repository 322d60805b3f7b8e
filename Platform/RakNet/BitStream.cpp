/*
 * Packs values into a byte vector bit by bit and unpacks them in the same order. The typed Write
 * and Read overloads turn a value into an unsigned word and back, and leave the bit order to
 * WriteBits and ReadBits. Writing appends at m_BitCount while reading advances m_ReadPosition, so
 * a stream can be filled and then read without a reset.
 */
#include "Platform/RakNet/BitStream.h"

#include <cstring>

namespace raknet
{
namespace
{
constexpr int kBitsPerByte = 8;
}

BitStream::BitStream(const uint8_t* data, size_t byteCount)
    : m_Bytes(data, data + byteCount),
      m_BitCount(byteCount * kBitsPerByte)
{
}

// Takes the low bitCount bits and ignores the rest, so 5 in 3 bits on an empty stream gives the
// byte 0xA0. bitCount may not exceed 32, the width of the shifted word.
void BitStream::WriteBits(uint32_t value, int bitCount)
{
    for (int bit = bitCount - 1; bit >= 0; --bit)
    {
        // The OR below can set bits but not clear them, so each new byte has to start at zero.
        if (m_BitCount % kBitsPerByte == 0)
            m_Bytes.push_back(0);
        if ((value >> bit) & 1u)
            m_Bytes.back() |= static_cast<uint8_t>(0x80u >> (m_BitCount % kBitsPerByte));
        ++m_BitCount;
    }
}

bool BitStream::ReadBits(uint32_t& value, int bitCount)
{
    if (static_cast<size_t>(bitCount) > GetUnreadBits())
        return false;
    uint32_t result = 0;
    for (int i = 0; i < bitCount; ++i)
    {
        const uint8_t byte = m_Bytes[m_ReadPosition / kBitsPerByte];
        // At read position 10 this takes byte 1 and shifts it right by 5, which brings its
        // third-highest bit to the bottom.
        result = (result << 1) | ((byte >> (7 - m_ReadPosition % kBitsPerByte)) & 1u);
        ++m_ReadPosition;
    }
    value = result;
    return true;
}

void BitStream::Write(bool value)
{
    WriteBits(value ? 1u : 0u, 1);
}

void BitStream::Write(uint8_t value)
{
    WriteBits(value, 8);
}

void BitStream::Write(int16_t value)
{
    // The cast keeps the two's complement pattern: -2 goes out as 0xFFFE.
    WriteBits(static_cast<uint16_t>(value), 16);
}

void BitStream::Write(int32_t value)
{
    WriteBits(static_cast<uint32_t>(value), 32);
}

void BitStream::Write(uint32_t value)
{
    WriteBits(value, 32);
}

void BitStream::Write(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteBits(bits, 32);
}

bool BitStream::Read(bool& value)
{
    uint32_t bit;
    if (!ReadBits(bit, 1))
        return false;
    value = bit != 0;
    return true;
}

bool BitStream::Read(uint8_t& value)
{
    uint32_t bits;
    if (!ReadBits(bits, 8))
        return false;
    value = static_cast<uint8_t>(bits);
    return true;
}

bool BitStream::Read(int16_t& value)
{
    uint32_t bits;
    if (!ReadBits(bits, 16))
        return false;
    value = static_cast<int16_t>(static_cast<uint16_t>(bits));
    return true;
}

bool BitStream::Read(int32_t& value)
{
    uint32_t bits;
    if (!ReadBits(bits, 32))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool BitStream::Read(uint32_t& value)
{
    return ReadBits(value, 32);
}

bool BitStream::Read(float& value)
{
    uint32_t bits;
    if (!ReadBits(bits, 32))
        return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

void BitStream::WriteBitsRightAligned(uint32_t value, int bitCount)
{
    int shift = 0;
    // For 0x1234 in 12 bits this loop writes 0x34, and the step after it writes the remaining four
    // bits, 0x2.
    for (; bitCount - shift >= kBitsPerByte; shift += kBitsPerByte)
        WriteBits((value >> shift) & 0xFFu, kBitsPerByte);
    if (bitCount > shift)
        WriteBits((value >> shift) & ((1u << (bitCount - shift)) - 1u), bitCount - shift);
}

bool BitStream::ReadBitsRightAligned(uint32_t& value, int bitCount)
{
    // Checking the whole count first means the partial reads below cannot run out, so their
    // results need no test.
    if (static_cast<size_t>(bitCount) > GetUnreadBits())
        return false;
    uint32_t result = 0;
    int shift = 0;
    uint32_t part;
    for (; bitCount - shift >= kBitsPerByte; shift += kBitsPerByte)
    {
        ReadBits(part, kBitsPerByte);
        result |= part << shift;
    }
    if (bitCount > shift)
    {
        ReadBits(part, bitCount - shift);
        result |= part << shift;
    }
    value = result;
    return true;
}

void BitStream::WriteBytes(const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        WriteBits(bytes[i], kBitsPerByte);
}

bool BitStream::ReadBytes(uint8_t* bytes, size_t count)
{
    // Dividing the bits left, rather than multiplying count by 8, keeps a huge count from
    // overflowing.
    if (count > GetUnreadBits() / kBitsPerByte)
        return false;
    uint32_t byte;
    for (size_t i = 0; i < count; ++i)
    {
        ReadBits(byte, kBitsPerByte);
        bytes[i] = static_cast<uint8_t>(byte);
    }
    return true;
}
}
