#pragma once

#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"

#include <cstdint>

// Appends the triangles of count indices of the topology as a triangle list: a triangle list as it
// is, a strip's triangles without the degenerate ones and with every odd one flipped to keep the
// winding, each whole quad as (a, b, c) (a, c, d). Lines and points append nothing.
template<class IndexArray>
void AppendTriangleListForm(SubMeshTopology topology, const uint16_t* indices, uint32_t count, IndexArray& out)
{
    typedef typename IndexArray::value_type Index;
    switch (topology)
    {
    case kPrimitiveTriangles:
        for (uint32_t i = 0; i + 2 < count; i += 3)
        {
            out.push_back(Index(indices[i]));
            out.push_back(Index(indices[i + 1]));
            out.push_back(Index(indices[i + 2]));
        }
        break;
    case kPrimitiveTriangleStrip:
        for (uint32_t l = 0; l + 2 < count; ++l)
        {
            const uint16_t a = indices[l];
            const uint16_t b = indices[l + 1];
            const uint16_t c = indices[l + 2];
            if (a == b || b == c || a == c)
                continue;
            out.push_back(Index((l & 1) == 0 ? a : b));
            out.push_back(Index((l & 1) == 0 ? b : a));
            out.push_back(Index(c));
        }
        break;
    case kPrimitiveQuads:
        for (uint32_t q = 0; q + 3 < count; q += 4)
        {
            const Index a = Index(indices[q]);
            const Index c = Index(indices[q + 2]);
            out.push_back(a);
            out.push_back(Index(indices[q + 1]));
            out.push_back(c);
            out.push_back(a);
            out.push_back(c);
            out.push_back(Index(indices[q + 3]));
        }
        break;
    default: break;
    }
}
