/*
 * Packs floats, unsigned integers and unit quaternions into tight bit streams and unpacks them
 * again. The Pack methods first settle the bit width, then size m_Data with zeros and append the
 * values through a BitWriter; the Unpack methods walk the same layout with a BitReader. Neither
 * helper checks bounds, so the arrays must be sized before writing and IsConsistent must hold
 * before reading. For floats and integers a bit size of 0 means that no data is stored and every
 * value is the same.
 */
#include "Runtime/Rendering/Mesh/PackedBitVector.h"

#include "Runtime/CoreServices/Logging/Assert.h"

#include <cmath>

namespace
{
// Appends values of a fixed width to a zero-filled byte array, least significant bit first.
class BitWriter
{
public:
    // The position counts bits, not bytes, and starts at the front of the array, which must
    // already have its final size.
    BitWriter(std::vector<uint8_t>& bytes, uint32_t bitSize) : m_Bytes(bytes), m_BitSize(bitSize), m_Position(0) {}

    void Write(uint32_t value) { WriteBits(value, m_BitSize); }

    void WriteBits(uint32_t value, uint32_t bitCount)
    {
        uint64_t bits = bitCount == 32 ? value : (value & ((uint64_t(1) << bitCount) - 1));
        uint32_t remaining = bitCount;
        while (remaining != 0)
        {
            // Each round fills at most the rest of one byte. Writing the 10-bit value 0x2AB at
            // position 6 puts its low two bits, 11, into bits 6 and 7 of byte 0, then the
            // remaining 0xAA into byte 1, and leaves the position at 16.
            const uint32_t shift = static_cast<uint32_t>(m_Position & 7);
            const uint32_t taken = 8 - shift < remaining ? 8 - shift : remaining;
            // The bits are merged with OR, so a byte that was not zero beforehand would corrupt
            // the value.
            m_Bytes[m_Position >> 3] |= static_cast<uint8_t>((bits & ((1u << taken) - 1)) << shift);
            bits >>= taken;
            remaining -= taken;
            m_Position += taken;
        }
    }

private:
    std::vector<uint8_t>& m_Bytes;
    uint32_t m_BitSize;
    uint64_t m_Position;
};

// Reads values of a fixed width from value firstItem on.
class BitReader
{
public:
    // Reading can start at any item because the width is fixed: item 5 at 10 bits begins at bit
    // 50, which is bit 2 of byte 6.
    BitReader(const std::vector<uint8_t>& bytes, uint32_t bitSize, size_t firstItem)
        : m_Bytes(bytes),
          m_BitSize(bitSize),
          m_Position(uint64_t(firstItem) * bitSize)
    {
    }

    uint32_t Read() { return ReadBits(m_BitSize); }

    uint32_t ReadBits(uint32_t bitCount)
    {
        uint64_t value = 0;
        uint32_t filled = 0;
        while (filled < bitCount)
        {
            // Mirrors WriteBits: each piece taken from a byte is placed above the bits already
            // gathered, so the low part of a value comes first.
            const uint32_t shift = static_cast<uint32_t>(m_Position & 7);
            const uint32_t taken = 8 - shift < bitCount - filled ? 8 - shift : bitCount - filled;
            const uint64_t bits = (m_Bytes[m_Position >> 3] >> shift) & ((1u << taken) - 1);
            value |= bits << filled;
            filled += taken;
            m_Position += taken;
        }
        return static_cast<uint32_t>(value);
    }

private:
    const std::vector<uint8_t>& m_Bytes;
    uint32_t m_BitSize;
    uint64_t m_Position;
};

// 2^bits - 1 for 0 to 32 bits.
double MaxQuantised(uint32_t bitSize)
{
    // The shift is done in 64 bits so that a width of 32 works and gives 4294967295.
    return static_cast<double>((uint64_t(1) << bitSize) - 1);
}

uint32_t BitLength(uint32_t value)
{
    // __builtin_clz is undefined for 0, so zero is handled apart. The value 5 gives 3 and 256
    // gives 9.
    return value == 0 ? 0 : 32 - static_cast<uint32_t>(__builtin_clz(value));
}

bool HoldsEveryValue(const std::vector<uint8_t>& data, uint32_t itemCount, uint32_t bitSize)
{
    // Extra bytes at the end are accepted; too few, or a width above 32, are not.
    return bitSize <= kMaxPackedBitSize && data.size() >= PackedBitVectorByteCount(itemCount, bitSize);
}
}

