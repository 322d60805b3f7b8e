#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"

#include <cstdint>

namespace TextRenderingPrivate
{
class Font;
struct TextMeshCacheEntry;
}

namespace TextRendering
{
// What other modules (the immediate-mode GUI) use of text: cached text meshes and cursor queries.
class ITextRendering
{
public:
    virtual ~ITextRendering() = default;

    // The cached mesh for the text and settings, generated on first request. A null font is the
    // built-in one; anchor 0..8 row-major from the upper left; alignment 0 left, 1 centre,
    // 2 right, 3 by the anchor's column.
    virtual TextRenderingPrivate::TextMeshCacheEntry& GetGenerator(const uint16_t* text, int32_t length,
                                                                   TextRenderingPrivate::Font* font, int32_t anchor,
                                                                   int32_t alignment, bool richText, bool pixelCorrect,
                                                                   ColorRGBA32 color, int32_t size, float wrapWidth,
                                                                   float tabSize, float lineSpacing, float pixelUnit,
                                                                   int32_t style) = 0;
    // The cursor before the character (clamped into the text), placed in the rectangle.
    virtual Vector2f GetCursorPosition(const TextRenderingPrivate::TextMeshCacheEntry& entry, const Rectf& rect,
                                       int32_t characterIndex) = 0;
    // The character whose cursor is nearest the point placed in the rectangle.
    virtual int32_t GetCursorIndex(const TextRenderingPrivate::TextMeshCacheEntry& entry, const Rectf& rect,
                                   Vector2f point) = 0;
    // Destroys every cached mesh.
    virtual void FlushGenerators() = 0;
    // The last character whose advances, summed from the start, stay within the width; -1 when a
    // character has no advance.
    virtual int32_t GetCharacterIndexAtWidth(TextRenderingPrivate::Font& font, const uint16_t* text, int32_t length,
                                             int32_t size, int32_t style, float width) = 0;
    // Where the generated text block's origin goes in the rectangle by the entry's anchor.
    virtual Vector2f GetTextOffset(const TextRenderingPrivate::TextMeshCacheEntry& entry, const Rectf& rect) = 0;
};
}
