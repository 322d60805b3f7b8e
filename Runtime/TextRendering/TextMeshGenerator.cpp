/*
 * Lays out one text as quads in the caller's vertex list, with index lists per material, cursors,
 * advances and line records. Setup must come first: it parses tags, requests glyphs and sizes the
 * arrays. Generate then moves a pen through the text and passes each character to a tag, tab,
 * space, line or glyph step. Character i owns vertices 4i to 4i + 3, even when nothing is drawn.
 * Quads are placed relative to the line's top with y growing downward; WordWrap and LineEnd later
 * align the finished line and lower it to its baseline.
 */
#include "Runtime/TextRendering/TextMeshGenerator.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"

#include <algorithm>
#include <cmath>

using TextRenderingPrivate::Font;

namespace
{
constexpr uint16_t kTab = 9;
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kSpace = 32;
constexpr int32_t kMaxIndexedVertices = 65535;

// Truncates toward zero; NaN gives 0 and values outside the range saturate.
int32_t TruncateToInt(float value)
{
    return FontSizeFromStored(value);
}
}

TextMeshGenerator::TextMeshGenerator(const TextLayoutSettings& settings, dynamic_array<UIVertex>& vertices)
    : m_Settings(settings),
      m_Vertices(vertices),
      m_Changes(MemoryLabel::Font),
      m_FormatStack(MemoryLabel::Font),
      m_Cursors(MemoryLabel::Font),
      m_Advances(MemoryLabel::Font),
      m_LineHeights(MemoryLabel::Font),
      m_Lines(MemoryLabel::Font)
{
    for (dynamic_array<uint16_t>& indices : m_Indices)
        indices.set_memory_label(MemoryLabel::Font);
}

float TextMeshGenerator::Snap(float value) const
{
    if (!m_Settings.pixelCorrect)
        return value;
    // Rounds to the nearest 1 / pixelUnit: with a unit of 2, 1.3 becomes floor(3.1) / 2 = 1.5. The
    // unit must not be 0.
    return std::floor(value * m_Settings.pixelUnit + 0.5f) / m_Settings.pixelUnit;
}

float TextMeshGenerator::LineHeightForSize(int32_t size) const
{
    const Font& font = *m_Settings.font;
    // Scales the font's line spacing to the size: spacing 18 at font size 16 gives 36 for size 32.
    // A size of 0 on either side falls back to the unscaled spacing.
    if (size != 0 && font.m_FontSize != 0)
        return float(std::min(size, Font::kMaxFontSize)) * font.m_LineSpacing / float(font.m_FontSize);
    return font.m_LineSpacing;
}

