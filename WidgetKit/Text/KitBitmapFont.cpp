#include "WidgetKit/Text/KitBitmapFont.h"

#include "WidgetKit/WidgetKitAssembly.h"

#include <algorithm>

KitGlyph* KitGlyph::New()
{
    return static_cast<KitGlyph*>(corvane::NewObject(CorvaneStaticClass()));
}

int32_t KitGlyph::GetKerning(int32_t previousCode)
{
    if (previousCode == 0)
        return 0;
    for (int32_t i = 0; i + 1 < kerning->get_Count(); i += 2)
        if (kerning->get_Item(i) == previousCode)
            return kerning->get_Item(i + 1);
    return 0;
}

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
    width = std::max(0, right - x);
    height = std::max(0, top - y);
}

KitBitmapFont* KitBitmapFont::New()
{
    return static_cast<KitBitmapFont*>(corvane::NewObject(CorvaneStaticClass()));
}

void KitBitmapFont::AddGlyph(int32_t code, KitGlyph* glyph)
{
    glyphCodes->Add(code);
    glyphs->Add(glyph);
    m_ByCode = nullptr;
}

KitGlyph* KitBitmapFont::GetGlyph(int32_t code)
{
    if (m_ByCode == nullptr)
    {
        m_ByCode = GlyphMap::New();
        for (int32_t i = 0; i < glyphs->get_Count() && i < glyphCodes->get_Count(); ++i)
            m_ByCode->set_Item(glyphCodes->get_Item(i), glyphs->get_Item(i));
    }
    KitGlyph* glyph = nullptr;
    return m_ByCode->TryGetValue(code, &glyph) ? glyph : nullptr;
}

void KitBitmapFont::Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
{
    for (int32_t i = 0; i < glyphs->get_Count(); ++i)
        if (KitGlyph* glyph = glyphs->get_Item(i))
            glyph->Trim(xMin, yMin, xMax, yMax);
}

CORVANE_DEFINE_CLASS(KitGlyph, WidgetKitAssembly, "", "KitGlyph", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(x, corvane::kFieldPublic), CORVANE_FIELD(y, corvane::kFieldPublic),
                     CORVANE_FIELD(width, corvane::kFieldPublic), CORVANE_FIELD(height, corvane::kFieldPublic),
                     CORVANE_FIELD(offsetX, corvane::kFieldPublic), CORVANE_FIELD(offsetY, corvane::kFieldPublic),
                     CORVANE_FIELD(advance, corvane::kFieldPublic), CORVANE_FIELD(channel, corvane::kFieldPublic),
                     CORVANE_FIELD(kerning, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(KitBitmapFont, WidgetKitAssembly, "", "KitBitmapFont",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(charSize, corvane::kFieldPublic), CORVANE_FIELD(texWidth, corvane::kFieldPublic),
                     CORVANE_FIELD(texHeight, corvane::kFieldPublic), CORVANE_FIELD(spriteName, corvane::kFieldPublic),
                     CORVANE_FIELD(glyphCodes, corvane::kFieldPublic), CORVANE_FIELD(glyphs, corvane::kFieldPublic),
                     CORVANE_FIELD(m_ByCode, corvane::kFieldPrivate | corvane::kFieldNotSerialized))
