/*
 * Picks the size of a sprite vertex from the channel bits, packs the tint into four bytes, and
 * passes geometry on to AppendSpriteGeometry along with the caller's write pointers.
 */
#include "Runtime/Rendering/Sprites/SpriteGeometryWriter.h"

#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/GraphicsDevice/Batching/BatchGeometry.h"
#include "Runtime/Rendering/Sprites/SpriteRenderData.h"

#include <cstring>

namespace
{
// The 20 source bytes plus a 4-byte colour make 24; a normal adds 12 and a tangent 16 more.
constexpr uint32_t kVertexSizePlain = 24;
constexpr uint32_t kVertexSizeWithNormal = 36;
constexpr uint32_t kVertexSizeWithTangent = 52;

bool HasNormalAndTangent(uint32_t channels)
{
    return (channels & kSpriteChannelNormal) != 0 && (channels & kSpriteChannelTangent) != 0;
}
}

// The tangent bit counts only together with the normal bit: 0x82 gives 52, 0x80 alone gives 24.
uint32_t GetSpriteVertexSize(uint32_t channels)
{
    if (HasNormalAndTangent(channels))
        return kVertexSizeWithTangent;
    return (channels & kSpriteChannelNormal) != 0 ? kVertexSizeWithNormal : kVertexSizePlain;
}

uint32_t PackSpriteColor(const ColorRGBAf& color, ColorSpace colorSpace)
{
    ColorRGBAf converted = color;
    if (colorSpace == ColorSpace::kLinear)
    {
        // Alpha is left as it is, being coverage and not a colour value.
        converted.r = GammaToLinearSpace(color.r);
        converted.g = GammaToLinearSpace(color.g);
        converted.b = GammaToLinearSpace(color.b);
    }
    const ColorRGBA32 bytes = ColorRGBAfToColorRGBA32(converted);
    uint32_t packed;
    std::memcpy(&packed, &bytes, sizeof(packed));
    return packed;
}

void WriteSpriteGeometry(uint8_t*& vertexPointer, uint16_t*& indexPointer, uint32_t channels, const Matrix4x4f& matrix,
                         const SpriteVertex* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                         uint32_t color, uint32_t baseVertex)
{
    // The sprite channel bits are the batch layout flags (normal 0x2, tangent 0x80), and sprite
    // vertices are the batch's 20-byte position and uv sources; indices are 16-bit, so the base
    // vertex fits them.
    static_assert(sizeof(SpriteVertex) == 20);
    static_assert(kSpriteChannelNormal == 0x2 && kSpriteChannelTangent == 0x80);
    // The cast keeps the low 16 bits, so baseVertex must stay below 65536; groups stop at 32767
    // vertices and a lone sprite passes 0.
    AppendSpriteGeometry(vertexPointer, indexPointer, channels, matrix, vertices, vertexCount, indices, indexCount,
                         color, static_cast<uint16_t>(baseVertex));
}
