/*
 * Builds the synthetic font glyph by glyph from the header's constants, so that layout tests can
 * work out positions by arithmetic.
 */
#include "Tests/Support/UI/KitTestFont.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Text/KitBitmapFont.h"
#include "WidgetKit/Text/UIFont.h"

namespace kestrum::test
{
UIFont* SyntheticFont::AddTo(KestrumEngine::GameObject* host, KestrumEngine::Material* material)
{
    UIFont* font = host->AddComponent<UIFont>();
    KitBitmapFont* data = KitBitmapFont::New();
    data->charSize = kCharSize;
    data->texWidth = kTextureWidth;
    data->texHeight = kTextureHeight;
    // The 95 codes stop short of 127, a control code, and fill six cell rows: 96 of the texture's
    // 128 pixels. 'A' (65) is 33 past the space, so its cell is at (16, 32).
    for (int32_t code = 32; code < 127; ++code)
    {
        KitGlyph* glyph = KitGlyph::New();
        glyph->x = CellX(code);
        glyph->y = CellY(code);
        const bool space = code == ' ';
        glyph->width = space ? 0 : (code == 'W' ? kWideWidth : kWidth);
        glyph->height = space ? 0 : kHeight;
        glyph->offsetX = space ? 0 : kOffsetX;
        glyph->offsetY = space ? 0 : kOffsetY;
        glyph->advance = AdvanceOf(code);
        // Kerning sits on the second glyph, keyed by the one before it: in "ab" the 'b' starts 8
        // after 'a', not 10.
        if (code == 'b')
            glyph->SetKerning('a', kKerningAB);
        data->AddGlyph(code, glyph);
    }
    font->glyphData = data;
    font->fontMaterial = material;
    return font;
}

KitAtlas* AddAtlas(KestrumEngine::GameObject* host, KestrumEngine::Material* material)
{
    KitAtlas* atlas = host->AddComponent<KitAtlas>();
    atlas->atlasMaterial = material;
    return atlas;
}
}
