/*
 * Turns strips into lists with one shared writer for both index widths. The counter uses the same
 * loop and the same degenerate test as the writer, and the two must stay in step because the count
 * sizes the output.
 */
#include "Runtime/CoreServices/Geometry/TriangleStrip.h"

namespace
{
bool IsDegenerate(uint16_t a, uint16_t b, uint16_t c)
{
    return a == b || b == c || a == c;
}

template<class Index>
size_t WriteStripTriangles(const uint16_t* strip, size_t count, Index* out)
{
    size_t written = 0;
    // Written as i + 2 < count because count - 2 would wrap for short strips.
    for (size_t i = 0; i + 2 < count; ++i)
    {
        const uint16_t a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (IsDegenerate(a, b, c))
            continue;
        // Parity comes from the strip position, so skipped triangles still count. Strip 0 1 2 3
        // gives (0,1,2) and (2,1,3).
        const bool odd = (i & 1) != 0;
        out[written++] = odd ? b : a;
        out[written++] = odd ? a : b;
        out[written++] = c;
    }
    return written;
}
}

size_t CountStripTriangles(const uint16_t* strip, size_t count)
{
    size_t triangles = 0;
    for (size_t i = 0; i + 2 < count; ++i)
    {
        if (!IsDegenerate(strip[i], strip[i + 1], strip[i + 2]))
            ++triangles;
    }
    return triangles;
}

void DestripToList(const uint16_t* strip, size_t count, dynamic_array<uint32_t>& triangles)
{
    // The data pointer is taken after the resize, which may move the buffer.
    const size_t start = triangles.size();
    triangles.resize_uninitialized(start + 3 * CountStripTriangles(strip, count));
    WriteStripTriangles(strip, count, triangles.data() + start);
}

size_t DestripToList(const uint16_t* strip, size_t count, uint32_t* triangles)
{
    return WriteStripTriangles(strip, count, triangles);
}

size_t DestripToList(const uint16_t* strip, size_t count, uint16_t* triangles)
{
    return WriteStripTriangles(strip, count, triangles);
}
