/*
 * Makes a font with fixed, simple metrics, so that expected text positions can be worked out by
 * hand.
 */
#include "Tests/Support/TextLayoutTestSupport.h"

#include "Runtime/TextRendering/Font.h"
#include "Tests/Support/FontTestSupport.h"

namespace kestrum::test
{
TextRenderingPrivate::Font* NewSyntheticFont()
{
    EnsureFontsStarted();
    TextRenderingPrivate::Font* font = NewFont();
    font->m_FontSize = 10;
    font->m_LineSpacing = 12.0f;
    font->m_Ascent = 8.0f;
    for (uint32_t c = 32; c < 127; ++c)
    {
        CharacterInfo glyph;
        glyph.index = c;
        glyph.uv = Rectf(float(c) / 128.0f, 0.0f, 1.0f / 128.0f, 1.0f);
        // With the kerning below, "AV" comes to 5 - 1 + 5 = 9 units.
        glyph.advance = c == ' ' ? 4.0f : c == 'W' ? 7.3f : 5.0f;
        if (c != ' ')
            glyph.vert = Rectf(0.0f, 8.0f, 5.0f, -10.0f);
        font->m_CharacterRects.push_back(glyph);
    }
    font->m_KerningValues[FontLayout::CharacterPair('A', 'V')] = -1.0f;
    // Called once the glyphs and kerning are all in, so the lookup state covers them.
    font->RefreshLookupState();
    return font;
}

// Each char becomes one code unit, which is right for ASCII text only.
std::vector<uint16_t> Utf16(const std::string& text)
{
    return std::vector<uint16_t>(text.begin(), text.end());
}
}