// Resolves sizes before requesting glyphs, and requests glyphs before reading advances, since each
// step uses the one before. The result tells whether the first line fits the height, not the whole
// text.
bool TextMeshGenerator::Setup()
{
    Font& font = *m_Settings.font;
    if (m_Settings.richText)
        ParseTextFormatChanges(m_Settings.text, m_Settings.length, m_Changes);

    const int32_t requested = m_Settings.size != 0 ? m_Settings.size : font.m_FontSize;
    m_BaseSize = TruncateToInt(std::floor(float(requested) * m_Settings.sizeRatio + 0.5f));
    for (TextFormatChange& change : m_Changes)
    {
        if ((change.flags & kFormatSize) != 0)
        {
            // An explicit size takes both factors: 20 with scale 2 and ratio 1 becomes 40. A tag
            // size of 0 means the base size, which already contains the ratio, so only the scale
            // is applied.
            change.size = change.size != 0 ? TruncateToInt(float(change.size) * m_Settings.scale * m_Settings.sizeRatio)
                                           : TruncateToInt(float(m_BaseSize) * m_Settings.scale);
        }
        if ((change.flags & (kFormatMaterial | kFormatQuad)) != 0)
        {
            // The material indexes the fixed set of index lists, so a number out of range must
            // become 0 before layout starts.
            if (change.material >= kMaxMaterials || change.material < 0)
            {
                WarningStringF("Only %d materials are allowed per TextMesh.", kMaxMaterials);
                change.material = 0;
            }
            m_MaterialCount = std::max(m_MaterialCount, change.material + 1);
        }
    }
    m_FormatStack.clear();
    // This base state stays at the bottom of the stack. Closing tags never pop it, so back() is
    // valid throughout the layout.
    m_FormatStack.push_back(
        FormatState{m_Settings.style, m_Settings.color, m_BaseSize, 0, Rectf(0.0f, 0.0f, 1.0f, 1.0f)});

    RequestGlyphs();

    const float spaceAdvance = font.GetCharacterAdvance(kSpace, m_BaseSize, m_Settings.style);
    // A tab size of 4 with a space advance of 5.3 gives 21.2, cut to 21. A font that reports no
    // advance for the space counts 4 units per space instead.
    m_TabWidth = spaceAdvance != 0.0f ? float(TruncateToInt(float(m_Settings.tabSize) * spaceAdvance))
                                      : float(m_Settings.tabSize) * 4.0f;
    m_BaseLineHeight = LineHeightForSize(m_BaseSize);
    m_CurrentLineHeight = m_BaseLineHeight;
    // Holds just what is added beyond the normal height: a base height of 20 with line spacing 1.5
    // adds 10 per line.
    m_ExtraLineSpacing = m_BaseLineHeight * (m_Settings.lineSpacing - 1.0f);

    // A list shorter than the end's four vertices lays out nothing.
    const int64_t listCharacters = (int64_t(m_Vertices.size()) - 4) / 4;
    m_CharacterCount = int32_t(std::clamp<int64_t>(std::min<int64_t>(listCharacters, m_Settings.length), 0, INT32_MAX));
    // Counts the end's four vertices too: 16382 characters need 65532 and pass, while 16383 need
    // 65536 and are cut.
    if (int64_t(m_CharacterCount) * 4 + 4 > kMaxIndexedVertices)
    {
        ErrorString("String too long for TextMeshGenerator. Cutting off characters.");
        m_CharacterCount = kMaxCharacters;
    }
    // The extra slot belongs to the end of the text, whose cursor stands after the last character.
    const size_t slots = size_t(m_CharacterCount) + 1;
    m_Cursors.resize_uninitialized(slots);
    std::fill(m_Cursors.begin(), m_Cursors.end(), Vector2f(0.0f, 0.0f));
    m_Advances.resize_uninitialized(slots);
    std::fill(m_Advances.begin(), m_Advances.end(), 0.0f);
    m_LineHeights.resize_uninitialized(slots);
    std::fill(m_LineHeights.begin(), m_LineHeights.end(), 0.0f);

    m_Fits = Snap(m_BaseLineHeight) <= m_Settings.extents.y;
    return m_Fits;
}

// Every run of the text between tags is requested at the size and style in effect there.
void TextMeshGenerator::RequestGlyphs()
{
    Font& font = *m_Settings.font;
    // The earlier state is put back at the end, so a ban already set by a caller outlasts this
    // method.
    const bool wasDisallowed = IsImmediateDestroyDisallowed();
    SetDisallowImmediateDestroy(true);
    const uint16_t space = kSpace;
    // Setup measures the tab width with this glyph, so it is requested even when the text contains
    // no space.
    TextRenderingPrivate::RequestCharacters(font, &space, 1, m_BaseSize, m_Settings.style, m_Settings.pixelUnit);
    // Works on a copy, because Generate replays the same changes and has to start from the base
    // state alone.
    dynamic_array<FormatState> stack(m_FormatStack);
    int32_t runStart = 0;
    for (const TextFormatChange& change : m_Changes)
    {
        const int32_t runEnd = std::min(change.position, m_Settings.length);
        if (runEnd > runStart)
            TextRenderingPrivate::RequestCharacters(font, m_Settings.text + runStart, runEnd - runStart,
                                                    stack.back().size, stack.back().style, m_Settings.pixelUnit);
        runStart = std::max(runStart, runEnd);
        if ((change.flags & kFormatClosing) != 0)
        {
            if (stack.size() > 1)
                stack.resize_uninitialized(stack.size() - 1);
            continue;
        }
        FormatState state = stack.back();
        // Bold and italic flags share their bits with the style value, so they are merged
        // directly. Colour and material are left out, as they do not affect which glyphs are
        // needed.
        state.style |= change.flags & (kFormatBold | kFormatItalic);
        if ((change.flags & kFormatSize) != 0)
            state.size = change.size;
        stack.push_back(state);
    }
    if (m_Settings.length > runStart)
        TextRenderingPrivate::RequestCharacters(font, m_Settings.text + runStart, m_Settings.length - runStart,
                                                stack.back().size, stack.back().style, m_Settings.pixelUnit);
    SetDisallowImmediateDestroy(wasDisallowed);
}

