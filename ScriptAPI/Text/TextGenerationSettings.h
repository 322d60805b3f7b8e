#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"

#include <cstdint>

namespace KestrumEngine
{
class Font;

// How a text generator lays a text out. Two settings that would give the same layout compare
// equal: floats within the approximate tolerance, the font by engine object, and whether glyphs
// may leave the extents not at all.
struct TextGenerationSettings
{
    CORVANE_VALUE_TYPE(TextGenerationSettings)
    // The overflow mode that lets text pass the extents (no wrapping, no vertical limit).
    static constexpr int32_t kOverflow = 1;

    Font* font;
    Color color;
    // 0: the font's own size.
    int32_t fontSize;
    float lineGap;
    bool richText;
    float scaleFactor;
    // 0: no style override.
    int32_t fontStyle;
    int32_t anchor;
    bool alignToGeometry;
    bool bestFit;
    int32_t bestFitMinSize;
    int32_t bestFitMaxSize;
    bool computeBounds;
    int32_t verticalWrap;
    int32_t horizontalWrap;
    Vector2 extents;
    Vector2 pivot;
    bool allowOutOfBounds;

    bool Equals(const TextGenerationSettings& other) const;
};
}
