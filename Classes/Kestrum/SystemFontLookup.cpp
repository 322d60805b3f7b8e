/*
 * Looks up an installed font by family name through fontconfig and reports its file, names and
 * style. FindSystemFont builds a request pattern, lets the library choose the nearest font, and
 * accepts it only if the family really matches. The helpers copy what they need out of the
 * pattern, so the result outlives it.
 */
#include "Classes/Kestrum/SystemFontLookup.h"

#include <climits>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace
{
constexpr unsigned kItalicTrait = 1;
constexpr unsigned kBoldTrait = 2;
// Font paths longer than this are not reported, as a fixed path buffer would not hold them.
constexpr size_t kFilePathBufferSize = 256;

std::string PatternString(FcPattern* pattern, const char* object)
{
    // The library hands out a pointer into the pattern; returning a std::string copies the text
    // before the pattern is destroyed.
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
        return std::string();
    return reinterpret_cast<const char*>(value);
}

// Whether any family name of the font equals the requested one, ignoring case.
bool HasFamily(FcPattern* font, const char* familyName)
{
    FcChar8* value = nullptr;
    // A font can carry several family names, for example in different languages; the loop ends at
    // the first index without a value.
    for (int index = 0; FcPatternGetString(font, FC_FAMILY, index, &value) == FcResultMatch; ++index)
    {
        if (strcasecmp(reinterpret_cast<const char*>(value), familyName) == 0)
            return true;
    }
    return false;
}

std::string ResolvedFilePath(FcPattern* font)
{
    const std::string file = PatternString(font, FC_FILE);
    if (file.empty())
        return std::string();
    char resolved[PATH_MAX];
    // Follows symbolic links to the real file and fails when the file does not exist, which leaves
    // the path empty.
    if (realpath(file.c_str(), resolved) == nullptr)
        return std::string();
    const std::string path(resolved);
    // Strictly less leaves room for the terminating null: 255 characters pass, 256 do not.
    return path.size() < kFilePathBufferSize ? path : std::string();
}

SystemFontInfo ReadFont(FcPattern* font)
{
    SystemFontInfo info;
    info.filePath = ResolvedFilePath(font);
    info.familyName = PatternString(font, FC_FAMILY);
    info.fontName = PatternString(font, FC_POSTSCRIPT_NAME);
    // Not every font has a PostScript name, so the full name stands in.
    if (info.fontName.empty())
        info.fontName = PatternString(font, FC_FULLNAME);
    info.styleName = PatternString(font, FC_STYLE);
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    // Weights from bold upwards count as bold, so semi-bold does not. If the property is missing,
    // the record keeps its default.
    if (FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) == FcResultMatch)
        info.bold = weight >= FC_WEIGHT_BOLD;
    // Anything but roman counts, so an oblique font is reported as italic too.
    if (FcPatternGetInteger(font, FC_SLANT, 0, &slant) == FcResultMatch)
        info.italic = slant != FC_SLANT_ROMAN;
    return info;
}
}

unsigned SystemFontTraits(bool bold, bool italic)
{
    return (italic ? kItalicTrait : 0) | (bold ? kBoldTrait : 0);
}

SystemFontInfo FindSystemFont(const char* familyName, bool bold, bool italic)
{
    if (familyName == nullptr || familyName[0] == '\0' || !FcInit())
        return SystemFontInfo();
    const unsigned traits = SystemFontTraits(bold, italic);
    FcPattern* request = FcPatternCreate();
    if (request == nullptr)
        return SystemFontInfo();
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyName));
    FcPatternAddInteger(request, FC_WEIGHT, (traits & kBoldTrait) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request, FC_SLANT, (traits & kItalicTrait) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must run before the match: the first applies the configured rules, the
    // second fills in properties still unset.
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    FcDefaultSubstitute(request);

    FcResult result = FcResultNoMatch;
    // Only the family is checked afterwards. A bold request may therefore return a regular font of
    // that family, and the result describes the font found, not the one asked for.
    FcPattern* match = FcFontMatch(nullptr, request, &result);
    SystemFontInfo info;
    // The matcher always offers some font; only one of the requested family counts.
    if (match != nullptr && HasFamily(match, familyName))
        info = ReadFont(match);
    // Both patterns belong to this function and are released whether or not the family matched.
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(request);
    return info;
}
