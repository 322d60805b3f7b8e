/*
 * Stores a bitmap font as parallel lists of codes and glyphs, with a dictionary over them that
 * GetGlyph builds on demand. AddGlyph and Clear discard the dictionary so that the next lookup
 * rebuilds it, while a glyph created by GetGlyph goes into the lists and the dictionary together.
 * Each KitGlyph holds its own cell, offsets and kerning pairs, which Trim and the kerning methods
 * work on.
 */
#include "WidgetKit/Text/KitBitmapFont.h"

#include "ScriptAPI/Logging/Debug.h"
#include "WidgetKit/WidgetKitAssembly.h"

#include <algorithm>
#include <string>

KitGlyph* KitGlyph::New()
{
    return static_cast<KitGlyph*>(corvane::NewObject(CorvaneStaticClass()));
}

int32_t KitGlyph::GetKerning(int32_t previousCode)
{
    if (previousCode == 0)
        return 0;
    // Steps by pairs: in [65, -1, 86, -2] the previous code 86 gives -2. The i + 1 bound leaves
    // out a last code that has no amount.
    for (int32_t i = 0; i + 1 < kerning->get_Count(); i += 2)
        if (kerning->get_Item(i) == previousCode)
            return kerning->get_Item(i + 1);
    return 0;
}

// Overwrites the amount of a listed code, so that a code added here appears once; otherwise
// appends the pair, code first.
void KitGlyph::SetKerning(int32_t previousCode, int32_t amount)
{
    for (int32_t i = 0; i + 1 < kerning->get_Count(); i += 2)
        if (kerning->get_Item(i) == previousCode)
        {
            kerning->set_Item(i + 1, amount);
            return;
        }
    kerning->Add(previousCode);
    kerning->Add(amount);
}

void KitGlyph::Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
{
    // The far edges are taken before x and y move, since they depend on the old values. A cell at
    // x 10 of width 20, cut to 15..25, gets right 25, x 15, width 10 and 5 more offsetX.
    const int32_t right = std::min(x + width, xMax);
    const int32_t top = std::min(y + height, yMax);
    if (x < xMin)
    {
        offsetX += xMin - x;
        x = xMin;
    }
    if (y < yMin)
    {
        offsetY += yMin - y;
        y = yMin;
    }
    // A cell left of the rectangle would come out negative: x 10 and width 5 against xMin 20 give
    // 15 - 20, which is held at 0.
    width = std::max(0, right - x);
    height = std::max(0, top - y);
}

KitBitmapFont* KitBitmapFont::New()
{
    return static_cast<KitBitmapFont*>(corvane::NewObject(CorvaneStaticClass()));
}

// Does not look for the code first: if it is already stored, the earlier glyph goes on being the
// one GetGlyph returns.
void KitBitmapFont::AddGlyph(int32_t code, KitGlyph* glyph)
{
    glyphCodes->Add(code);
    glyphs->Add(glyph);
    m_ByCode = nullptr;
}

void KitBitmapFont::Clear()
{
    glyphCodes->Clear();
    glyphs->Clear();
    m_ByCode = nullptr;
}

KitGlyph* KitBitmapFont::GetGlyph(int32_t code, bool createIfMissing)
{
    if (m_ByCode == nullptr || m_ByCode->get_Count() == 0)
    {
        m_ByCode = GlyphMap::New();
        // Stops at the end of the shorter list, so that each code is paired with a glyph.
        for (int32_t i = 0; i < glyphs->get_Count() && i < glyphCodes->get_Count(); ++i)
        {
            const int32_t stored = glyphCodes->get_Item(i);
            if (!m_ByCode->ContainsKey(stored))
                m_ByCode->Add(stored, glyphs->get_Item(i));
            else if (!m_DuplicateLogged)
            {
                // Stored data with a repeated code: the first glyph draws, the font keeps working.
                m_DuplicateLogged = true;
                KestrumEngine::Debug::LogWarning(
                    corvane::String::New((std::string(kDuplicateCodeWarning) + std::to_string(stored)).c_str()));
            }
        }
    }
    KitGlyph* glyph = nullptr;
    if (m_ByCode->TryGetValue(code, &glyph))
        return glyph;
    if (!createIfMissing)
        return nullptr;
    // Appending to both lists keeps their indices matched, and adding to the dictionary as well
    // saves a rebuild.
    glyph = KitGlyph::New();
    glyphCodes->Add(code);
    glyphs->Add(glyph);
    m_ByCode->Add(code, glyph);
    return glyph;
}

// The lookup stays valid, as it refers to the same glyph objects that are cut here; null entries
// are passed over.
void KitBitmapFont::Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
{
    if (!get_IsValid())
        return;
    for (int32_t i = 0; i < glyphs->get_Count(); ++i)
        if (KitGlyph* glyph = glyphs->get_Item(i))
            glyph->Trim(xMin, yMin, xMax, yMax);
}

// The lookup and the warning flag are marked as not serialized, so the dictionary is built from
// the stored lists after loading.
CORVANE_DEFINE_CLASS(KitGlyph, WidgetKitAssembly, "", "KitGlyph", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(x, corvane::kFieldPublic), CORVANE_FIELD(y, corvane::kFieldPublic),
                     CORVANE_FIELD(width, corvane::kFieldPublic), CORVANE_FIELD(height, corvane::kFieldPublic),
                     CORVANE_FIELD(offsetX, corvane::kFieldPublic), CORVANE_FIELD(offsetY, corvane::kFieldPublic),
                     CORVANE_FIELD(advance, corvane::kFieldPublic), CORVANE_FIELD(channel, corvane::kFieldPublic),
                     CORVANE_FIELD(kerning, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(KitBitmapFont, WidgetKitAssembly, "", "KitBitmapFont",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(charSize, corvane::kFieldPublic), CORVANE_FIELD(baseOffset, corvane::kFieldPublic),
                     CORVANE_FIELD(texWidth, corvane::kFieldPublic), CORVANE_FIELD(texHeight, corvane::kFieldPublic),
                     CORVANE_FIELD(spriteName, corvane::kFieldPublic), CORVANE_FIELD(glyphCodes, corvane::kFieldPublic),
                     CORVANE_FIELD(glyphs, corvane::kFieldPublic),
                     CORVANE_FIELD(m_ByCode, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(m_DuplicateLogged, corvane::kFieldPrivate | corvane::kFieldNotSerialized))
