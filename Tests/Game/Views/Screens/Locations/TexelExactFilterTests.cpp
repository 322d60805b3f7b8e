// When a sprite's texels fall one to one on pixels, so that point sampling shows what bilinear
// filtering would.

#include "Game/Views/Screens/Locations/TexelExactFilter.h"

#include <gtest/gtest.h>

namespace TexelExactFilterParts
{
using KestrumEngine::Vector2;

// Two things must hold, each within a small tolerance: the drawn size equals the texel size, and
// the corner lies on whole pixels. A corner 0.0004 off passes, one 0.1 off does not.
TEST(TexelExactFilter, MapsTexelsToPixelsOnlyAtTheTexturesSizeOnWholePixels)
{
    const struct
    {
        const char* what;
        Vector2 texels, pixels, corner;
        bool exact;
    } rows[] = {
        {"the backdrop as the battle shows it", {1024, 768}, {1024, 768}, {0, -114}, true},
        {"float rounding of the corner", {1024, 768}, {1024.0002f, 768}, {0.0004f, -113.9996f}, true},
        {"half a pixel off across", {1024, 768}, {1024, 768}, {0.5f, -114}, false},
        {"a tenth of a pixel off down", {1024, 768}, {1024, 768}, {0, -114.1f}, false},
        {"shown larger (a taller window)", {1024, 768}, {1280, 960}, {0, 0}, false},
        {"shown smaller in one direction", {1024, 768}, {1024, 767}, {0, 0}, false},
        {"no texels", {0, 0}, {0, 0}, {0, 0}, false},
    };
    // In the last row the sizes agree and the corner is whole, yet the answer is false: an empty
    // sprite does not map.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(TexelExactFilter::MapsTexelsToPixels(row.texels, row.pixels, row.corner), row.exact);
    }
}
}
