/*
 * Sizes and clears the packed bit grid, and scans it word by word for its lowest set bit.
 */
#include "Runtime/Rendering/Sprites/OutlineMask.h"

void OutlineMask::Allocate(int32_t width, int32_t height)
{
    m_Width = width > 0 && height > 0 ? width : 0;
    m_Height = width > 0 && height > 0 ? height : 0;
    const uint64_t bits = uint64_t(m_Width) * uint64_t(m_Height);
    m_Words.resize_uninitialized(static_cast<size_t>((bits + 31) / 32));
    for (uint32_t& word : m_Words)
        word = 0;
}

int64_t OutlineMask::FindFirstSet() const
{
    for (size_t i = 0; i < m_Words.size(); ++i)
    {
        // The zero test has to come first, because __builtin_ctz is undefined for 0.
        if (m_Words[i] != 0)
            return int64_t(i) * 32 + __builtin_ctz(m_Words[i]);
    }
    return -1;
}
