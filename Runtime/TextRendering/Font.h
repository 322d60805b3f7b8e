#pragma once

#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/TextRendering/FontGlyphLookup.h"
#include "Runtime/TextRendering/FontLayout.h"
#include "Runtime/TextRendering/GlyphPacker.h"

struct Rectf;
class FontFaceTable;

namespace TextRenderingPrivate
{
// The asset every text takes its glyphs from. A static font holds a texture made ahead of time and
// one glyph record per character; a dynamic font carries an outline font file and rasterises its
// glyphs on demand into a texture it owns.
class Font : public NamedObject, public FontLayout
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 128;
    static constexpr char kClassName[] = "Font";
    // Sizes asked of a font are capped here.
    static constexpr int32_t kMaxFontSize = 500;
    static constexpr int32_t kStyleBold = 1;
    static constexpr int32_t kStyleItalic = 2;

    Font(MemoryLabel label, ObjectCreationMode mode);
    ~Font() override;

    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()
    void Reset() override;
    void AwakeFromLoad(int32_t mode) override;

    bool IsDynamic() const { return m_ConvertCase == kDynamicConvertCase; }

    // The glyph index of a character code, after case conversion and the start offset; may be
    // negative, which no record answers.
    int32_t GetCharacterIndex(uint32_t character) const;
    // The size and style a query really uses: the font's own size becomes 0, sizes are capped, and
    // a static font answers only its own size and plain style (logging an error when asked others).
    void ApplySizeAndStyleOverrides(int32_t& size, int32_t& style) const;

    // The glyph's texture and quad rectangles; zero rectangles when the glyph has no record.
    void GetCharacterRenderInfo(uint32_t character, int32_t size, int32_t style, Rectf& uv, Rectf& vert, bool& flipped);
    // Whether the glyph has a record; a present record is stamped with the current frame.
    bool IsCharacterInTexture(uint32_t character, int32_t size, int32_t style);
    // A dynamic font answers every code from 32 on; a static one only its own glyphs.
    bool HasCharacter(uint32_t character);
    // The record's advance times the tracking; 0 without a record.
    float GetCharacterAdvance(uint32_t character, int32_t size, int32_t style);
    // The kerning of the pair; false when the pair has none.
    bool GetKerning(uint16_t left, uint16_t right, float& kerning) const;

    // The glyph texture: the stored texture when it resolves, else none.
    Object* GetTexture() const;
    Object* GetDefaultMaterial() const;

    // Rebuilds the direct table and the extended set from the stored records; records without an
    // index take their list position.
    void RefreshLookupState();
    // Changes whenever records or metrics may have changed (a reset, a load, an emptied texture), not
    // when a record is only added: a layout's glyphs and measures hold while it is unchanged.
    uint32_t GetGlyphGeneration() const { return m_GlyphGeneration; }
    // Appends a new record and files it for lookup.
    void AddGlyphRecord(const CharacterInfo& glyph);
    // Calls the function with every present record; their last-used frames are kept here.
    template<class Function>
    void ForEachPresentGlyph(Function function) const
    {
        m_Lookup.ForEachPresent(function);
    }
    size_t GetGlyphRecordCount() const { return m_CharacterRects.size(); }
    const CharacterInfo& GetGlyphRecord(size_t i) const { return m_CharacterRects[i]; }

    GlyphPacker& GetPacker() { return m_Packer; }
    // The open outline faces of a dynamic font; created on first use.
    FontFaceTable& GetFaces();

private:
    CharacterInfo* FindRecord(uint32_t character, int32_t size, int32_t style);
    // Grid fonts converted from older data measured glyphs in cells: this turns them into pixels.
    void ConvertGridPixelScale();

    FontGlyphLookup m_Lookup;
    GlyphPacker m_Packer;
    FontFaceTable* m_Faces = nullptr;
    uint32_t m_GlyphGeneration = 0;
};
}

namespace TextRendering
{
using Font = TextRenderingPrivate::Font;
}
