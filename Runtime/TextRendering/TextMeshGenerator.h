#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/TextRendering/TextFormatChange.h"
#include "Runtime/TextRendering/UIVertex.h"

#include <cstdint>

namespace TextRenderingPrivate
{
class Font;
}

// What one layout is made with; fixed while it runs.
struct TextLayoutSettings
{
    const uint16_t* text = nullptr;
    int32_t length = 0;
    TextRenderingPrivate::Font* font = nullptr;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    // Pixel size; 0 is the font's own.
    int32_t size = 0;
    // Wrapping width (0 or less: none) and height limit.
    Vector2f extents = Vector2f(0.0f, 0.0f);
    bool richText = false;
    int32_t style = 0;
    // Multiplies the sizes given in tags.
    float scale = 1.0f;
    float lineSpacing = 1.0f;
    // Pixels per unit, for snapping.
    float pixelUnit = 1.0f;
    // Multiplies the base size and the sizes given in tags.
    float sizeRatio = 1.0f;
    // 0 left, 1 centre, 2 right.
    int32_t alignment = 0;
    // In widths of the space character.
    int32_t tabSize = 4;
    bool pixelCorrect = false;
    bool generateOutOfBounds = false;
    bool alignByGeometry = false;
};

// One laid-out line: its first character, height and the y of its top; script code reads the
// same record.
struct UILineInfo
{
    int32_t startCharIdx;
    int32_t height;
    float topY;
};
static_assert(sizeof(UILineInfo) == 12);

// Lays a UTF-16 text out as glyph quads. Character i owns vertices 4i to 4i + 3 of the output list
// (an empty quad for what draws nothing) and the end of the text owns the four after the last
// character; each visible quad has six indices in the list of its material.
class TextMeshGenerator
{
public:
    static constexpr int32_t kMaxMaterials = 8;
    static constexpr int32_t kMaxCharacters = 16382;

    // The output list is sized by the caller: its size bounds how many characters are laid out.
    TextMeshGenerator(const TextLayoutSettings& settings, dynamic_array<UIVertex>& vertices);

    // Parses the tags, requests the glyphs and fixes the sizes; false when not even one line fits
    // the height limit.
    bool Setup();
    // Lays out every character; false when a word had to be cut or a line was dropped.
    bool Generate();

    // The block the text takes: y 0, x by the alignment.
    Rectf GetTextRect() const;
    int32_t GetVertexCount() const { return m_Written * 4; }
    int32_t GetMaterialCount() const { return m_MaterialCount; }
    const dynamic_array<uint16_t>& GetIndices(int32_t material) const { return m_Indices[material]; }
    // One per laid-out character plus one for the end of the text.
    int32_t GetCursorCount() const { return m_Written; }
    const Vector2f* GetCursorPositions() const { return m_Cursors.data(); }
    const float* GetAdvances() const { return m_Advances.data(); }
    const dynamic_array<UILineInfo>& GetLines() const { return m_Lines; }
    float GetCurrentLineHeight() const { return m_CurrentLineHeight; }
    // The size the text's glyphs were requested at, and whether tags changed the format anywhere.
    int32_t GetBaseSize() const { return m_BaseSize; }
    bool HasFormatChanges() const { return !m_Changes.empty(); }
    // The first index list gets room for this many indices before layout.
    void ReserveIndices(size_t count) { m_Indices[0].reserve(count); }

private:
    struct FormatState
    {
        int32_t style;
        ColorRGBA32 color;
        int32_t size;
        int32_t material;
        Rectf quad;
    };

    float Snap(float value) const;
    float LineHeightForSize(int32_t size) const;
    void RequestGlyphs();
    void ApplyFormatChange(const TextFormatChange& change);
    bool TagStep(int32_t& i);
    bool EmitQuad(int32_t i);
    bool GlyphStep(uint16_t character, int32_t i);
    void SpaceStep(int32_t i);
    bool TabStep(int32_t i);
    bool AdvanceAfterGlyph(int32_t i, float advance);
    bool WordWrap(int32_t i);
    bool LineEnd(int32_t i);
    void AlignLine(int32_t first, int32_t lastVisible, int32_t last);
    void PlaceEmptyQuad(int32_t i, float width);
    void AddQuadIndices(int32_t i);
    void MoveCharacters(int32_t first, int32_t last, float dx, float dy, bool cursorsToo);
    float AscentShift(float lineHeight) const;
    float LargestLineHeight(int32_t first, int32_t last) const;
    void CutBackTo(int32_t character);
    UIVertex* VerticesOf(int32_t i) { return m_Vertices.data() + size_t(i) * 4; }

    TextLayoutSettings m_Settings;
    dynamic_array<UIVertex>& m_Vertices;
    dynamic_array<TextFormatChange> m_Changes;
    dynamic_array<FormatState> m_FormatStack;
    dynamic_array<uint16_t> m_Indices[kMaxMaterials];
    dynamic_array<Vector2f> m_Cursors;
    dynamic_array<float> m_Advances;
    dynamic_array<float> m_LineHeights;
    dynamic_array<UILineInfo> m_Lines;
    int32_t m_MaterialCount = 1;
    int32_t m_BaseSize = 0;
    int32_t m_CharacterCount = 0;
    int32_t m_Written = 0;
    float m_TabWidth = 0.0f;

    Vector3f m_Pen = Vector3f(0.0f, 0.0f, 0.0f);
    size_t m_TagIndex = 0;
    int32_t m_PreviousCharacter = -1;
    int32_t m_LineStart = 0;
    int32_t m_WordStart = 0;
    float m_WordStartX = 0.0f;
    int32_t m_LastCharacterOfLine = 0;
    int32_t m_SpaceCount = 0;
    float m_LineWidth = 0.0f;
    float m_WordWidth = 0.0f;
    float m_CurrentLineHeight = 0.0f;
    float m_BaseLineHeight = 0.0f;
    float m_ExtraLineSpacing = 0.0f;
    float m_LargestLineWidth = 0.0f;
    bool m_Fits = false;
};
