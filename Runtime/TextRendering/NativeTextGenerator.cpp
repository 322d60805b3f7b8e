/*
 * Turns a script's text request into vertices, cursors and lines placed around a pivot with y
 * growing upwards. A request first tries the short path: when only the colour differs from the
 * recorded layout, the stored vertices are recoloured in place. Otherwise a mesh generator runs,
 * once or repeatedly under the best-fit search, writing into the vertex array, and its results are
 * offset, flipped and copied out. A full layout ends by recording what the next request is
 * compared with, so that record has to describe exactly the vertices held.
 */
#include "Runtime/TextRendering/NativeTextGenerator.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <memory>

namespace
{
// Script text generators lay out on whole pixels with tabs of four spaces.
constexpr int32_t kTabSize = 4;
constexpr float kExtentsSlack = 0.0001f;

// floor(value x scale), saturated into 0..500.
int32_t ScaledSize(int32_t value, float scale)
{
    const int32_t size = FontSizeFromStored(std::floor(float(value) * scale));
    return std::clamp(size, 0, TextRenderingPrivate::Font::kMaxFontSize);
}

uint8_t ColorByte(float channel)
{
    // NaN is replaced before the clamp, whose comparisons would all be false and let it through to
    // the integer conversion. A channel of 0.5 gives 127.5 + 0.5, so 128.
    const float clamped = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
    return uint8_t(std::min(FontSizeFromStored(clamped * 255.0f + 0.5f), 255));
}

// Bytes the text takes as UTF-8: what bounds its characters from above.
size_t Utf8ByteCount(const uint16_t* text, int32_t length)
{
    size_t bytes = 0;
    for (int32_t i = 0; i < length; ++i)
    {
        const uint16_t unit = text[i];
        if (unit < 0x80)
            bytes += 1;
        else if (unit < 0x800)
            bytes += 2;
        else if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
        {
            bytes += 4;
            ++i;
        }
        else
            bytes += 3;
    }
    return bytes;
}

// Float fields compare by their bits: a layout made for one value is the layout for that value only.
bool SameBits(float a, float b)
{
    // Unlike ==, this keeps 0.0 and -0.0 apart and lets a NaN match the same NaN, so repeating a
    // request that holds one still counts as equal.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool SameBits(Vector2f a, Vector2f b)
{
    return SameBits(a.x, b.x) && SameBits(a.y, b.y);
}

// Every field of the requests but the text (compared by content elsewhere) and the colour.
bool SameLayoutFields(const TextGenerationRequest& a, const TextGenerationRequest& b)
{
    // A request field that affects the layout has to be compared here, or a changed request would
    // get the old layout back, merely recoloured.
    return a.font == b.font && a.fontSize == b.fontSize && SameBits(a.scaleFactor, b.scaleFactor) &&
           SameBits(a.lineSpacing, b.lineSpacing) && a.fontStyle == b.fontStyle && a.richText == b.richText &&
           a.resizeTextForBestFit == b.resizeTextForBestFit && a.resizeTextMinSize == b.resizeTextMinSize &&
           a.resizeTextMaxSize == b.resizeTextMaxSize && a.verticalOverflow == b.verticalOverflow &&
           a.horizontalOverflow == b.horizontalOverflow && a.updateBounds == b.updateBounds &&
           a.textAnchor == b.textAnchor && SameBits(a.extents, b.extents) && SameBits(a.pivot, b.pivot) &&
           a.generateOutOfBounds == b.generateOutOfBounds && a.alignByGeometry == b.alignByGeometry;
}

// The first term of the placement by the anchor's column or row: start, middle or end of the space.
float PlacementTerm(int32_t position, float space)
{
    // The half is rounded to a whole pixel: a space of 5 gives floor(3.0) = 3.
    if (position == 1)
        return std::floor(space / 2.0f + 0.5f);
    if (position == 2)
        return std::floor(space + 0.5f);
    return 0.0f;
}
}

NativeTextGenerator::NativeTextGenerator()
    : m_Vertices(MemoryLabel::Font),
      m_Characters(MemoryLabel::Font),
      m_Lines(MemoryLabel::Font),
      m_LastText(MemoryLabel::Font),
      m_ColouredVertices(MemoryLabel::Font)
{
}

bool NativeTextGenerator::Populate(const TextGenerationRequest& request)
{
    // Cleared first, so a call without a font leaves the counts at 0 although the arrays keep
    // their old contents.
    m_Populated = false;
    if (request.font == nullptr)
    {
        m_Recolourable = false;
        return false;
    }
    const ColorRGBA32 color(ColorByte(request.color.r), ColorByte(request.color.g), ColorByte(request.color.b),
                            ColorByte(request.color.a));
    if (!Recolour(request, color))
        Layout(request, color);
    m_Populated = true;
    return true;
}

bool NativeTextGenerator::Recolour(const TextGenerationRequest& request, ColorRGBA32 color)
{
    TextRenderingPrivate::Font& font = *request.font;
    // The flag is tested first, since the recorded fields only count while it is set. The instance
    // ID backs up the pointer, because another font could come to occupy the same address. The
    // lengths must agree before std::equal, which reads as many units from the request as were
    // stored.
    if (!m_Recolourable || !SameLayoutFields(request, m_LastRequest) || font.GetInstanceID() != m_LastFontID ||
        font.GetGlyphGeneration() != m_LastGlyphGeneration || size_t(request.length) != m_LastText.size() ||
        !std::equal(m_LastText.begin(), m_LastText.end(), request.text))
        return false;
    // The layout's own requests would stamp the glyphs as used this frame, so that a rebuild keeps them.
    const uint16_t space = ' ';
    if (!TextRenderingPrivate::MarkCharactersUsed(font, &space, 1, m_LastBaseSize, request.fontStyle) ||
        !TextRenderingPrivate::MarkCharactersUsed(font, request.text, request.length, m_LastBaseSize,
                                                  request.fontStyle))
        return false;
    for (size_t i = 0; i < m_Vertices.size(); ++i)
    {
        if (m_ColouredVertices[i])
            m_Vertices[i].color = color;
    }
    return true;
}

void NativeTextGenerator::KeepRecolourable(const TextGenerationRequest& request, const TextMeshGenerator& generator)
{
    // Tags may colour runs of their own, best fit requests several sizes, a static font logs its
    // overrides, and a text past the longest laid out logs its cut: each needs its layout again.
    m_Recolourable = request.font->IsDynamic() && !request.resizeTextForBestFit && !generator.HasFormatChanges() &&
                     request.length <= TextMeshGenerator::kMaxCharacters;
    if (!m_Recolourable)
        return;
    m_LastRequest = request;
    // The text belongs to the caller and may be gone by the next request, so its characters are
    // copied and the pointer dropped.
    m_LastRequest.text = nullptr;
    m_LastText.assign(request.text, request.text + request.length);
    m_LastFontID = request.font->GetInstanceID();
    m_LastGlyphGeneration = request.font->GetGlyphGeneration();
    m_LastBaseSize = generator.GetBaseSize();
    m_ColouredVertices.resize_uninitialized(m_Vertices.size());
    std::fill(m_ColouredVertices.begin(), m_ColouredVertices.end(), false);
    // Only vertices that an index refers to are part of a drawn quad; the others stay false and
    // keep their default colour when recoloured.
    for (int32_t material = 0; material < generator.GetMaterialCount(); ++material)
    {
        for (const uint16_t vertex : generator.GetIndices(material))
        {
            // A cut drops the indices of the glyphs it drops.
            KS_ASSERT(vertex < m_ColouredVertices.size());
            m_ColouredVertices[vertex] = true;
        }
    }
}

void NativeTextGenerator::Layout(const TextGenerationRequest& request, ColorRGBA32 color)
{
    const int32_t anchorColumn = request.textAnchor >= 0 && request.textAnchor <= 8 ? request.textAnchor % 3 : 0;
    const float width = request.extents.x * request.scaleFactor + kExtentsSlack;
    const float height = request.extents.y * request.scaleFactor + kExtentsSlack;
    const bool overflowsHorizontally = request.horizontalOverflow == 1;
    const bool overflowsVertically = request.verticalOverflow == 1;
    const Vector2f limits(overflowsHorizontally ? FLT_MAX : width, overflowsVertically ? FLT_MAX : height);
    const bool bestFit = request.resizeTextForBestFit && !(overflowsHorizontally && overflowsVertically);

    const int32_t baseSize = ScaledSize(request.fontSize, request.scaleFactor);
    const int32_t smallest = ScaledSize(request.resizeTextMinSize, request.scaleFactor);
    const int32_t largest =
        ScaledSize(std::max(request.resizeTextMinSize, request.resizeTextMaxSize), request.scaleFactor);
    // std::clamp needs a lower bound no greater than the upper, which the inner max ensures even
    // if scaling has reversed the two sizes.
    const int32_t startSize = bestFit ? std::clamp(baseSize, smallest, std::max(smallest, largest)) : baseSize;

    // The layout stops after the longest text it takes, so a longer text needs no more room.
    const size_t laidOut =
        std::min(Utf8ByteCount(request.text, request.length), size_t(TextMeshGenerator::kMaxCharacters) + 1);
    std::unique_ptr<TextMeshGenerator> generator;
    auto attempt = [&](int32_t size) {
        // Four vertices per character plus one more quad: three ASCII letters give 3 x 4 + 4 = 16.
        // Every attempt refills the array with defaults, because an earlier attempt has written to
        // it.
        m_Vertices.resize_uninitialized(laidOut * 4 + 4);
        std::fill(m_Vertices.begin(), m_Vertices.end(), MakeDefaultUIVertex());
        TextLayoutSettings settings;
        settings.text = request.text;
        settings.length = request.length;
        settings.font = request.font;
        settings.color = color;
        // This stays the start size in every attempt; the size being tried enters through
        // sizeRatio, so trying 15 from a start of 20 gives 0.75.
        settings.size = startSize;
        settings.extents = limits;
        settings.richText = request.richText;
        settings.style = request.fontStyle;
        settings.scale = request.scaleFactor;
        settings.lineSpacing = request.lineSpacing;
        settings.pixelUnit = 1.0f;
        settings.sizeRatio = startSize != 0 ? float(size) / float(startSize) : 1.0f;
        settings.alignment = anchorColumn;
        settings.tabSize = kTabSize;
        settings.pixelCorrect = true;
        settings.generateOutOfBounds = request.generateOutOfBounds;
        settings.alignByGeometry = request.alignByGeometry;
        generator = std::make_unique<TextMeshGenerator>(settings, m_Vertices);
        // The search reads this result as "fits". The generator is kept even when it is false,
        // because the last attempt's output is used either way.
        return generator->Setup() && generator->Generate();
    };
    // With sizes 10 to 40, a start of 20 and 27 the largest that fits, the attempts are 20, 30,
    // 25, 27, 28 and 27 again; the repeat leaves the vertices and generator holding the size
    // returned. Without best fit the comma expression makes one attempt, ignores whether it fitted
    // and yields the start size.
    const int32_t finalSize =
        bestFit ? SearchBestFitSize(smallest, largest, startSize, attempt) : (attempt(startSize), startSize);
    m_FontSizeUsedForBestFit = finalSize;

    int32_t anchor = request.textAnchor;
    // When the height is below one line, middle and lower anchors move to the top row of the same
    // column: 7 becomes 1.
    if (limits.y < generator->GetCurrentLineHeight() && anchor >= 3 && anchor <= 8)
        anchor %= 3;
    const Rectf textRect = generator->GetTextRect();
    m_RectExtents = Vector2f(request.updateBounds && overflowsHorizontally ? textRect.width : width,
                             request.updateBounds && overflowsVertically ? textRect.height : height);
    const bool anchored = anchor >= 0 && anchor <= 8;
    const float W = m_RectExtents.x;
    const float H = m_RectExtents.y;
    // The column term uses the whole width, the row term only the height the text leaves free.
    // Leaving the slack aside, extents of 100 by 40, a centre pivot, anchor 4 and text 20 high
    // give x = 50 - 50 = 0 and y = 10 - 20 = -10, so a vertex at y 0 ends up at 10 after the flip.
    const Vector2f offset((anchored ? PlacementTerm(anchor % 3, W) : 0.0f) - request.pivot.x * W,
                          (anchored ? PlacementTerm(anchor / 3, H - textRect.height) : 0.0f) -
                              (1.0f - request.pivot.y) * H);

    m_VertexCount = generator->GetVertexCount();
    m_Vertices.resize_uninitialized(size_t(m_VertexCount));
    for (UIVertex& vertex : m_Vertices)
    {
        vertex.position.x += offset.x;
        vertex.position.y = -(vertex.position.y + offset.y);
    }
    const int32_t cursorCount = generator->GetCursorCount();
    m_Characters.resize_uninitialized(size_t(cursorCount));
    for (int32_t i = 0; i < cursorCount; ++i)
    {
        const Vector2f cursor = generator->GetCursorPositions()[i];
        m_Characters[i] =
            UICharInfo{Vector2f(cursor.x + offset.x, -(cursor.y + offset.y)), generator->GetAdvances()[i]};
    }
    const dynamic_array<UILineInfo>& lines = generator->GetLines();
    m_Lines.resize_uninitialized(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        m_Lines[i] = UILineInfo{lines[i].startCharIdx, lines[i].height, -(lines[i].topY + offset.y)};
    // Has to come last, because it sizes its marks by the trimmed vertex array.
    KeepRecolourable(request, *generator);
}