bool TextMeshGenerator::Generate()
{
    // A list without room for the end of the text takes nothing.
    if (m_Vertices.size() < 4)
        return m_Fits;
    // The loop includes the slot after the last character, where LineEnd closes the last line just
    // as a line feed would.
    for (int32_t i = 0; i <= m_CharacterCount; ++i)
    {
        // Tags come first: the step may advance i past them and has the format in effect ready for
        // the character that follows.
        if (!TagStep(i))
            return false;
        if (i > m_CharacterCount)
            break;
        // The cursor is stored before the character is placed, so it marks the position in front
        // of it. A later wrap or alignment moves it along.
        m_Cursors[i] = Vector2f(m_Pen.x, m_Pen.y);
        m_Written = i + 1;
        if (i == m_CharacterCount)
        {
            // A line dropped at the end of the text is as much a failure as one dropped inside.
            if (!LineEnd(i))
                return m_Fits = false;
            break;
        }
        const uint16_t character = m_Settings.text[i];
        bool placed = true;
        if (character == kTab)
            placed = TabStep(i);
        else if (character == kSpace)
            SpaceStep(i);
        else if (character == kLineFeed)
            placed = LineEnd(i);
        else
            placed = GlyphStep(character, i);
        if (!placed)
            return m_Fits = false;
    }
    return m_Fits;
}

void TextMeshGenerator::ApplyFormatChange(const TextFormatChange& change)
{
    if ((change.flags & kFormatClosing) != 0)
    {
        if (m_FormatStack.size() > 1)
            m_FormatStack.resize_uninitialized(m_FormatStack.size() - 1);
        return;
    }
    // A whole copy of the current state is pushed, so a closing tag restores everything by a
    // single pop, and nested bold and italic add up.
    FormatState state = m_FormatStack.back();
    state.style |= change.flags & (kFormatBold | kFormatItalic);
    if ((change.flags & kFormatColor) != 0)
        state.color = change.color;
    if ((change.flags & kFormatSize) != 0)
        state.size = change.size;
    if ((change.flags & kFormatMaterial) != 0)
        state.material = change.material;
    if ((change.flags & kFormatQuad) != 0)
        state.quad = Rectf(change.quadX, change.quadY, change.quadWidth, change.quadHeight);
    m_FormatStack.push_back(state);
}

bool TextMeshGenerator::TagStep(int32_t& i)
{
    // Loops because tags can follow one another directly. At the end slot no tag is applied, since
    // i must be below the character count.
    while (m_TagIndex < m_Changes.size() && m_Changes[m_TagIndex].position <= i && i < m_CharacterCount)
    {
        const TextFormatChange& change = m_Changes[m_TagIndex];
        ApplyFormatChange(change);
        const int32_t appliedAt = i;
        if (change.IsOpeningQuad())
        {
            m_Cursors[i] = Vector2f(m_Pen.x, m_Pen.y);
            m_Written = i + 1;
            if (!EmitQuad(i))
                return false;
            ++i;
        }
        // Tag characters keep their slots as empty quads, so vertex and cursor numbers still match
        // text positions. A tag of length 3 at position 5 fills slots 5 to 7 and leaves i at 8.
        // The end counts from where the tag began, because a quad tag has already used its first
        // slot.
        const int32_t end = std::min(appliedAt + change.length, m_CharacterCount);
        for (; i < end; ++i)
        {
            PlaceEmptyQuad(i, 0.0f);
            m_Cursors[i] = Vector2f(m_Pen.x, m_Pen.y);
            m_Advances[i] = 0.0f;
            m_LineHeights[i] = 0.0f;
            m_Written = i + 1;
        }
        ++m_TagIndex;
    }
    if (i <= m_CharacterCount)
        m_LineHeights[i] = LineHeightForSize(m_FormatStack.back().size);
    return true;
}

