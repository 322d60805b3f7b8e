#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/TextRendering/CharacterInfo.h"

#include <cstdint>
#include <vector>

// The glyph records of a font, ready for lookup: a direct table of 256 records for the font's own
// size and plain style, and a sorted set (index as unsigned, size, style) for everything else.
class FontGlyphLookup
{
public:
    static constexpr int32_t kDirectTableSize = 256;

    FontGlyphLookup();

    // Empties both: the direct table holds 256 new records again.
    void Clear();
    // Files one record: the direct table when its index is below 256 at size 0 and plain style, else
    // the extended set, where a record of an equal key already present stays.
    void File(const CharacterInfo& glyph);
    // The record of (index, size, style), or null. A negative index is looked up as unsigned in the
    // extended set, so it is never taken from the direct table.
    CharacterInfo* Find(int32_t index, int32_t size, int32_t style);
    const CharacterInfo* Find(int32_t index, int32_t size, int32_t style) const;
    // The record when it counts as present: a direct-table record only while its advance is not 0.
    CharacterInfo* FindPresent(int32_t index, int32_t size, int32_t style);

    // Calls the function with every present record: direct-table records with an advance, then the
    // extended set in key order.
    template<class Function>
    void ForEachPresent(Function function) const
    {
        for (const CharacterInfo& glyph : m_Direct)
        {
            if (glyph.advance != 0.0f)
                function(glyph);
        }
        for (const CharacterInfo& glyph : m_Extended)
            function(glyph);
    }

private:
    static bool IsDirect(int32_t index, int32_t size, int32_t style);
    size_t LowerBound(uint32_t index, int32_t size, int32_t style) const;

    typedef std::vector<CharacterInfo, stl_allocator<CharacterInfo, MemoryLabel::Font>> Records;
    Records m_Direct;
    Records m_Extended;
};
