#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

#include <cstdint>

// One glyph of a bitmap font: its cell in texture pixels, where it is drawn relative to the pen,
// how far the pen moves, the colour channel it is stored in, and its kerning against the glyph
// before it, as (previous code, amount) pairs.
class KitGlyph : public corvane::Object
{
    CORVANE_CLASS(KitGlyph, corvane::Object)

    static KitGlyph* New();
    // 0 when the previous code is 0 or not listed.
    int32_t GetKerning(int32_t previousCode);
    void SetKerning(int32_t previousCode, int32_t amount);
    // Cuts the cell to the pixel rectangle, moving the offsets so that what is left is drawn where
    // it was. A cell wholly outside keeps a width or height of 0, never a negative one.
    void Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t advance = 0;
    int32_t channel = 0;
    // Previous code and amount, alternating.
    System::Collections::Generic::List<int32_t>* kerning = System::Collections::Generic::List<int32_t>::New();
};

// The glyph data of a bitmap font: cell size, baseline offset, texture size, the sprite the glyphs
// are cut from and the glyphs by character code. Stored with the font (codes and glyphs as two
// lists of one length).
class KitBitmapFont : public corvane::Object
{
    CORVANE_CLASS(KitBitmapFont, corvane::Object)
    using GlyphMap = System::Collections::Generic::Dictionary<int32_t, KitGlyph*>;

    static KitBitmapFont* New();
    bool get_IsValid() { return glyphs->get_Count() > 0; }
    bool get_isValid() { return get_IsValid(); }
    int32_t get_GlyphCount() { return get_IsValid() ? glyphs->get_Count() : 0; }
    // The glyph of the code, or none; with createIfMissing a missing code gets a new empty glyph,
    // appended. The lookup is built from the glyph lists whenever it is empty; of two glyphs
    // stored under one code the first is kept, and the font logs that once.
    KitGlyph* GetGlyph(int32_t code, bool createIfMissing);
    KitGlyph* GetGlyph(int32_t code) { return GetGlyph(code, false); }
    void AddGlyph(int32_t code, KitGlyph* glyph);
    // No glyphs and no lookup.
    void Clear();
    // Trims every glyph (nothing without glyphs).
    void Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);

    static constexpr char kDuplicateCodeWarning[] = "Bitmap font: a second glyph for one code is ignored, code ";

    int32_t charSize = 16;
    int32_t baseOffset = 0;
    int32_t texWidth = 0;
    int32_t texHeight = 0;
    corvane::String* spriteName = nullptr;
    System::Collections::Generic::List<int32_t>* glyphCodes = System::Collections::Generic::List<int32_t>::New();
    System::Collections::Generic::List<KitGlyph*>* glyphs = System::Collections::Generic::List<KitGlyph*>::New();

private:
    GlyphMap* m_ByCode = nullptr;
    bool m_DuplicateLogged = false;
};