bool TextMeshGenerator::EmitQuad(int32_t i)
{
    const Font& font = *m_Settings.font;
    const FormatState& top = m_FormatStack.back();
    float s = Snap(float(top.size));
    if (s == 0.0f)
        s = Snap(font.m_FontSize != 0 ? float(font.m_FontSize) : font.m_Ascent);
    const float d = Snap(float(font.m_FontSize) - font.m_Ascent);
    // The tag's size sets the height and the rectangle's aspect sets the width: size 20 with a 2
    // by 1 rectangle is 40 wide. A zero height gives no width instead of dividing by it.
    const float w = top.quad.height != 0.0f ? Snap(s * top.quad.width / top.quad.height) : 0.0f;
    const Rectf& q = top.quad;
    UIVertex* v = VerticesOf(i);
    const Vector3f& p = m_Pen;
    v[0].position = Vector3f(p.x, p.y + d - s, p.z);
    v[1].position = Vector3f(p.x + w, p.y + d - s, p.z);
    v[2].position = Vector3f(p.x + w, p.y + d, p.z);
    v[3].position = Vector3f(p.x, p.y + d, p.z);
    // Texture y runs upward while layout y runs downward, so the upper corners take q.y +
    // q.height.
    v[0].uv0 = Vector2f(q.x, q.y + q.height);
    v[1].uv0 = Vector2f(q.x + q.width, q.y + q.height);
    v[2].uv0 = Vector2f(q.x + q.width, q.y);
    v[3].uv0 = Vector2f(q.x, q.y);
    for (int k = 0; k < 4; ++k)
        v[k].color = top.color;
    AddQuadIndices(i);
    const float h = LineHeightForSize(TruncateToInt(s));
    m_CurrentLineHeight = std::max(m_CurrentLineHeight, h);
    m_LineHeights[i] = h;
    m_Advances[i] = w;
    const bool placed = AdvanceAfterGlyph(i, w);
    // Keeps the next glyph from being kerned against the character that stood before the quad.
    m_PreviousCharacter = 0;
    return placed;
}

bool TextMeshGenerator::GlyphStep(uint16_t character, int32_t i)
{
    Font& font = *m_Settings.font;
    const FormatState& top = m_FormatStack.back();
    Rectf uv;
    Rectf vert;
    bool flipped = false;
    font.GetCharacterRenderInfo(character, top.size, top.style, uv, vert, flipped);
    const float a = Snap(font.GetCharacterAdvance(character, top.size, top.style));
    m_Advances[i] = a;
    // A glyph without a picture still gets a quad as wide as its advance and of no height, so
    // alignment by geometry has edges to read.
    if (vert.width == 0.0f)
    {
        vert.width = a;
        vert.height = 0.0f;
    }
    const float left = Snap(vert.x);
    const float right = Snap(vert.x + vert.width);
    // The font's rectangle has y pointing up, hence the negation here and for the bottom edge.
    const float topEdge = Snap(-vert.y);
    const float bottom = m_Settings.pixelCorrect
                             ? std::floor(0.5f - (vert.y + vert.height) * m_Settings.pixelUnit) / m_Settings.pixelUnit
                             : -(vert.y + vert.height);

    float kerning = 0.0f;
    if (!font.m_KerningValues.empty() && m_PreviousCharacter != -1 &&
        font.GetKerning(uint16_t(m_PreviousCharacter & 0xFFFF), character, kerning))
    {
        if (m_BaseSize != 0)
            kerning *= font.m_FontSize != 0 ? float(top.size / font.m_FontSize) : 0.0f;
        kerning = Snap(kerning);
        // The pen moves before the quad is placed, and the line and word widths take the same
        // amount, so a word carried to the next line keeps its kerning.
        m_Pen.x += kerning;
        m_LineWidth += kerning;
        m_WordWidth += kerning;
    }

    UIVertex* v = VerticesOf(i);
    const Vector3f& p = m_Pen;
    v[0].position = Vector3f(p.x + left, p.y + topEdge, p.z);
    v[1].position = Vector3f(p.x + right, p.y + topEdge, p.z);
    v[2].position = Vector3f(p.x + right, p.y + bottom, p.z);
    v[3].position = Vector3f(p.x + left, p.y + bottom, p.z);
    v[1].uv0 = Vector2f(uv.x + uv.width, uv.y + uv.height);
    v[3].uv0 = Vector2f(uv.x, uv.y);
    // Corners 1 and 3 have the same coordinates in both cases. A flipped glyph swaps those of
    // corners 0 and 2, which transposes its image.
    if (flipped)
    {
        v[0].uv0 = Vector2f(uv.x + uv.width, uv.y);
        v[2].uv0 = Vector2f(uv.x, uv.y + uv.height);
    }
    else
    {
        v[0].uv0 = Vector2f(uv.x, uv.y + uv.height);
        v[2].uv0 = Vector2f(uv.x + uv.width, uv.y);
    }
    for (int k = 0; k < 4; ++k)
        v[k].color = top.color;
    // The indices are added before AdvanceAfterGlyph, because a wrap in there may cut the text
    // back and must find this quad's indices to drop.
    AddQuadIndices(i);
    m_CurrentLineHeight = std::max(m_CurrentLineHeight, m_LineHeights[i]);
    const bool placed = AdvanceAfterGlyph(i, a);
    m_PreviousCharacter = character;
    return placed;
}

