#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"

#include <cstdint>
#include <set>
#include <vector>

// Where the glyphs of a dynamic font go in its texture. The texture is cut into square areas
// filled one after the other; inside the current area each rectangle is placed at the first free
// corner point (ordered by x + y, then x) and slid left and up as far as it stays free. Small areas
// keep the corner set small.
class GlyphPacker
{
public:
    static constexpr uint32_t kInitialTextureSize = 256;

    GlyphPacker();

    uint32_t GetTextureWidth() const { return m_TextureWidth; }
    uint32_t GetTextureHeight() const { return m_TextureHeight; }
    uint32_t GetAreaSize() const { return m_AreaSize; }
    uint32_t GetAreaCounter() const { return m_AreaCounter; }
    void SetTextureSize(uint32_t width, uint32_t height);

    // Empties the texture for a rebuild: the first area again, and an area size of at least the
    // power of two at or above 8 x the font size, at most the texture width.
    void Restart(int32_t fontSize);
    // After a request that did not fit: doubles the narrower side (the height when both are
    // equal) and lets the area size reach the power of two at or above 4 x the largest size.
    void Grow(int32_t largestSize);
    // The texture position of a new width x height rectangle; false when even the last area has no
    // room for it.
    bool Place(int32_t width, int32_t height, int32_t& x, int32_t& y);

private:
    struct Corner
    {
        int32_t x;
        int32_t y;
    };
    struct CornerOrder
    {
        bool operator()(const Corner& a, const Corner& b) const
        {
            const int64_t sumA = int64_t(a.x) + a.y;
            const int64_t sumB = int64_t(b.x) + b.y;
            return sumA != sumB ? sumA < sumB : a.x < b.x;
        }
    };
    struct UsedRect
    {
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
    };
    typedef std::set<Corner, CornerOrder, stl_allocator<Corner, MemoryLabel::Font>> Corners;

    bool IsFree(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // Places the rectangle in the current area; false when no corner point fits it.
    bool PlaceInArea(int32_t width, int32_t height, int32_t& x, int32_t& y);
    void StartArea();

    uint32_t m_TextureWidth = kInitialTextureSize;
    uint32_t m_TextureHeight = kInitialTextureSize;
    uint32_t m_AreaSize = 1;
    uint32_t m_AreaCounter = 0;
    std::vector<UsedRect, stl_allocator<UsedRect, MemoryLabel::Font>> m_Used;
    Corners m_Corners;
    Corners::iterator m_Cursor;
};

// The smallest power of two at or above the value (1 for values below 2).
uint32_t NextPowerOfTwo(uint32_t value);
