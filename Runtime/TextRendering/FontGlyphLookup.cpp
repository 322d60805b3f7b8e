/*
 * Stores copies of glyph records in two places and finds them by index, size and style. IsDirect
 * picks the place for both filing and finding, so the two must keep sharing that test. Direct
 * slots are addressed by index and overwritten by a later record; the others sit in a vector
 * sorted by key, which LowerBound searches by halving.
 */
#include "Runtime/TextRendering/FontGlyphLookup.h"

#include <tuple>

namespace
{
std::tuple<uint32_t, int32_t, int32_t> KeyOf(const CharacterInfo& glyph)
{
    return {glyph.index, glyph.size, glyph.style};
}
}

FontGlyphLookup::FontGlyphLookup()
{
    Clear();
}

void FontGlyphLookup::Clear()
{
    m_Direct.clear();
    m_Direct.assign(kDirectTableSize, CharacterInfo());
    m_Extended.clear();
}

bool FontGlyphLookup::IsDirect(int32_t index, int32_t size, int32_t style)
{
    return index >= 0 && index < kDirectTableSize && size == 0 && style == 0;
}

size_t FontGlyphLookup::LowerBound(uint32_t index, int32_t size, int32_t style) const
{
    const std::tuple<uint32_t, int32_t, int32_t> key{index, size, style};
    size_t low = 0;
    size_t high = m_Extended.size();
    while (low < high)
    {
        // For keys (65,12,0), (65,20,0), (66,12,0) and a search for (65,20,0), middle 1 is not
        // less, so high is 1; middle 0 is less, so low is 1, the answer.
        const size_t middle = low + (high - low) / 2;
        if (KeyOf(m_Extended[middle]) < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void FontGlyphLookup::File(const CharacterInfo& glyph)
{
    const int32_t index = static_cast<int32_t>(glyph.index);
    if (IsDirect(index, glyph.size, glyph.style))
    {
        m_Direct[static_cast<size_t>(index)] = glyph;
        return;
    }
    const size_t at = LowerBound(glyph.index, glyph.size, glyph.style);
    if (at < m_Extended.size() && KeyOf(m_Extended[at]) == KeyOf(glyph))
        return;
    // Inserting at the lower bound keeps the order but moves records, so pointers from Find go
    // stale.
    m_Extended.insert(m_Extended.begin() + at, glyph);
}

CharacterInfo* FontGlyphLookup::Find(int32_t index, int32_t size, int32_t style)
{
    return const_cast<CharacterInfo*>(static_cast<const FontGlyphLookup*>(this)->Find(index, size, style));
}

const CharacterInfo* FontGlyphLookup::Find(int32_t index, int32_t size, int32_t style) const
{
    if (IsDirect(index, size, style))
        return &m_Direct[static_cast<size_t>(index)];
    const uint32_t key = static_cast<uint32_t>(index);
    const size_t at = LowerBound(key, size, style);
    if (at < m_Extended.size() && KeyOf(m_Extended[at]) == std::make_tuple(key, size, style))
        return &m_Extended[at];
    return nullptr;
}

CharacterInfo* FontGlyphLookup::FindPresent(int32_t index, int32_t size, int32_t style)
{
    CharacterInfo* glyph = Find(index, size, style);
    // A direct slot exists even for a glyph that was not filed, so Find cannot answer null there.
    if (glyph != nullptr && IsDirect(index, size, style) && glyph->advance == 0.0f)
        return nullptr;
    return glyph;
}