// Word start, wrapping and the pen's advance after a glyph or quad of width a at i.
bool TextMeshGenerator::AdvanceAfterGlyph(int32_t i, float a)
{
    // The first glyph after spaces or tabs opens a new word, and this is the place where WordWrap
    // may break the line.
    if (m_SpaceCount > 0)
    {
        m_SpaceCount = 0;
        m_WordStart = i;
        m_WordStartX = m_Pen.x;
    }
    // Tested before the pen advances, so after a wrap the width is added on the new line. A width
    // limit of 0 disables wrapping.
    if (m_Settings.extents.x > 0.0f && m_Pen.x + a > m_Settings.extents.x && !WordWrap(i))
        return false;
    m_WordWidth += a;
    m_Pen.x += a;
    m_LineWidth += a;
    return true;
}

void TextMeshGenerator::SpaceStep(int32_t i)
{
    const FormatState& top = m_FormatStack.back();
    const float a = Snap(m_Settings.font->GetCharacterAdvance(kSpace, top.size, top.style));
    PlaceEmptyQuad(i, a);
    m_Advances[i] = a;
    // The first space of a run marks the character before it as the line's last visible one, so
    // trailing spaces do not shift centred or right-aligned lines.
    if (m_SpaceCount++ == 0)
        m_LastCharacterOfLine = i - 1;
    m_LineWidth += a;
    m_WordWidth = 0.0f;
    m_Pen.x += a;
}

bool TextMeshGenerator::TabStep(int32_t i)
{
    if (m_SpaceCount++ == 0)
        m_LastCharacterOfLine = i;
    const float before = m_Pen.x;
    // Without a tab width a tab does not move the pen.
    const float n = m_TabWidth > 0.0f ? std::floor(m_Pen.x / m_TabWidth) + 1.0f : 0.0f;
    if (m_TabWidth > 0.0f)
        m_Pen.x = m_LineWidth = Snap(n * m_TabWidth);
    PlaceEmptyQuad(i, 0.0f);
    m_Advances[i] = m_Pen.x - before;
    m_WordWidth = 0.0f;
    if (m_Settings.extents.x > 0.0f && n * m_TabWidth > m_Settings.extents.x)
        return WordWrap(i);
    return true;
}

float TextMeshGenerator::AscentShift(float lineHeight) const
{
    const Font& font = *m_Settings.font;
    // A font without line spacing has no baseline to place a line on.
    if (font.m_LineSpacing == 0.0f)
        return 0.0f;
    // The distance from a line's top to its baseline, in proportion to its height: height 36,
    // spacing 18 and ascent 14 give 28.
    return Snap(lineHeight / font.m_LineSpacing * font.m_Ascent);
}

