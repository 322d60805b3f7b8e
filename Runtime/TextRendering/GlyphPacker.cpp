/*
 * Finds room for glyph rectangles by trying the current area, then moving to the next one until
 * the texture has none left. The used rectangles, corners and cursor describe the current area
 * only, in coordinates relative to it; Place converts the result to texture coordinates. Grow
 * changes sizes alone, and Restart is what clears earlier placements.
 */
#include "Runtime/TextRendering/GlyphPacker.h"

#include <algorithm>

uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t power = 1;
    // The second test stops at the top bit; one more shift would give 0 and the loop would never
    // end.
    while (power < value && power < 0x80000000u)
        power <<= 1;
    return power;
}

namespace
{
// Multiplies in 64 bits and caps at the top bit, so a huge size cannot wrap; zero or negative
// sizes give 0.
uint32_t SizeTimes(int32_t size, uint32_t factor)
{
    return size > 0 ? static_cast<uint32_t>(std::min<int64_t>(int64_t(size) * factor, 0x80000000LL)) : 0;
}
}

GlyphPacker::GlyphPacker()
{
    StartArea();
}

void GlyphPacker::SetTextureSize(uint32_t width, uint32_t height)
{
    m_TextureWidth = width;
    m_TextureHeight = height;
}

void GlyphPacker::StartArea()
{
    m_Used.clear();
    m_Corners.clear();
    // The cursor points into the corner set, so it must be set again whenever the set is cleared.
    m_Cursor = m_Corners.insert(Corner{0, 0}).first;
}

void GlyphPacker::Restart(int32_t fontSize)
{
    StartArea();
    m_AreaCounter = 0;
    // Size 20 asks for 160, rounded up to 256. An area grown earlier is kept unless the texture is
    // narrower.
    m_AreaSize = std::min(m_TextureWidth, std::max(m_AreaSize, NextPowerOfTwo(SizeTimes(fontSize, 8))));
}

void GlyphPacker::Grow(int32_t largestSize)
{
    if (m_TextureWidth < m_TextureHeight)
        m_TextureWidth *= 2;
    else
        m_TextureHeight *= 2;
    m_AreaSize = std::min(m_TextureWidth, std::max(m_AreaSize, NextPowerOfTwo(SizeTimes(largestSize, 4))));
}

bool GlyphPacker::IsFree(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    const int64_t area = m_AreaSize;
    if (x < 0 || y < 0 || int64_t(x) + width > area || int64_t(y) + height > area)
        return false;
    for (const UsedRect& used : m_Used)
    {
        // Edges are half-open, so rectangles that only touch do not overlap.
        const bool overlapX = x < used.x + used.width && used.x < x + width;
        const bool overlapY = y < used.y + used.height && used.y < y + height;
        if (overlapX && overlapY)
            return false;
    }
    return true;
}

bool GlyphPacker::PlaceInArea(int32_t width, int32_t height, int32_t& x, int32_t& y)
{
    // A search that began midway is repeated once from the first corner; one that began there has
    // seen them all, which ends the recursion.
    const bool fromFirst = m_Cursor == m_Corners.begin();
    for (Corners::iterator point = m_Cursor; point != m_Corners.end(); ++point)
    {
        if (!IsFree(point->x, point->y, width, height))
            continue;
        x = point->x;
        y = point->y;
        // Column 0 and row 0 are left for rectangles found there.
        while (x - 1 > 0 && IsFree(x - 1, y, width, height))
            --x;
        while (y - 1 > 0 && IsFree(x, y - 1, width, height))
            --y;
        m_Used.push_back(UsedRect{x, y, width, height});
        // The next corner is taken before the erase, which invalidates only the erased iterator.
        m_Cursor = std::next(point);
        m_Corners.erase(point);
        m_Corners.insert(Corner{x + width, y});
        m_Corners.insert(Corner{x, y + height});
        if (m_Cursor == m_Corners.end())
            m_Cursor = m_Corners.begin();
        return true;
    }
    if (fromFirst)
        return false;
    m_Cursor = m_Corners.begin();
    return PlaceInArea(width, height, x, y);
}

bool GlyphPacker::Place(int32_t width, int32_t height, int32_t& x, int32_t& y)
{
    if (m_AreaSize == 0 || m_TextureWidth == 0)
        return false;
    while (!PlaceInArea(width, height, x, y))
    {
        const uint64_t areas = uint64_t(m_TextureHeight / m_AreaSize) * (m_TextureWidth / m_AreaSize);
        if (uint64_t(m_AreaCounter) + 1 >= areas)
            return false;
        // Free space left in the old area is given up, since its records are cleared.
        ++m_AreaCounter;
        StartArea();
    }
    // Areas run row by row: with width 256 and area size 128, counter 3 gives offset 384, so x
    // gains 128 and y gains 128.
    const uint64_t offset = uint64_t(m_AreaCounter) * m_AreaSize;
    x += static_cast<int32_t>(offset % m_TextureWidth);
    y += static_cast<int32_t>(m_AreaSize * (offset / m_TextureWidth));
    return true;
}
