#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"

#include <cstdint>

class Mesh;

namespace TextRenderingPrivate
{
class Font;

// One generated text: the settings it was made for, its hidden mesh, the block it takes and the
// cursor before every character (and after the last). Never changes once generated.
struct TextMeshCacheEntry
{
    Mesh* mesh = nullptr;
    int32_t font = 0;
    Rectf rect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    int32_t anchor = 0;
    bool pixelCorrect = false;
    float wrapWidth = 0.0f;
    int32_t alignment = 0;
    float lineSpacing = 1.0f;
    float tabSize = 4.0f;
    bool richText = false;
    int32_t size = 0;
    float pixelUnit = 1.0f;
    int32_t style = 0;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    dynamic_array<uint16_t> text{MemoryLabel::Font};
    dynamic_array<Vector2f> cursorPositions{MemoryLabel::Font};
    int32_t lastUsedFrame = 0;
};

// Anchors 0..8 are row-major from the upper left; this one matches any when looking an entry up.
constexpr int32_t kAnyAnchor = 9;
// Entries unused for more frames than this are destroyed.
constexpr int32_t kUnusedFramesKept = 5;

// The process-wide cache of generated text meshes, searched in creation order.
TextMeshCacheEntry& GetGenerator(const uint16_t* text, int32_t length, Font* font, int32_t anchor, int32_t alignment,
                                 bool richText, bool pixelCorrect, ColorRGBA32 color, int32_t size, float wrapWidth,
                                 float tabSize, float lineSpacing, float pixelUnit, int32_t style);
// Destroys the entries unused for more than five frames (once per frame).
void ExpireUnusedGenerators();
void FlushGenerators();
size_t GetGeneratorCount();

// Where the entry's text block goes in the rectangle by its anchor; (0, 0) for an anchor outside
// 0..8.
Vector2f GetTextOffset(const TextMeshCacheEntry& entry, const Rectf& rect);
Vector2f GetCursorPosition(const TextMeshCacheEntry& entry, const Rectf& rect, int32_t characterIndex);
int32_t GetCursorIndex(const TextMeshCacheEntry& entry, const Rectf& rect, Vector2f point);
int32_t GetCharacterIndexAtWidth(Font& font, const uint16_t* text, int32_t length, int32_t size, int32_t style,
                                 float width);
}
