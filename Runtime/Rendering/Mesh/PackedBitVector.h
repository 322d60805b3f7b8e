#pragma once

#include "Runtime/Serialization/Transfer/TransferOptions.h"

#include "Runtime/CoreServices/Math/Quaternion.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Packed bit vectors: m_NumItems values of m_BitSize bits each in one bit stream, value i at stream
// bits [i * m_BitSize, (i + 1) * m_BitSize), stream bit k at bit k % 8 of byte k / 8, least
// significant bit first. m_Data holds (m_NumItems * m_BitSize + 7) / 8 bytes. Both forms are
// "PackedBitVector" in a type tree; the float form adds the range of the values.

constexpr uint32_t kMaxPackedBitSize = 32;

// The byte count of m_NumItems values of bitSize bits (64-bit: stored counts may be large).
uint64_t PackedBitVectorByteCount(uint64_t itemCount, uint32_t bitSize);

// Floats quantised onto [m_Start, m_Start + m_Range] with 2^m_BitSize - 1 steps. Bit size 0: every
// value is m_Start.
struct PackedFloatVector
{
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    uint8_t m_BitSize = 0;
    std::vector<uint8_t> m_Data;

    // Packs count values with bitSize bits; with adjustBitSize the bit size grows by
    // ceil(log2(range)) (shrinks for ranges below 1), staying within 1 to 32 bits.
    void PackFloats(const float* values, size_t count, int32_t bitSize, bool adjustBitSize);
    // count values starting at value firstItem. The caller has checked the vector's consistency.
    void UnpackFloats(float* output, size_t firstItem, size_t count) const;
    // The bit size is at most 32 and m_Data holds every value.
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    static constexpr size_t kMinimumStreamedSize = 20;
    static constexpr bool kMightContainReferences = false;
    // "m_NumItems", "m_Range", "m_Start", "m_Data" (aligned), "m_BitSize", then alignment.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
};

// Unsigned integers stored as they are, with the bit length of the largest.
struct PackedIntVector
{
    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    std::vector<uint8_t> m_Data;

    template<class T>
    void PackInts(const T* values, size_t count);
    // count values starting at value firstItem, cut to T. The caller has checked consistency.
    template<class T>
    void UnpackInts(T* output, size_t firstItem, size_t count) const;
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    static constexpr size_t kMinimumStreamedSize = 12;
    static constexpr bool kMightContainReferences = false;
    // "m_NumItems", "m_Data" (aligned), "m_BitSize", then alignment.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
};

// Unit quaternions in 32 bits each: the index of the largest component (2 bits) and its sign (1
// bit), then the other three components in order, quantised from [-1, 1] with 9 bits for the one
// after the largest and 10 bits for the others. The largest is rebuilt from the unit length.
struct PackedQuatVector
{
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;

    void Pack(const Quaternionf* values, size_t count);
    // Every item; the caller has checked consistency.
    void Unpack(Quaternionf* output) const;
    // m_Data holds 4 bytes per item.
    bool IsConsistent() const { return m_Data.size() >= uint64_t(m_NumItems) * 4; }

    static const char* GetTypeString() { return "PackedBitVector"; }
    static constexpr size_t kMinimumStreamedSize = 8;
    static constexpr bool kMightContainReferences = false;
    // "m_NumItems", "m_Data" (aligned).
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
    }
};