float TextMeshGenerator::LargestLineHeight(int32_t first, int32_t last) const
{
    float largest = 0.0f;
    for (int32_t k = first; k <= last; ++k)
        largest = std::max(largest, m_LineHeights[k]);
    return largest;
}

// Closes the current line before the word being written and carries that word, including character
// i, to the next line. The quad of i must already be placed, as it is moved with the others. The
// caller adds the advance of i afterwards.
bool TextMeshGenerator::WordWrap(int32_t i)
{
    if (m_WordStart == m_LineStart)
    {
        // One word fills the line: cut it before this character.
        m_WordStart = i;
        m_WordWidth = 0.0f;
        m_WordStartX = m_Pen.x;
        m_LastCharacterOfLine = i - 1;
        m_Fits = false;
    }
    // The closing line is measured without the carried word, so a tall glyph in that word raises
    // only the new line.
    const float h = LargestLineHeight(m_LineStart, m_WordStart - 1);
    const float newLineHeight = std::max(m_BaseLineHeight, LargestLineHeight(m_WordStart, i));
    MoveCharacters(m_LineStart, m_WordStart - 1, 0.0f, AscentShift(h), false);
    m_Lines.push_back(UILineInfo{m_LineStart, TruncateToInt(h), m_Pen.y});
    // Alignment measures up to the last visible character but shifts the trailing spaces too. It
    // stops before the carried word, which must still have its unaligned x for the move below.
    AlignLine(m_LineStart, m_LastCharacterOfLine, m_WordStart - 1);
    m_LargestLineWidth = std::max(m_LargestLineWidth, m_WordStartX);
    const float dy = Snap(h) + Snap(m_ExtraLineSpacing);
    m_Pen.y += dy;
    if (m_Pen.y + Snap(newLineHeight) > m_Settings.extents.y)
    {
        m_Fits = false;
        if (!m_Settings.generateOutOfBounds)
        {
            // The finished line stays and the carried word with everything after it is dropped.
            CutBackTo(m_WordStart);
            return false;
        }
    }
    // With the word starting at 60, the pen at 90 and a line step of 20, its characters move 60
    // left and 20 down, and the pen continues at 30.
    MoveCharacters(m_WordStart, i, -m_WordStartX, dy, true);
    m_Pen.x -= m_WordStartX;
    m_LineWidth = m_WordWidth;
    m_LineStart = m_WordStart;
    m_WordStartX = 0.0f;
    m_LastCharacterOfLine = m_WordStart;
    m_CurrentLineHeight = newLineHeight;
    return true;
}

bool TextMeshGenerator::LineEnd(int32_t i)
{
    PlaceEmptyQuad(i, 0.0f);
    m_Advances[i] = 0.0f;
    // The line feed, or the end of the text, is not measured but is shifted with its line, so its
    // cursor stays beside the last character.
    AlignLine(m_LineStart, i - 1, i);
    const float h = m_CurrentLineHeight;
    // The line is recorded before the height check, so a line cut at the limit still counts among
    // the lines callers read back; only its glyphs are dropped.
    MoveCharacters(m_LineStart, i, 0.0f, AscentShift(h), false);
    m_Lines.push_back(UILineInfo{m_LineStart, TruncateToInt(h), m_Pen.y});
    m_LargestLineWidth = std::max(m_LargestLineWidth, m_LineWidth);
    if (m_Pen.y + Snap(h) > m_Settings.extents.y && !m_Settings.generateOutOfBounds)
    {
        // Drops the whole line just closed. The pen is not lowered, so the text rectangle does not
        // count its height.
        CutBackTo(m_LineStart);
        return false;
    }
    m_Pen.y += Snap(h) + Snap(m_ExtraLineSpacing);
    m_Pen.x = 0.0f;
    m_LineWidth = 0.0f;
    m_SpaceCount = 0;
    m_CurrentLineHeight = m_BaseLineHeight;
    // The next line starts after this character. Line start, word start and last visible character
    // must agree, or WordWrap would take the first word for one with an earlier break.
    m_LineStart = m_WordStart = m_LastCharacterOfLine = i + 1;
    return true;
}

