#pragma once

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Kernel/KitSpriteFrame.h"
#include "WidgetKit/Text/KitBitmapFont.h"
#include "WidgetKit/Text/KitSymbol.h"

#include <cstdint>

namespace KestrumEngine
{
class Font;
class Material;
class Texture2D;
}
class KitAtlas;

// The kit's font asset: bitmap glyphs drawn from a texture (optionally a sprite of an atlas) or an
// engine dynamic font, the font's symbols, and a redirect that forwards everything to another
// font so that a whole screen changes font with one asset. Every property works on the last font
// of the redirect chain, followed at most kLongestChain hops.
class UIFont : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UIFont, KestrumEngine::CorvaneBehaviour)

    using SymbolList = System::Collections::Generic::List<KitSymbol*>;

    static constexpr int32_t kLongestChain = 32;
    // Shader name fragments the label checks too.
    static constexpr char kPremultipliedFragment[] = "Premultiplied";
    static constexpr char kPackedFragment[] = "Packed";

    UIFont* ChainEnd();

    KitBitmapFont* get_glyphData() { return ChainEnd()->glyphData; }
    void set_glyphData(KitBitmapFont* value) { ChainEnd()->glyphData = value; }
    // The glyph data's texture size, 1 without glyph data; the setters write the glyph data (none: ignored).
    int32_t get_textureWidth();
    void set_textureWidth(int32_t value);
    int32_t get_textureHeight();
    void set_textureHeight(int32_t value);
    bool get_hasSymbols();
    SymbolList* get_symbols() { return ChainEnd()->symbolList; }
    KitAtlas* get_glyphAtlas() { return ChainEnd()->glyphAtlas; }
    void set_glyphAtlas(KitAtlas* value);
    KestrumEngine::Material* get_material();
    void set_material(KestrumEngine::Material* value);
    bool get_premultipliedAlphaShader();
    // Obsolete forms, kept with their messages.
    bool get_premultipliedAlpha() { return get_premultipliedAlphaShader(); }
    int32_t get_size() { return get_defaultSize(); }
    void set_size(int32_t value) { set_defaultSize(value); }
    bool get_packedShader();
    KestrumEngine::Texture2D* get_texture();
    // The dynamic font material's main texture for a dynamic font, else none.
    KestrumEngine::Texture* get_dynamicTexture();
    KestrumEngine::Rect get_uvArea();
    void set_uvArea(KestrumEngine::Rect value);
    corvane::String* get_glyphSpriteName();
    void set_glyphSpriteName(corvane::String* value);
    bool get_isValid();
    int32_t get_defaultSize();
    void set_defaultSize(int32_t value) { ChainEnd()->sourceFontSize = value; }
    UIFont* get_redirect() { return redirect; }
    void set_redirect(UIFont* value);
    bool get_isDynamic() { return ChainEnd()->sourceFont != nullptr; }
    KestrumEngine::Font* get_sourceFont() { return ChainEnd()->sourceFont; }
    void set_sourceFont(KestrumEngine::Font* value);
    int32_t get_sourceFontStyle() { return ChainEnd()->sourceFontStyle; }
    void set_sourceFontStyle(int32_t value);
    KitSpriteData* get_glyphSprite();

    void NotifyChanged();
    static bool AreRelated(UIFont* a, UIFont* b);
    bool LeadsTo(UIFont* font);
    void RefreshUvArea();
    void TrimGlyphs();
    KitSymbol* FindSymbol(corvane::String* sequence, bool create);
    KitSymbol* SymbolAt(corvane::String* text, int32_t offset, int32_t textLength);
    void PutSymbol(corvane::String* sequence, corvane::String* spriteName);
    void DropSymbol(corvane::String* sequence);
    void RekeySymbol(corvane::String* oldSequence, corvane::String* newSequence);
    bool UsesSpriteName(corvane::String* name);

    KestrumEngine::Material* fontMaterial = nullptr;
    KestrumEngine::Rect uvArea{0.0f, 0.0f, 1.0f, 1.0f};
    KitBitmapFont* glyphData = KitBitmapFont::New();
    KitAtlas* glyphAtlas = nullptr;
    UIFont* redirect = nullptr;
    SymbolList* symbolList = SymbolList::New();
    KestrumEngine::Font* sourceFont = nullptr;
    int32_t sourceFontSize = 16;
    int32_t sourceFontStyle = 0;
    KitSpriteData* spriteCache = nullptr;
    int32_t pmaCache = -1;
    int32_t packedCache = -1;

private:
    KitSpriteData* OwnGlyphSprite();
    bool ShaderNameHas(const char* fragment);
    void MarkSymbolsChanged();
    void RelayoutLabels();
};
