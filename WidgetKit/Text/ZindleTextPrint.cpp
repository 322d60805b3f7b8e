/*
 * Turns text into quads: four vertices for each symbol, glyph copy and underline or strike-through
 * piece, with matching texture coordinates and colours. BuildTextMesh walks the characters once,
 * letting ConsumeTag change the style and colour stack, then trying symbols, then glyphs. A
 * finished line is handed to AlignLine, which moves the vertices already written, so lineStart
 * must always mark where the current line begins. The text is expected to be broken into lines
 * beforehand, except where PrintWrapsLines asks for breaking here. The print metrics are read from
 * shared members and must be set before the call.
 */
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Math/Mathf.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitGameHooks.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Text/KitSymbol.h"
#include "WidgetKit/Text/UIFont.h"
#include "WidgetKit/Text/ZindleText.h"

using KestrumEngine::Color;
using KestrumEngine::Color32;
using KestrumEngine::Mathf;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace zindle_text_print
{
// Languages written without spaces between words, whose lines printing breaks itself.
constexpr const char* kSelfWrappingLanguages[] = {"Japanese", "Chinese", "Korean"};

// Script scaling and texture conversion change this copy and leave the record returned by
// FetchGlyph alone.
struct GlyphCopy
{
    Vector2 cornerA, cornerB, uvA, uvB, uvC, uvD;
    float stepX;
    int32_t channelMask;
};

// The texture rectangle of a bitmap font and the factors from glyph pixels into it.
struct FontArea
{
    // While this is false, Convert leaves the coordinates as they are.
    bool bitmap = false;
    float xMin = 0.0f;
    float yMax = 0.0f;
    float invX = 1.0f;
    float invY = 1.0f;

    // Only a and c are read; b and d are rebuilt from them, so they must be set last. Vertical
    // pixels count down from yMax: with yMax 1 and invY 0.5 / 256, pixel 64 lands at 1 - 0.125 =
    // 0.875.
    void Convert(Vector2& a, Vector2& b, Vector2& c, Vector2& d) const
    {
        if (!bitmap)
            return;
        a.x = xMin + invX * a.x;
        c.x = xMin + invX * c.x;
        a.y = yMax - invY * a.y;
        c.y = yMax - invY * c.y;
        b = Vector2(a.x, c.y);
        d = Vector2(c.x, a.y);
    }
};

Color Gradient(Color bottom, Color top, float cornerY, float sizePD)
{
    // cornerY is relative to the glyph's own line, so the gradient starts afresh on each line.
    // With sizePD 20 and glyphScale 1, a corner at 0 gets the top colour, one at -5 gets t = 0.75
    // and one at -20 the bottom colour.
    const float t = Mathf::Saturate((sizePD + cornerY / ZindleText::glyphScale) / sizePD);
    return Color(bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                 bottom.b + (top.b - bottom.b) * t, bottom.a + (top.a - bottom.a) * t);
}

// The order a, b, b, a follows the vertex order of a quad: a colours the two corners at the first
// height and b the two at the second.
void AddQuadColours(ZindleText::Colours* cols, Color32 a, Color32 b, int32_t copies)
{
    for (int32_t i = 0; i < copies; ++i)
    {
        cols->Add(a);
        cols->Add(b);
        cols->Add(b);
        cols->Add(a);
    }
}

// copies must equal the number of quads AddQuad writes, 4 for bold and 1 otherwise, or the lists
// fall out of step.
void AddQuadUVs(ZindleText::UVs* uvs, Vector2 a, Vector2 b, Vector2 c, Vector2 d, int32_t copies)
{
    for (int32_t i = 0; i < copies; ++i)
    {
        uvs->Add(a);
        uvs->Add(b);
        uvs->Add(c);
        uvs->Add(d);
    }
}

// The four corners, once or as the four bold copies.
void AddQuad(ZindleText::Points* verts, const Vector2 (&corners)[4], bool bold)
{
    if (!bold)
    {
        for (const Vector2& corner : corners)
            verts->Add(Vector3(corner.x, corner.y, 0.0f));
        return;
    }
    for (int32_t copy = 0; copy < 4; ++copy)
    {
        // boldOffsets is a flat list of x and y pairs, so copy 2 uses entries 4 and 5.
        const float dx = ZindleText::boldOffsets[copy * 2];
        const float dy = ZindleText::boldOffsets[copy * 2 + 1];
        for (const Vector2& corner : corners)
            verts->Add(Vector3(corner.x + dx, corner.y + dy, 0.0f));
    }
}
}