uint64_t PackedBitVectorByteCount(uint64_t itemCount, uint32_t bitSize)
{
    // Rounds up to whole bytes: 3 items of 10 bits are 30 bits and take 4 bytes.
    return (itemCount * bitSize + 7) / 8;
}

void PackedFloatVector::PackFloats(const float* values, size_t count, int32_t bitSize, bool adjustBitSize)
{
    // An empty input gives a start and range of 0 and, further down, a bit size of 0.
    float smallest = count != 0 ? values[0] : 0.0f;
    float largest = smallest;
    for (size_t i = 1; i < count; ++i)
    {
        smallest = values[i] < smallest ? values[i] : smallest;
        largest = values[i] > largest ? values[i] : largest;
    }
    m_NumItems = static_cast<uint32_t>(count);
    m_Start = smallest;
    m_Range = largest - smallest;

    int32_t bits = bitSize;
    if (adjustBitSize && m_Range > 0.0f)
    {
        // Keeps the step size roughly independent of the range. With bitSize 10, a range of 8 adds
        // 3 and gives 13 bits, while a range of 0.1 adds -3 and gives 7.
        bits += static_cast<int32_t>(std::ceil(std::log2(m_Range)));
        // A range so small that no bit would be left still needs one to tell its ends apart.
        bits = bits < 1 ? 1 : bits;
    }
    bits = bits > static_cast<int32_t>(kMaxPackedBitSize) ? static_cast<int32_t>(kMaxPackedBitSize) : bits;
    // Equal values need no bits, since m_Start alone restores them. The negated comparison also
    // sends a NaN bound here.
    if (!(largest > smallest) || bits <= 0)
        bits = 0;
    m_BitSize = static_cast<uint8_t>(bits);

    m_Data.assign(static_cast<size_t>(PackedBitVectorByteCount(count, m_BitSize)), 0);
    if (m_BitSize == 0)
        return;
    // A double, because a float cannot hold 2^32 - 1 exactly.
    const double scale = MaxQuantised(m_BitSize);
    const float inverseRange = 1.0f / m_Range;
    BitWriter writer(m_Data, m_BitSize);
    for (size_t i = 0; i < count; ++i)
    {
        float unit = (values[i] - m_Start) * inverseRange;
        unit = unit < 0.0f ? 0.0f : (unit > 1.0f ? 1.0f : unit);
        // Only NaN differs from itself. It slips through the clamp above, and converting it to an
        // integer would be undefined.
        if (!(unit == unit))
            unit = 0.0f;
        // Adding 0.5 rounds to the nearest step: with 8 bits, 0.5 becomes 128, and 1.0 gives
        // 255.5, which is cut to 255.
        writer.Write(static_cast<uint32_t>(scale * unit + 0.5));
    }
}

void PackedFloatVector::UnpackFloats(float* output, size_t firstItem, size_t count) const
{
    KS_ASSERT(IsConsistent() && uint64_t(firstItem) + count <= m_NumItems);
    // Has to return before the step is computed, as MaxQuantised(0) is 0 and would be the divisor.
    if (m_BitSize == 0)
    {
        for (size_t i = 0; i < count; ++i)
            output[i] = m_Start;
        return;
    }
    const double step = static_cast<double>(m_Range) / MaxQuantised(m_BitSize);
    BitReader reader(m_Data, m_BitSize, firstItem);
    for (size_t i = 0; i < count; ++i)
        output[i] = static_cast<float>(step * reader.Read() + m_Start);
}

bool PackedFloatVector::IsConsistent() const
{
    return HoldsEveryValue(m_Data, m_NumItems, m_BitSize);
}

