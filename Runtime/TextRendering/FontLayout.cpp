/*
 * Converts a stored font size to an integer and cuts a texture into a grid of equal glyphs,
 * measured in cells rather than pixels.
 */
#include "Runtime/TextRendering/FontLayout.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cmath>
#include <limits>

int32_t FontSizeFromStored(float stored)
{
    // Casting a NaN or an out-of-range float to an integer is undefined, so those cases are
    // settled first; 12.9 becomes 12.
    if (std::isnan(stored))
        return 0;
    if (stored >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (stored <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(stored);
}

void FontLayout::AppendGridGlyphs(int32_t countX, int32_t countY,
                                  const std::vector<std::pair<int32_t, float>>& perCharacterKerning)
{
    if (countX < 1 || countY < 1)
        return;
    // A cell count beyond the glyph indices a font can address is corrupt data.
    const int64_t cells = static_cast<int64_t>(countX) * countY;
    KS_ERROR_RETURN_IF(cells > 65536, , "Grid font of %d x %d cells is too large", countX, countY);

    const float a = 1.0f / static_cast<float>(countX);
    const float b = 1.0f / static_cast<float>(countY);
    m_CharacterRects.reserve(m_CharacterRects.size() + static_cast<size_t>(cells));
    for (int32_t i = 0; i < static_cast<int32_t>(cells); ++i)
    {
        const int16_t column = static_cast<int16_t>(i % countX);
        const int16_t row = static_cast<int16_t>(i / countX);
        CharacterInfo glyph;
        glyph.index = static_cast<uint32_t>(i);
        // In a grid of 16 by 8, cell 17 is column 1, row 1: x is 0.0625, top 0.875 and y 0.75. Row
        // 0 lies where v reaches 1.
        const float x = column * a;
        const float top = 1.0f - row * b;
        const float y = top - b;
        glyph.uv = Rectf(x, y, (x + a) - x, top - y);
        glyph.vert = Rectf(0.0f, 0.0f, 1.0f, -1.0f);
        glyph.advance = 1.0f;
        for (const std::pair<int32_t, float>& kerning : perCharacterKerning)
        {
            // With an offset of 32, the entry for code 65 sets the advance of cell 33; of several
            // entries for one cell the last wins.
            if (kerning.first - m_AsciiStartOffset == i)
                glyph.advance = kerning.second;
        }
        glyph.flipped = false;
        m_CharacterRects.push_back(glyph);
    }
}