using zindle_text_print::AddQuad;
using zindle_text_print::AddQuadColours;
using zindle_text_print::AddQuadUVs;
using zindle_text_print::Gradient;

// Decides whether printing may start new lines by itself. It does so outside play mode and for the
// listed languages; in play mode with no language set it does not.
bool ZindleText::PrintWrapsLines()
{
    if (!KestrumEngine::Application::get_isPlaying())
        return true;
    corvane::String* language = KitGameHooks::CurrentLanguage();
    if (language == nullptr)
        return false;
    for (const char* name : zindle_text_print::kSelfWrappingLanguages)
        if (corvane::String::op_Equality(language, corvane::String::New(name)))
            return true;
    return false;
}

// Appends to the lists and leaves earlier entries untouched. verts must not be null, while uvs and
// cols may each be null to skip that output.
void ZindleText::BuildTextMesh(corvane::String* text, Points* verts, UVs* uvs, Colours* cols)
{
    if (corvane::String::IsNullOrEmpty(text))
        return;
    EnsureLists();
    RequestGlyphs(text);
    // White is the neutral bottom entry: once the tags above it are popped, multiplying by it
    // gives baseTint again.
    colorStack->Add(Color(1.0f, 1.0f, 1.0f, 1.0f));
    markupAlpha = 1.0f;
    Color32 current(baseTint);
    Color gradientBottom = baseTint * gradientLower;
    Color gradientTop = baseTint * gradientUpper;
    int32_t lineStart = verts->count;
    zindle_text_print::FontArea area;
    if (KitAlive(kitFont))
    {
        const KestrumEngine::Rect rect = kitFont->get_uvArea();
        area.bitmap = true;
        area.xMin = rect.get_xMin();
        area.yMax = rect.get_yMax();
        // Factor from texture pixels to texture coordinates: an area 0.5 wide over a 256-pixel
        // texture gives 0.5 / 256 per pixel.
        area.invX = rect.width / static_cast<float>(kitFont->get_textureWidth());
        area.invY = rect.height / static_cast<float>(kitFont->get_textureHeight());
    }
    const float sizePD = static_cast<float>(printSize) * pixelDensity;
    const bool wrapTest = PrintWrapsLines();
    KitTextStyle style;
    float x = 0.0f;
    float y = 0.0f;
    int32_t previous = 0;
    const int32_t n = text->GetLength();
    const auto endLine = [&]() {
        // Each advance ends with printCharSpacing, so the one after the last glyph is taken off
        // the line width. This must run before x is set back to zero.
        if (textAlignment != TextAlign::Left && verts->count > lineStart)
            AlignLine(verts, lineStart, x - printCharSpacing);
        lineStart = verts->count;
    };
    for (int32_t i = 0; i < n; ++i)
    {
        int32_t ch = text->GetChars()[i];
        if (ch == '\n')
        {
            if (textAlignment != TextAlign::Left)
            {
                AlignLine(verts, lineStart, x - printCharSpacing);
                lineStart = verts->count;
            }
            // y grows downwards and is subtracted when corners are placed, so later lines get
            // lower vertex heights.
            y += printLineHeight;
            x = 0.0f;
            // previous is passed to FetchGlyph with the next character; zero means that nothing
            // stands before it on this line.
            previous = 0;
            continue;
        }
        // Other control characters take no room and leave previous as it was.
        if (ch < 32)
            continue;
        if (parseMarkup)
        {
            int32_t after = i;
            if (ConsumeTag(text, after, colorStack, premultiplyColors, style))
            {
                const Color top = colorStack->GetAt(colorStack->count - 1);
                Color c = top;
                // With ignoreColor the tag's own red, green and blue are used and only the alpha
                // of baseTint still counts; otherwise the whole colour is tinted.
                if (style.ignoreColor)
                    c.a *= markupAlpha * baseTint.a;
                else
                {
                    c = baseTint * top;
                    c.a *= markupAlpha;
                }
                // The top entry and the one below it are left out. With white, A, B and C on the
                // stack, the alpha of C is multiplied by those of white and A.
                for (int32_t s = 0; s < colorStack->count - 2; ++s)
                    c.a *= colorStack->GetAt(s).a;
                current = Color32(c);
                if (useGradient)
                {
                    gradientBottom = gradientLower * c;
                    gradientTop = gradientUpper * c;
                }
                // The loop adds one more, which lands on the first character after the tag.
                i = after - 1;
                continue;
            }
        }
        KitSymbol* symbol = symbolsActive ? MatchSymbolAt(text, i, n) : nullptr;
        if (symbol != nullptr)
        {
            float v0x = x + static_cast<float>(symbol->offsetX) * glyphScale;
            float v1x = v0x + static_cast<float>(symbol->width) * glyphScale;
            // v1y is the upper edge and v0y the lower one, since heights fall as y grows.
            float v1y = -(y + static_cast<float>(symbol->offsetY) * glyphScale);
            float v0y = v1y - static_cast<float>(symbol->height) * glyphScale;
            const float advance = static_cast<float>(symbol->advance) * glyphScale;
            if (wrapTest && KitMath::RoundHalfEven(x + advance) > wrapWidth)
            {
                // An item that does not fit on an empty line would not fit on the next one either,
                // so printing stops. The stack is cleared for the next call, and quads already
                // written stay.
                if (x == 0.0f)
                {
                    colorStack->Clear();
                    return;
                }
                endLine();
                // The corners were worked out with the old x, so they are moved back by it before
                // x becomes zero.
                v0x -= x;
                v1x -= x;
                v0y -= printLineHeight;
                v1y -= printLineHeight;
                x = 0.0f;
                y += printLineHeight;
            }
            verts->Add(Vector3(v0x, v0y, 0.0f));
            verts->Add(Vector3(v0x, v1y, 0.0f));
            verts->Add(Vector3(v1x, v1y, 0.0f));
            verts->Add(Vector3(v1x, v0y, 0.0f));
            x += printCharSpacing + advance;
            // Skips the rest of the symbol's characters; the loop itself adds the last one.
            i += symbol->get_length() - 1;
            previous = 0;
            if (uvs != nullptr)
            {
                const KestrumEngine::Rect r = symbol->uvRect;
                // Symbols are written once even in bold text, and uvRect is used without going
                // through FontArea.
                AddQuadUVs(uvs, Vector2(r.get_xMin(), r.get_yMin()), Vector2(r.get_xMin(), r.get_yMax()),
                           Vector2(r.get_xMax(), r.get_yMax()), Vector2(r.get_xMax(), r.get_yMin()), 1);
            }
            if (cols != nullptr)
            {
                // An untinted symbol keeps its own colours but still fades with the text's alpha.
                const Color32 tint = symbolMode == SymbolMode::Tinted ? current : Color32(255, 255, 255, current.a);
                AddQuadColours(cols, tint, tint, 1);
            }
            continue;
        }
        KitGlyphQuad* fetched = FetchGlyph(ch, previous);
        if (fetched == nullptr)
            continue;
        // The dash below reuses the shared record: keep this glyph's values.
        zindle_text_print::GlyphCopy glyph{fetched->cornerA, fetched->cornerB, fetched->uvA,   fetched->uvB,
                                           fetched->uvC,     fetched->uvD,     fetched->stepX, fetched->channelMask};
        if (style.subscriptMode != 0)
        {
            glyph.cornerA = glyph.cornerA * 0.75f;
            glyph.cornerB = glyph.cornerB * 0.75f;
            // Mode 1 moves the glyph down and mode 2 slightly up: with textSize 20 and glyphScale
            // 1 the shifts are -8 and +1.
            const float shift = style.subscriptMode == 1 ? -glyphScale * static_cast<float>(textSize) * 0.4f
                                                         : glyphScale * static_cast<float>(textSize) * 0.05f;
            glyph.cornerA.y += shift;
            glyph.cornerB.y += shift;
        }
        float v0x = x + glyph.cornerA.x;
        float v1x = x + glyph.cornerB.x;
        float v0y = glyph.cornerA.y - y;
        float v1y = glyph.cornerB.y - y;
        float w = glyph.stepX;
        // Only negative spacing enters the test, so a positive gap after the last glyph does not
        // push that glyph to a new line.
        if (printCharSpacing < 0.0f)
            w += printCharSpacing;
        if (wrapTest && KitMath::RoundHalfEven(x + w) > wrapWidth)
        {
            if (x == 0.0f)
            {
                colorStack->Clear();
                return;
            }
            endLine();
            v0x -= x;
            v1x -= x;
            v0y -= printLineHeight;
            v1y -= printLineHeight;
            x = 0.0f;
            y += printLineHeight;
        }
        bool space = IsSpaceChar(ch);
        if (space && (style.underline || style.strikethrough))
        {
            // Drawn, so that the line under or through it goes on.
            ch = style.underline ? '_' : '-';
            space = false;
        }
        const float f = style.subscriptMode != 0 ? 0.75f : 1.0f;
        // Spacing and step shrink together in script modes: a spacing of 2 and a step of 10
        // advance by 12 normally and by 9 at 0.75.
        const float newX = x + (printCharSpacing + glyph.stepX) * f;
        if (space)
        {
            x = newX;
            previous = ch;
            continue;
        }
        const int32_t copies = style.bold ? 4 : 1;
        if (uvs != nullptr)
        {
            area.Convert(glyph.uvA, glyph.uvB, glyph.uvC, glyph.uvD);
            AddQuadUVs(uvs, glyph.uvA, glyph.uvB, glyph.uvC, glyph.uvD, copies);
        }
        if (cols != nullptr)
        {
            // Masks 0 and 15 take the plain text colour or the gradient; the other masks select a
            // single channel below.
            if (glyph.channelMask == 0 || glyph.channelMask == 15)
            {
                if (useGradient)
                {
                    gradientColorA = Color32(Gradient(gradientBottom, gradientTop, glyph.cornerA.y, sizePD));
                    gradientColorB = Color32(Gradient(gradientBottom, gradientTop, glyph.cornerB.y, sizePD));
                    AddQuadColours(cols, gradientColorA, gradientColorB, copies);
                }
                else
                    AddQuadColours(cols, current, current, copies);
            }
            else
            {
                // The colour is squeezed into 0 to 0.49 and the selected channel raised by 0.51,
                // so that channel is at least 0.51 and the others at most 0.49. White with mask 4
                // gives red 1.0 and 0.49 elsewhere.
                Color c = static_cast<Color>(current) * 0.49f;
                switch (glyph.channelMask)
                {
                case 1: c.b += 0.51f; break;
                case 2: c.g += 0.51f; break;
                case 4: c.r += 0.51f; break;
                case 8: c.a += 0.51f; break;
                default: break;
                }
                AddQuadColours(cols, Color32(c), Color32(c), copies);
            }
        }
        // textSize cancels out, leaving a tenth of the quad's height: a quad 20 high has one edge
        // moved 2 to the left and the other 2 to the right.
        const float slant =
            style.italic ? static_cast<float>(textSize) * 0.1f * ((v1y - v0y) / static_cast<float>(textSize)) : 0.0f;
        const Vector2 corners[4] = {Vector2(v0x - slant, v0y), Vector2(v0x + slant, v1y), Vector2(v1x + slant, v1y),
                                    Vector2(v1x - slant, v0y)};
        AddQuad(verts, corners, style.bold);
        if (style.underline || style.strikethrough)
        {
            KitGlyphQuad* dash = FetchGlyph(style.strikethrough ? '-' : '_', ch);
            if (dash != nullptr)
            {
                if (uvs != nullptr)
                {
                    area.Convert(dash->uvA, dash->uvB, dash->uvC, dash->uvD);
                    // Both sides sample the middle column of the dash, so it can be stretched to
                    // any length without its ends showing.
                    const float cx = (dash->uvA.x + dash->uvC.x) * 0.5f;
                    AddQuadUVs(uvs, Vector2(cx, dash->uvA.y), Vector2(cx, dash->uvC.y), Vector2(cx, dash->uvC.y),
                               Vector2(cx, dash->uvA.y), copies);
                }
                const float dy0 = dash->cornerA.y - y;
                const float dy1 = dash->cornerB.y - y;
                // The line runs from x to newX, the whole advance, so neighbouring pieces meet
                // without a gap.
                const Vector2 line[4] = {Vector2(x, dy0), Vector2(x, dy1), Vector2(newX, dy1), Vector2(newX, dy0)};
                AddQuad(verts, line, style.bold);
                if (cols != nullptr)
                {
                    if (useGradient)
                    {
                        gradientColorA = Color32(Gradient(gradientBottom, gradientTop, dash->cornerA.y, sizePD));
                        gradientColorB = Color32(Gradient(gradientBottom, gradientTop, dash->cornerB.y, sizePD));
                        AddQuadColours(cols, gradientColorA, gradientColorB, copies);
                    }
                    else
                        AddQuadColours(cols, current, current, copies);
                }
            }
        }
        x = newX;
        previous = ch;
    }
    // The last line usually has no line feed after it, so it is aligned here.
    if (textAlignment != TextAlign::Left && verts->count > lineStart)
        AlignLine(verts, lineStart, x - printCharSpacing);
    colorStack->Clear();
}

