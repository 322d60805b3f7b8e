/*
 * Keeps the shared layout state and turns single characters into an advance or a quad, for a kit
 * font or an engine font. Callers set the public fields, RefreshMetrics derives the print values
 * from them, RequestGlyphs asks the engine font for the characters, and MeasureGlyph, FetchGlyph
 * and AdvanceAt then read the results. Both glyph lookups try kitFont first, and a character
 * missing there is not looked up in engineFont. Changing a size, scale, spacing or symbol setting
 * without another RefreshMetrics leaves the derived values stale.
 */
#include "WidgetKit/Text/ZindleText.h"

#include "Platform/Corvane/ManagedConversions.h"
#include "ScriptAPI/Text/Font.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Text/KitSymbol.h"
#include "WidgetKit/Text/UIFont.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Vector2;

namespace zindle_text_state
{
constexpr char16_t kThinSpace = 0x2009;
// Only ')' is read back from this set to find the baseline; 'A' from the next set stands in when
// ')' is of no use.
constexpr char kRoundProbe[] = "(){}[]";
constexpr char kCapitalProbe[] = "ABCD";

// Glyph rectangles and widths are converted through one runtime call instead of a static_cast,
// which C++ leaves undefined for values outside int32_t.
int32_t Truncate(float value)
{
    return corvane::ConvertToInt32(value);
}
}

using zindle_text_state::kThinSpace;
using zindle_text_state::Truncate;

KitGlyphQuad* KitGlyphQuad::New()
{
    return static_cast<KitGlyphQuad*>(corvane::NewObject(CorvaneStaticClass()));
}

// Creates an object only while its pointer is null, so repeated calls keep existing contents.
// ResetState, RefreshMetrics and FetchGlyph call it first because the three pointers start out
// null.
void ZindleText::EnsureLists()
{
    if (glyphQuad == nullptr)
        glyphQuad = KitGlyphQuad::New();
    if (colorStack == nullptr)
        colorStack = KitGrowableList<KestrumEngine::Color>::New();
    if (advanceScratch == nullptr)
        advanceScratch = KitGrowableList<float>::New();
}

// Restores the default inputs and zeroes the derived metrics, so RefreshMetrics has to run before
// the next layout; until then printSize is 0 and lines have no height. glyphQuad keeps its
// contents, which the next successful FetchGlyph overwrites in full.
void ZindleText::ResetState()
{
    kitFont = nullptr;
    engineFont = nullptr;
    textSize = 16;
    glyphScale = 1.0f;
    pixelDensity = 1.0f;
    textStyle = 0;
    textAlignment = TextAlign::Left;
    baseTint = KestrumEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    // A line wraps only when its rounded width exceeds wrapWidth, so limits this large leave
    // ordinary text unwrapped.
    boxWidth = boxHeight = wrapWidth = wrapHeight = 1000000;
    lineLimit = 0;
    useGradient = false;
    gradientLower = gradientUpper = KestrumEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    parseMarkup = false;
    charSpacing = lineSpacing = 0.0f;
    premultiplyColors = false;
    symbolMode = SymbolMode::Off;
    printSize = 0;
    printCharSpacing = printLineHeight = printBaseline = 0.0f;
    symbolsActive = false;
    markupAlpha = 1.0f;
    // The lists must exist before they are cleared, as this may be the first call made on the
    // class.
    EnsureLists();
    colorStack->Clear();
    advanceScratch->Clear();
}

