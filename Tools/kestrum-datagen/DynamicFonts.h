#pragma once

#include <string>

class Texture2D;
namespace TextRenderingPrivate
{
class Font;
}

// Where the DejaVu outline fonts of fonts-dejavu-core are installed; fonts are taken from there
// by file name.
inline constexpr char kDejaVuFolder[] = "/usr/share/fonts/truetype/dejavu/";

// Makes the font a dynamic font that carries the outlines of the DejaVu file named (a file name
// of kDejaVuFolder, "DejaVuSans-Bold.ttf") under their family name, drawing its glyphs into the
// texture. False, with the reason in error, for a name that is not a file of the folder or
// outlines that cannot be read.
bool FillDejaVuFont(TextRenderingPrivate::Font& font, const std::string& fileName, Texture2D& glyphs,
                    std::string& error);