void TextMeshGenerator::AlignLine(int32_t first, int32_t lastVisible, int32_t last)
{
    // An empty line has no extent to measure, so its cursor stays where the pen was.
    if (lastVisible < first)
        return;
    float start;
    float end;
    if (m_Settings.alignByGeometry)
    {
        end = VerticesOf(lastVisible)[1].position.x;
        start = VerticesOf(first)[0].position.x;
    }
    else
    {
        end = m_Cursors[lastVisible].x + m_Advances[lastVisible];
        start = m_Cursors[first].x;
    }
    // After the shift, x = 0 is the line's left edge, centre or right edge. A line from 0 to 30
    // ends up at 0 to 30, -15 to 15 or -30 to 0.
    float offset;
    if (m_Settings.alignment == 2)
        offset = -Snap(end);
    else if (m_Settings.alignment == 1)
        offset = -Snap((start + end) * 0.5f);
    else
        offset = -Snap(start);
    MoveCharacters(first, last, offset, 0.0f, true);
}

// Writes positions but adds no indices, so nothing is drawn while the character keeps its four
// vertices.
void TextMeshGenerator::PlaceEmptyQuad(int32_t i, float width)
{
    UIVertex* v = VerticesOf(i);
    v[0].position = v[3].position = m_Pen;
    v[1].position = v[2].position = Vector3f(m_Pen.x + width, m_Pen.y, m_Pen.z);
}

void TextMeshGenerator::AddQuadIndices(int32_t i)
{
    dynamic_array<uint16_t>& indices = m_Indices[m_FormatStack.back().material];
    // Character 3 starts at vertex 12 and gives the triangles 13, 14, 12 and 14, 15, 12. Setup's
    // limit on the character count keeps these numbers within 16 bits.
    const uint16_t base = uint16_t(i * 4);
    const uint16_t quad[6] = {uint16_t(base + 1), uint16_t(base + 2), base,
                              uint16_t(base + 2), uint16_t(base + 3), base};
    std::copy(quad, quad + 6, indices.insert_uninitialized(indices.size(), 6));
}

// Baseline shifts leave the cursors out, so they keep marking the top of their line, while
// alignment and wrapping move both.
void TextMeshGenerator::MoveCharacters(int32_t first, int32_t last, float dx, float dy, bool cursorsToo)
{
    for (int32_t k = first; k <= last; ++k)
    {
        UIVertex* v = VerticesOf(k);
        for (int corner = 0; corner < 4; ++corner)
        {
            v[corner].position.x += dx;
            v[corner].position.y += dy;
        }
        if (cursorsToo)
        {
            m_Cursors[k].x += dx;
            m_Cursors[k].y += dy;
        }
    }
}

// Drops everything from the character on: its vertices, cursors and the indices of its quads.
void TextMeshGenerator::CutBackTo(int32_t character)
{
    m_Written = std::min(m_Written, character);
    const uint32_t firstDropped = uint32_t(character) * 4;
    for (dynamic_array<uint16_t>& indices : m_Indices)
    {
        // Quads are appended in text order and end with their lowest index, so the last entry
        // alone tells whether the last quad goes. Cutting at character 5 drops from vertex 20;
        // quad 4 ends with 16 and stays.
        while (!indices.empty() && indices.back() >= firstDropped)
            indices.resize_uninitialized(indices.size() - 6);
    }
}

Rectf TextMeshGenerator::GetTextRect() const
{
    // The pen has passed the last line together with its extra spacing, which is taken off again.
    // Two lines of 20 with 10 extra leave the pen at 60 and give a height of 50.
    const float height = m_Pen.y - Snap(m_ExtraLineSpacing);
    // The rectangle's x follows the shift made by AlignLine, so a right-aligned block ends at 0
    // and a centred one lies around it.
    if (m_Settings.alignment == 2)
        return Rectf(-Snap(m_LargestLineWidth), 0.0f, std::fabs(Snap(m_LargestLineWidth)), height);
    if (m_Settings.alignment == 1)
        return Rectf(-Snap(m_LargestLineWidth * 0.5f), 0.0f, Snap(m_LargestLineWidth), height);
    return Rectf(0.0f, 0.0f, Snap(m_LargestLineWidth), height);
}