// Moves the vertices from first to the end of the list, so it must run before anything of the next
// line is added. For Right and Middle, a line wider than the box stays where it is.
void ZindleText::AlignLine(Points* verts, int32_t first, float lineWidth)
{
    const float box = static_cast<float>(boxWidth);
    float shift = 0.0f;
    switch (textAlignment)
    {
    case TextAlign::Right:
        shift = box - lineWidth;
        if (shift < 0.0f)
            return;
        break;
    case TextAlign::Middle:
    {
        shift = (box - lineWidth) * 0.5f;
        if (shift < 0.0f)
            return;
        const int32_t diff = KitMath::RoundHalfEven(box - lineWidth);
        const bool diffOdd = (diff & 1) != 0;
        const bool boxOdd = (boxWidth & 1) != 0;
        // Corrects by half a unit when the free space and the box differ in parity. With a box of
        // 100, a line of 91 and glyphScale 1, the shift goes from 4.5 to 5.
        if (diffOdd != boxOdd)
            shift += 0.5f * glyphScale;
        break;
    }
    case TextAlign::Justify:
    {
        const int32_t count = verts->count - first;
        // Lines below 65 percent of the box, lines with less than 2 units to spare and lines
        // without a quad stay unjustified.
        if (lineWidth < 0.65f * box || (box - lineWidth) * 0.5f < 1.0f || count < 4)
            return;
        const int32_t glyphs = count / 4;
        const float step = 1.0f / static_cast<float>(glyphs - 1);
        const float scale = box / lineWidth;
        // The first quad keeps its place. With just one quad the loop does not run, so step is not
        // used.
        for (int32_t k = 1; k < glyphs; ++k)
        {
            const int32_t v = first + 4 * k;
            const float x0 = verts->GetAt(v).x;
            const float x1 = verts->GetAt(v + 2).x;
            const float width = x1 - x0;
            const float t = static_cast<float>(k) * step;
            // Glyphs keep their width, apart from rounding, and only the gaps grow. With a box of
            // 100 and a line of 80, scale is 1.25; a last glyph from 70 to 80 has t = 1 and goes
            // to 90 to 100, flush with the box.
            const float left =
                static_cast<float>(KitMath::RoundHalfEven(Mathf::Lerp(x0 * scale, x1 * scale - width, t)));
            const float right =
                static_cast<float>(KitMath::RoundHalfEven(Mathf::Lerp(x0 * scale + width, x1 * scale, t)));
            for (int32_t j = 0; j < 4; ++j)
            {
                Vector3 p = verts->GetAt(v + j);
                // The first two vertices of a quad are its left side and the last two its right
                // side.
                p.x = j < 2 ? left : right;
                verts->SetAt(v + j, p);
            }
        }
        return;
    }
    default: return;
    }
    for (int32_t i = first; i < verts->count; ++i)
    {
        Vector3 p = verts->GetAt(i);
        p.x += shift;
        verts->SetAt(i, p);
    }
}
