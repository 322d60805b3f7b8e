#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TextRenderingPrivate
{
class Font;
}

namespace kestrum::test
{
// A static font with round metrics: size 10, line spacing 12, ascent 8. Printable ASCII glyphs
// are 5 wide and 10 high with their top 8 above the baseline; the space advances 4 and has no
// quad, 'W' advances 7.3, and the pair "AV" kerns by -1. Glyph c has uv (c / 128, 0, 1 / 128, 1).
TextRenderingPrivate::Font* NewSyntheticFont();

// ASCII text as UTF-16 code units.
std::vector<uint16_t> Utf16(const std::string& text);
}
