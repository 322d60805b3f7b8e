#pragma once

#include <string>

// An installed font that answers a family name; every text empty and both flags false when none does.
struct SystemFontInfo
{
    std::string fontName;
    std::string familyName;
    std::string styleName;
    std::string filePath;
    bool bold = false;
    bool italic = false;
};

// The symbolic traits a lookup asks for: italic 1, bold 2.
unsigned SystemFontTraits(bool bold, bool italic);

// The installed font of the family closest to the bold and italic request: the family must match,
// the traits are only preferred (bold of a family without a bold face gives its regular face, whose
// bold flag then reads false). A family that is not installed gives an empty file path.
SystemFontInfo FindSystemFont(const char* familyName, bool bold, bool italic);