void ZindleText::RefreshMetrics(bool requestGlyphs)
{
    EnsureLists();
    // Glyphs are requested at the size left after dividing by the density, and the engine font
    // paths multiply by pixelDensity again. For example, textSize 20 at density 0.5 requests size
    // 40, and the later factor 0.5 brings widths back to 20. Kit fonts use glyphScale alone.
    printSize = KitMath::RoundHalfEven(static_cast<float>(textSize) / pixelDensity);
    printCharSpacing = charSpacing * glyphScale;
    // Spacing is added before scaling: textSize 16 with lineSpacing 4 at scale 0.5 gives a line
    // height of 10.
    printLineHeight = (static_cast<float>(textSize) + lineSpacing) * glyphScale;
    // The layout loops test this one flag instead of the four conditions. While parseMarkup is
    // false, even a kit font with symbols has them measured as plain characters.
    symbolsActive = KitAlive(kitFont) && kitFont->get_hasSymbols() && parseMarkup && symbolMode != SymbolMode::Off;
    // Leaving here keeps the printBaseline of an earlier refresh. Kit fonts are unaffected, since
    // only the engine font path of FetchGlyph subtracts it.
    if (!KitAlive(engineFont) || !requestGlyphs)
        return;
    engineFont->RequestCharactersInTexture(corvane::String::New(zindle_text_state::kRoundProbe), printSize, textStyle);
    bool found = engineFont->GetCharacterInfo(u')', scratchCharInfo, printSize, textStyle);
    // A bracket whose vert.y converts to 0 is treated like a missing one, and 'A' is measured
    // instead. If that fails too, the baseline falls back to 0.
    if (!found || Truncate(scratchCharInfo.vert.y) == 0)
    {
        engineFont->RequestCharactersInTexture(corvane::String::New(zindle_text_state::kCapitalProbe), printSize,
                                               textStyle);
        if (!engineFont->GetCharacterInfo(u'A', scratchCharInfo, printSize, textStyle))
        {
            printBaseline = 0.0f;
            return;
        }
    }
    const int32_t top = Truncate(scratchCharInfo.vert.y);
    const int32_t bottom = Truncate(scratchCharInfo.vert.y + scratchCharInfo.vert.height);
    // Chosen so that the probe glyph's centre ends up half a print size below zero once FetchGlyph
    // subtracts it. With top 12, bottom -4 and printSize 16 the baseline is (12 - 4 + 16) / 2 =
    // 12, which moves the centre from 4 to -8.
    printBaseline = static_cast<float>(KitMath::RoundHalfEven(static_cast<float>(top + bottom + printSize) * 0.5f));
}

// Uses the same printSize and textStyle as the later GetCharacterInfo calls, so it belongs after
// RefreshMetrics and before measuring. Without a live engine font or a text it does nothing.
void ZindleText::RequestGlyphs(corvane::String* text)
{
    if (KitAlive(engineFont) && text != nullptr)
        engineFont->RequestCharactersInTexture(text, printSize, textStyle);
}

// Does not look at symbolsActive; callers test that flag before asking.
KitSymbol* ZindleText::MatchSymbolAt(corvane::String* text, int32_t offset, int32_t textLength)
{
    if (!KitAlive(kitFont))
        return nullptr;
    return kitFont->SymbolAt(text, offset, textLength);
}

// Accepts the plain, thin, hair and zero-width spaces. Tab and line feed return false, so control
// characters need their own handling.
bool ZindleText::IsSpaceChar(int32_t ch)
{
    return ch == 32 || ch == 0x2009 || ch == 0x200A || ch == 0x200B;
}

// A previous of 0 means there is no kerning partner. Kerning applies to kit fonts only; the engine
// font path ignores previous. A missing glyph measures 0, which the layout loops take as a sign to
// skip the character.
float ZindleText::MeasureGlyph(int32_t ch, int32_t previous)
{
    if (KitAlive(kitFont))
    {
        KitBitmapFont* data = kitFont->get_glyphData();
        KitGlyph* glyph = data != nullptr ? data->GetGlyph(ch == kThinSpace ? 32 : ch) : nullptr;
        if (glyph == nullptr)
            return 0.0f;
        int32_t advance = glyph->advance;
        // The thin space borrows the glyph of the plain space and takes half its advance, rounded
        // down: 7 becomes 3. Kerning is added afterwards and is not halved.
        if (ch == kThinSpace)
            advance >>= 1;
        if (previous != 0)
            advance += glyph->GetKerning(previous);
        return glyphScale * static_cast<float>(advance);
    }
    if (KitAlive(engineFont))
    {
        if (!engineFont->GetCharacterInfo(static_cast<char16_t>(ch), scratchCharInfo, printSize, textStyle))
            return 0.0f;
        return static_cast<float>(Truncate(scratchCharInfo.width)) * glyphScale * pixelDensity;
    }
    return 0.0f;
}

