#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/TextRendering/CharacterInfo.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace TextRenderingPrivate
{
class Font;
}
template<>
struct PPtrClassIDOf<TextRenderingPrivate::Font>
{
    static constexpr int32_t value = 128;
};

// The serialized members of a font, streamed after its name. Version 4: data of version 1 measured
// line spacing one less, and data of version 3 or older could describe a grid font (a texture of
// equal cells) that becomes one glyph per cell.
struct FontLayout
{
    static constexpr int32_t kVersion = 4;
    // A font with this case conversion neither keeps nor writes glyph rectangles.
    static constexpr int32_t kDynamicConvertCase = -2;

    typedef std::pair<uint16_t, uint16_t> CharacterPair;
    typedef std::map<CharacterPair, float, std::less<CharacterPair>,
                     stl_allocator<std::pair<const CharacterPair, float>, MemoryLabel::Font>>
        KerningValues;
    typedef std::vector<CoreString, stl_allocator<CoreString, MemoryLabel::Font>> FontNames;
    typedef std::vector<PPtr<TextRenderingPrivate::Font>,
                        stl_allocator<PPtr<TextRenderingPrivate::Font>, MemoryLabel::Font>>
        FallbackFonts;

    int32_t m_AsciiStartOffset = 0;
    float m_Tracking = 0.0f;
    float m_LineSpacing = 0.0f;
    int32_t m_CharacterSpacing = 0;
    int32_t m_CharacterPadding = 0;
    int32_t m_ConvertCase = 0;
    PPtr<Object> m_DefaultMaterial;
    dynamic_array<CharacterInfo> m_CharacterRects{MemoryLabel::Font};
    PPtr<Object> m_Texture;
    KerningValues m_KerningValues;
    float m_PixelScale = 0.0f;
    dynamic_array<char> m_FontData{MemoryLabel::Font};
    int32_t m_FontSize = 0;
    float m_Ascent = 0.0f;
    uint32_t m_DefaultStyle = 0;
    FontNames m_FontNames;
    FallbackFonts m_FallbackFonts;
    int32_t m_FontRenderingMode = 0;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Appends one glyph per cell of a countX by countY grid font; kerning entries (character,
    // advance) replace the advance of the cell of that character.
    void AppendGridGlyphs(int32_t countX, int32_t countY,
                          const std::vector<std::pair<int32_t, float>>& perCharacterKerning);

private:
    template<class TransferFunction>
    void TransferCharacterRects(TransferFunction& transfer);
    template<class TransferFunction>
    void ConvertGridFont(TransferFunction& transfer);
};

// The member is an integer, stored as a float: truncated toward zero when read back, with values
// outside the integer range saturating and a NaN giving 0.
int32_t FontSizeFromStored(float stored);

template<class TransferFunction>
void FontLayout::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Tracking, "m_Tracking");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.TransferWithTypeString(m_DefaultMaterial, "m_DefaultMaterial", "PPtr<Material>");
    TransferCharacterRects(transfer);
    transfer.TransferWithTypeString(m_Texture, "m_Texture", "PPtr<Texture>", kMetaHideInEditor);
    transfer.Transfer(m_KerningValues, "m_KerningValues", kMetaHideInEditor);
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        if (transfer.IsStoredVersion(1))
            m_LineSpacing = m_LineSpacing + 1.0f;
    }
    transfer.Transfer(m_PixelScale, "m_PixelScale", kMetaHideInEditor);
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        if (transfer.IsStoredVersionAtMost(3))
            ConvertGridFont(transfer);
    }
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", kMetaHideInEditor);
    transfer.Align();
    float fontSize = static_cast<float>(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kMetaHideInEditor);
    m_FontSize = FontSizeFromStored(fontSize);
    transfer.Transfer(m_Ascent, "m_Ascent", kMetaHideInEditor);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kMetaHideInEditor);
    transfer.Transfer(m_FontNames, "m_FontNames", kMetaHideInEditor);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kMetaHideInEditor);
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}

template<class TransferFunction>
void FontLayout::TransferCharacterRects(TransferFunction& transfer)
{
    if (m_ConvertCase != kDynamicConvertCase)
    {
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
        return;
    }
    // Described and written as an empty array; stored glyphs are read past and dropped.
    dynamic_array<CharacterInfo> dropped(MemoryLabel::TempAlloc);
    transfer.Transfer(dropped, "m_CharacterRects");
}

template<class TransferFunction>
void FontLayout::ConvertGridFont(TransferFunction& transfer)
{
    // Data lacking the grid fields is no grid font.
    uint8_t gridFont = 0;
    transfer.TransferWithTypeString(gridFont, "m_GridFont", GetCommonString(kCommonBool));
    if (gridFont == 0)
        return;
    int32_t countX = 0;
    int32_t countY = 0;
    transfer.Transfer(countX, "m_FontCountX");
    transfer.Transfer(countY, "m_FontCountY");
    m_PixelScale = -static_cast<float>(countX);
    std::vector<std::pair<int32_t, float>> perCharacterKerning;
    transfer.Transfer(perCharacterKerning, "m_PerCharacterKerning");
    AppendGridGlyphs(countX, countY, perCharacterKerning);
}
