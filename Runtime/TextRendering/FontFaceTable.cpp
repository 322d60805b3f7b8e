/*
 * Owns open FreeType faces by key and closes them on destruction, which must happen while the
 * FreeType library is still alive.
 */
#include "Runtime/TextRendering/FontFaceTable.h"

#include "Runtime/TextRendering/FreeTypeLibrary.h"

FontFaceTable::~FontFaceTable()
{
    for (auto& entry : m_Faces)
        FT_Done_Face(entry.second);
}

FT_Face FontFaceTable::Find(const FontKey& key) const
{
    const auto found = m_Faces.find(key);
    return found != m_Faces.end() ? found->second : nullptr;
}

void FontFaceTable::Add(const FontKey& key, FT_Face face)
{
    // After a duplicate key the caller's handle is closed and must not be used.
    if (!m_Faces.emplace(key, face).second)
        FT_Done_Face(face);
}

int32_t FaceStyle(FT_Face face)
{
    int32_t style = 0;
    if ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0)
        style |= 1;
    if ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0)
        style |= 2;
    return style;
}