// Returns the one shared glyphQuad, so a caller must use or copy its values before the next call
// overwrites them. Null means that no font is live or the glyph is missing.
KitGlyphQuad* ZindleText::FetchGlyph(int32_t ch, int32_t previous)
{
    EnsureLists();
    KitGlyphQuad* quad = glyphQuad;
    if (KitAlive(kitFont))
    {
        KitBitmapFont* data = kitFont->get_glyphData();
        KitGlyph* glyph = data != nullptr ? data->GetGlyph(ch == kThinSpace ? 32 : ch) : nullptr;
        if (glyph == nullptr)
            return nullptr;
        const int32_t kern = previous != 0 ? glyph->GetKerning(previous) : 0;
        const float x = static_cast<float>(glyph->x);
        const float y = static_cast<float>(glyph->y);
        const float w = static_cast<float>(glyph->width);
        const float h = static_cast<float>(glyph->height);
        // Kerning shifts the quad as well as the pen. With offsetX 1, kern -2, offsetY 3 and
        // height 10, cornerA is (-1, -13) and the top edge in cornerB lies at -3.
        quad->cornerA = Vector2(static_cast<float>(glyph->offsetX + kern), static_cast<float>(-glyph->offsetY) - h);
        quad->cornerB = Vector2(quad->cornerA.x + w, static_cast<float>(-glyph->offsetY));
        quad->uvA = Vector2(x, y + h);
        quad->uvB = Vector2(x, y);
        quad->uvC = Vector2(x + w, y);
        quad->uvD = Vector2(x + w, y + h);
        const int32_t advance = ch == kThinSpace ? glyph->advance >> 1 : glyph->advance;
        // The same sum as in MeasureGlyph, so measured and printed widths agree. Character spacing
        // is not included here.
        quad->stepX = static_cast<float>(kern + advance);
        quad->channelMask = glyph->channel;
        if (glyphScale != 1.0f)
        {
            quad->cornerA = quad->cornerA * glyphScale;
            quad->cornerB = quad->cornerB * glyphScale;
            quad->stepX *= glyphScale;
        }
        return quad;
    }
    if (!KitAlive(engineFont))
        return nullptr;
    if (!engineFont->GetCharacterInfo(static_cast<char16_t>(ch), scratchCharInfo, printSize, textStyle))
        return nullptr;
    const KestrumEngine::Rect& v = scratchCharInfo.vert;
    const KestrumEngine::Rect& u = scratchCharInfo.uv;
    const auto whole = [](float value) { return static_cast<float>(KitMath::RoundHalfEven(value)); };
    quad->cornerA =
        Vector2(whole(static_cast<float>(Truncate(v.x))), whole(static_cast<float>(Truncate(v.y)) - printBaseline));
    quad->cornerB = Vector2(whole(static_cast<float>(Truncate(v.x + v.width))),
                            whole(static_cast<float>(Truncate(v.y + v.height)) - printBaseline));
    // For a flipped glyph uvB and uvD keep their corners while uvA and uvC trade places, which
    // mirrors the image across the B-D diagonal.
    if (!scratchCharInfo.flipped)
    {
        quad->uvA = Vector2(u.x, u.y + u.height);
        quad->uvB = Vector2(u.x, u.y);
        quad->uvC = Vector2(u.x + u.width, u.y);
        quad->uvD = Vector2(u.x + u.width, u.y + u.height);
    }
    else
    {
        quad->uvA = Vector2(u.x + u.width, u.y);
        quad->uvB = Vector2(u.x, u.y);
        quad->uvC = Vector2(u.x, u.y + u.height);
        quad->uvD = Vector2(u.x + u.width, u.y + u.height);
    }
    quad->stepX = static_cast<float>(Truncate(scratchCharInfo.width));
    // The quad is shared, so the channel left by an earlier kit font glyph has to be cleared.
    quad->channelMask = 0;
    const float scale = glyphScale * pixelDensity;
    if (scale != 1.0f)
    {
        quad->cornerA = quad->cornerA * scale;
        quad->cornerB = quad->cornerB * scale;
        quad->stepX *= scale;
    }
    return quad;
}

// symbol is written on each call, null included, so callers can tell a matched symbol with no
// width from a missing glyph.
float ZindleText::AdvanceAt(corvane::String* text, int32_t i, int32_t previous, KitSymbol*& symbol)
{
    symbol = symbolsActive ? MatchSymbolAt(text, i, text->GetLength()) : nullptr;
    if (symbol != nullptr)
        return printCharSpacing + static_cast<float>(symbol->advance) * glyphScale;
    const float width = MeasureGlyph(text->GetChars()[i], previous);
    // A missing glyph gets no spacing either; otherwise the result would not be 0 and callers
    // would advance the pen for it.
    return width == 0.0f ? 0.0f : width + printCharSpacing;
}