template<class T>
void PackedIntVector::PackInts(const T* values, size_t count)
{
    uint32_t largest = 0;
    // The largest value sets the width for all: 3, 17 and 9 need 5 bits each, so 15 bits in 2
    // bytes. If all are zero, the width is 0 and nothing is stored.
    for (size_t i = 0; i < count; ++i)
        largest = static_cast<uint32_t>(values[i]) > largest ? static_cast<uint32_t>(values[i]) : largest;
    m_NumItems = static_cast<uint32_t>(count);
    m_BitSize = static_cast<uint8_t>(BitLength(largest));
    m_Data.assign(static_cast<size_t>(PackedBitVectorByteCount(count, m_BitSize)), 0);
    if (m_BitSize == 0)
        return;
    BitWriter writer(m_Data, m_BitSize);
    for (size_t i = 0; i < count; ++i)
        writer.Write(static_cast<uint32_t>(values[i]));
}

template<class T>
void PackedIntVector::UnpackInts(T* output, size_t firstItem, size_t count) const
{
    KS_ASSERT(IsConsistent() && uint64_t(firstItem) + count <= m_NumItems);
    if (m_BitSize == 0)
    {
        for (size_t i = 0; i < count; ++i)
            output[i] = 0;
        return;
    }
    BitReader reader(m_Data, m_BitSize, firstItem);
    for (size_t i = 0; i < count; ++i)
        output[i] = static_cast<T>(reader.Read());
}

bool PackedIntVector::IsConsistent() const
{
    return HoldsEveryValue(m_Data, m_NumItems, m_BitSize);
}

// The template bodies are visible only here, so a further element type needs its own instantiation
// in this list.
template void PackedIntVector::PackInts<uint32_t>(const uint32_t*, size_t);
template void PackedIntVector::PackInts<uint16_t>(const uint16_t*, size_t);
template void PackedIntVector::UnpackInts<uint32_t>(uint32_t*, size_t, size_t) const;
template void PackedIntVector::UnpackInts<uint16_t>(uint16_t*, size_t, size_t) const;

namespace
{
// The bits of component k of a quaternion whose largest component is the one at largest.
uint32_t QuaternionComponentBits(int k, int largest)
{
    // One component gets 9 bits so that an item fills exactly 32: 3 for the header plus 9 + 10 +
    // 10. With w largest (3), x is the short one.
    return k == (largest + 1) % 4 ? 9 : 10;
}
}

void PackedQuatVector::Pack(const Quaternionf* values, size_t count)
{
    m_NumItems = static_cast<uint32_t>(count);
    m_Data.assign(count * 4, 0);
    BitWriter writer(m_Data, 32);
    for (size_t i = 0; i < count; ++i)
    {
        const float components[4] = {values[i].x, values[i].y, values[i].z, values[i].w};
        int largest = 0;
        for (int k = 1; k < 4; ++k)
            largest = std::fabs(components[k]) > std::fabs(components[largest]) ? k : largest;
        // A negative w as the largest gives the header 3 | 4 = 7.
        writer.WriteBits(uint32_t(largest) | (components[largest] < 0.0f ? 4u : 0u), 3);
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            const uint32_t bits = QuaternionComponentBits(k, largest);
            float unit = (components[k] + 1.0f) * 0.5f;
            unit = unit < 0.0f ? 0.0f : (unit > 1.0f ? 1.0f : unit);
            if (!(unit == unit))
                unit = 0.0f;
            // The fraction is cut off: a component of 0 at 10 bits is 511.5 and stored as 511,
            // which Unpack returns as about -0.001.
            writer.WriteBits(static_cast<uint32_t>(float((1u << bits) - 1) * unit), bits);
        }
    }
}

void PackedQuatVector::Unpack(Quaternionf* output) const
{
    KS_ASSERT(IsConsistent());
    BitReader reader(m_Data, 32, 0);
    for (uint32_t i = 0; i < m_NumItems; ++i)
    {
        const uint32_t header = reader.ReadBits(3);
        const int largest = static_cast<int>(header & 3);
        float components[4] = {};
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            const uint32_t bits = QuaternionComponentBits(k, largest);
            components[k] = float(reader.ReadBits(bits)) / (float((1u << bits) - 1) * 0.5f) - 1.0f;
            sum += components[k] * components[k];
        }
        // Quantisation can push the sum of squares slightly above 1, and the square root of a
        // negative number would be NaN.
        const float rest = 1.0f - sum;
        components[largest] = rest > 0.0f ? std::sqrt(rest) : 0.0f;
        if ((header & 4) != 0)
            components[largest] = -components[largest];
        output[i] = Quaternionf(components[0], components[1], components[2], components[3]);
    }
}
