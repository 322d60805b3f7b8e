#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

// A grid of bits, one per cell, row 0 first: cell (x, y) is bit x + y * width, least significant bit
// first in 32-bit words. Cells outside the grid read as clear and ignore changes.
class OutlineMask
{
public:
    OutlineMask() = default;

    // A width x height grid with every bit clear (an empty grid for non-positive sizes).
    void Allocate(int32_t width, int32_t height);

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }

    bool Test(int32_t x, int32_t y) const
    {
        if (!Contains(x, y))
            return false;
        const uint64_t bit = BitOf(x, y);
        return (m_Words[bit >> 5] >> (bit & 31)) & 1u;
    }
    void Set(int32_t x, int32_t y)
    {
        if (Contains(x, y))
            m_Words[BitOf(x, y) >> 5] |= 1u << (BitOf(x, y) & 31);
    }
    void Toggle(int32_t x, int32_t y)
    {
        if (Contains(x, y))
            m_Words[BitOf(x, y) >> 5] ^= 1u << (BitOf(x, y) & 31);
    }
    void Clear(int32_t x, int32_t y)
    {
        if (Contains(x, y))
            m_Words[BitOf(x, y) >> 5] &= ~(1u << (BitOf(x, y) & 31));
    }
    // The lowest set bit number, -1 when none is set.
    int64_t FindFirstSet() const;

private:
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    uint64_t BitOf(int32_t x, int32_t y) const { return uint64_t(x) + uint64_t(y) * uint64_t(m_Width); }

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    dynamic_array<uint32_t> m_Words{MemoryLabel::Default};
};
