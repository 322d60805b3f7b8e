#include "Tools/kestrum-datagen/DynamicFonts.h"

#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontLayout.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <vector>

namespace
{
// The family name the outlines give themselves; empty when FreeType cannot read them.
std::string FamilyOf(const std::vector<char>& outlines)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return std::string();
    FT_Face face = nullptr;
    std::string family;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(outlines.data()),
                           static_cast<FT_Long>(outlines.size()), 0, &face) == 0)
    {
        family = face->family_name != nullptr ? face->family_name : "";
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return family;
}
}

bool FillDejaVuFont(TextRenderingPrivate::Font& font, const std::string& fileName, Texture2D& glyphs,
                    std::string& error)
{
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName.find("..") != std::string::npos)
    {
        error = "\"" + fileName + "\" is not a file name of " + kDejaVuFolder;
        return false;
    }
    const std::string path = kDejaVuFolder + fileName;
    // Read in one piece: a character at a time through stream iterators costs a twentieth of a build
    // under the address sanitizer.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::vector<char> outlines(file ? static_cast<size_t>(std::max<std::streamoff>(file.tellg(), 0)) : 0);
    if (!file.seekg(0).read(outlines.data(), static_cast<std::streamsize>(outlines.size())))
        outlines.clear();
    const std::string family = outlines.empty() ? std::string() : FamilyOf(outlines);
    if (family.empty())
    {
        error = "cannot read the outline font " + path;
        return false;
    }
    font.m_ConvertCase = FontLayout::kDynamicConvertCase;
    font.m_FontData.assign(outlines.data(), outlines.data() + outlines.size());
    font.m_FontNames.clear();
    font.m_FontNames.push_back(CoreString(family.c_str()));
    // The font sizes its glyph texture on first use; until then it is one clear alpha texel, so
    // that the stored texture is a valid one.
    glyphs.SetName("Font Texture");
    if (!glyphs.InitTextureStorage(1, 1, kTexFormatAlpha8, 0, 1, 1, nullptr))
    {
        error = "the glyph texture of " + path + " cannot be made";
        return false;
    }
    font.m_Texture = PPtr<Object>(glyphs.GetInstanceID());
    return true;
}