// The overloaded ConsumeTag and EncodeColor need a static_cast to pick one signature, because the
// bare member name is ambiguous as an address.
CORVANE_DEFINE_CLASS(KitGlyphQuad, WidgetKitAssembly, "", "KitGlyphQuad", corvane::kClassPublic,
                     CORVANE_FIELD(cornerA, corvane::kFieldPublic), CORVANE_FIELD(cornerB, corvane::kFieldPublic),
                     CORVANE_FIELD(uvA, corvane::kFieldPublic), CORVANE_FIELD(uvB, corvane::kFieldPublic),
                     CORVANE_FIELD(uvC, corvane::kFieldPublic), CORVANE_FIELD(uvD, corvane::kFieldPublic),
                     CORVANE_FIELD(stepX, corvane::kFieldPublic), CORVANE_FIELD(channelMask, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    ZindleText, WidgetKitAssembly, "", "ZindleText", corvane::kClassPublic,
    CORVANE_STATIC_FIELD(kitFont, corvane::kFieldPublic), CORVANE_STATIC_FIELD(engineFont, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(glyphQuad, corvane::kFieldPublic), CORVANE_STATIC_FIELD(colorStack, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(advanceScratch, corvane::kFieldPublic), CORVANE_METHOD(BuildCaretAndSelection),
    CORVANE_METHOD(BuildCaretStops), CORVANE_METHOD(BuildCharacterBoxes), CORVANE_METHOD(BuildTextMesh),
    CORVANE_METHOD_NAMED("ConsumeTag",
                         static_cast<bool (*)(corvane::String*, int32_t&, KitGrowableList<KestrumEngine::Color>*, bool,
                                              KitTextStyle&)>(&ZindleText::ConsumeTag)),
    CORVANE_METHOD_NAMED("ConsumeTag", static_cast<bool (*)(corvane::String*, int32_t&)>(&ZindleText::ConsumeTag)),
    CORVANE_METHOD(EncodeAlphaHex),
    CORVANE_METHOD_NAMED("EncodeColor",
                         static_cast<corvane::String* (*)(KestrumEngine::Color)>(&ZindleText::EncodeColor)),
    CORVANE_METHOD_NAMED("EncodeColor", static_cast<corvane::String* (*)(corvane::String*, KestrumEngine::Color)>(
                                            &ZindleText::EncodeColor)),
    CORVANE_METHOD(EncodeColorHex6), CORVANE_METHOD(EncodeColorHex8), CORVANE_METHOD(FetchGlyph),
    CORVANE_METHOD(FindCharacterInBoxes), CORVANE_METHOD(FindNearestCharacter), CORVANE_METHOD(IsHexDigit),
    CORVANE_METHOD(IsSpaceChar), CORVANE_METHOD(MatchSymbolAt), CORVANE_METHOD(MeasureGlyph),
    CORVANE_METHOD(MeasureText), CORVANE_METHOD(ParseColor), CORVANE_METHOD(ReadHexAlpha),
    CORVANE_METHOD(ReadHexColor24), CORVANE_METHOD(ReadHexColor32), CORVANE_METHOD(RefreshMetrics),
    CORVANE_METHOD(RequestGlyphs), CORVANE_METHOD(StripSymbols), CORVANE_METHOD(Wrap),
    CORVANE_STATIC_FIELD(baseTint, corvane::kFieldPublic), CORVANE_STATIC_FIELD(boxHeight, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(boxWidth, corvane::kFieldPublic), CORVANE_STATIC_FIELD(charSpacing, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(glyphScale, corvane::kFieldPublic), CORVANE_STATIC_FIELD(gradientLower, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(gradientUpper, corvane::kFieldPublic), CORVANE_STATIC_FIELD(lineLimit, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(lineSpacing, corvane::kFieldPublic), CORVANE_STATIC_FIELD(parseMarkup, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(pixelDensity, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(premultiplyColors, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(printSize, corvane::kFieldPublic), CORVANE_STATIC_FIELD(symbolMode, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(textAlignment, corvane::kFieldPublic), CORVANE_STATIC_FIELD(textSize, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(textStyle, corvane::kFieldPublic), CORVANE_STATIC_FIELD(useGradient, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(wrapHeight, corvane::kFieldPublic), CORVANE_STATIC_FIELD(wrapWidth, corvane::kFieldPublic))
