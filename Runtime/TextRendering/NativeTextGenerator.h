#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/UIVertex.h"

#include <cstdint>

// One character of a script text generator's result: its cursor and advance. Script code reads
// the same record.
struct UICharInfo
{
    Vector2f cursorPos;
    float charWidth;
};
static_assert(sizeof(UICharInfo) == 12);

// What script code asks a text generator to lay out.
struct TextGenerationRequest
{
    const uint16_t* text = nullptr;
    int32_t length = 0;
    TextRenderingPrivate::Font* font = nullptr;
    ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    int32_t fontSize = 0;
    float scaleFactor = 1.0f;
    float lineSpacing = 1.0f;
    int32_t fontStyle = 0;
    bool richText = false;
    bool resizeTextForBestFit = false;
    int32_t resizeTextMinSize = 0;
    int32_t resizeTextMaxSize = 0;
    // 1: text may pass the extents in that direction.
    int32_t verticalOverflow = 0;
    int32_t horizontalOverflow = 0;
    bool updateBounds = false;
    int32_t textAnchor = 0;
    Vector2f extents = Vector2f(0.0f, 0.0f);
    Vector2f pivot = Vector2f(0.0f, 0.0f);
    bool generateOutOfBounds = false;
    bool alignByGeometry = false;
};

// The engine side of a script text generator: the vertices, characters and lines of its last
// layout, with y growing upwards and the text placed in its extents by anchor and pivot.
class NativeTextGenerator
{
public:
    NativeTextGenerator();

    // Lays the text out, searching the largest size that fits when best fit applies; false (and
    // nothing populated) without a font. A request that differs from the last only in colour, for
    // a text without tags in a dynamic font whose glyphs are where they were, recolours the last
    // layout's glyphs instead: the result is the same.
    bool Populate(const TextGenerationRequest& request);

    bool IsPopulated() const { return m_Populated; }
    Vector2f GetRectExtents() const { return m_RectExtents; }
    int32_t GetVertexCount() const { return m_Populated ? m_VertexCount : 0; }
    int32_t GetCharacterCount() const { return m_Populated ? int32_t(m_Characters.size()) : 0; }
    int32_t GetLineCount() const { return m_Populated ? int32_t(m_Lines.size()) : 0; }
    int32_t GetFontSizeUsedForBestFit() const { return m_FontSizeUsedForBestFit; }
    const dynamic_array<UIVertex>& GetVertices() const { return m_Vertices; }
    const dynamic_array<UICharInfo>& GetCharacters() const { return m_Characters; }
    const dynamic_array<UILineInfo>& GetLines() const { return m_Lines; }

private:
    void Layout(const TextGenerationRequest& request, ColorRGBA32 color);
    // Keeps what the layout was made from when a colour alone may change it later.
    void KeepRecolourable(const TextGenerationRequest& request, const TextMeshGenerator& generator);
    // False when the request needs a layout of its own.
    bool Recolour(const TextGenerationRequest& request, ColorRGBA32 color);

    dynamic_array<UIVertex> m_Vertices;
    dynamic_array<UICharInfo> m_Characters;
    dynamic_array<UILineInfo> m_Lines;
    bool m_Populated = false;
    Vector2f m_RectExtents = Vector2f(0.0f, 0.0f);
    int32_t m_VertexCount = 0;
    int32_t m_FontSizeUsedForBestFit = 0;

    // The last layout, while a colour alone may change it: its request (the text copied), its
    // font's identity and glyph generation, the size its glyphs were requested at, and which
    // vertices carry the text's colour (the glyphs' quads; the rest keep the default vertex).
    bool m_Recolourable = false;
    TextGenerationRequest m_LastRequest;
    dynamic_array<uint16_t> m_LastText;
    int32_t m_LastFontID = 0;
    uint32_t m_LastGlyphGeneration = 0;
    int32_t m_LastBaseSize = 0;
    dynamic_array<bool> m_ColouredVertices;
};

// The best-fit search between the smallest and largest sizes, starting at the start size: after
// each attempt the range halves towards the sizes that fit. Returns the size of the last attempt,
// whose output stands.
template<class Attempt>
int32_t SearchBestFitSize(int32_t smallest, int32_t largest, int32_t start, Attempt attempt)
{
    int32_t size = start;
    bool fits = attempt(size);
    while (smallest < largest)
    {
        if (fits)
            smallest = size;
        else
            largest = size - 1;
        const int32_t range = largest - smallest;
        size = smallest + (range >= 0 ? (range + 1) / 2 : range / 2);
        fits = attempt(size);
    }
    return size;
}
