/*
 * Finds an open FreeType face for a family and style, or for one character, by trying ever wider
 * sources. FindFaceForKey looks in the font's own table, then in those of its fallback fonts, then
 * asks the shared search state, which sends an unknown key to the platform and remembers the
 * answer. FindFaceForCharacter repeats that search over names until a face has the glyph.
 * LoadFontFaces prepares a font by opening its embedded data and deriving ascent and line spacing.
 * Returned faces belong to a font's table, so callers must not close them.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/TextRendering/BuiltinFont.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontFaceSearchState.h"
#include "Runtime/TextRendering/FontFaceTable.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"
#include "Runtime/TextRendering/InstalledFontServices.h"

#include <algorithm>
#include <string_view>

namespace TextRenderingPrivate
{
namespace
{
// A font file claiming more faces than this is not trusted further.
constexpr FT_Long kMaxFacesPerFile = 64;
constexpr const char* kUnreadableFontName = "Unreadeable font name.";

FT_Face OpenFaceFromMemory(const Font& font)
{
    // FreeType reads from the given buffer without copying it, so m_FontData must stay unchanged
    // until the face is closed.
    FT_Library library = GetFreeTypeLibrary();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(font.m_FontData.data()),
                                                 static_cast<FT_Long>(font.m_FontData.size()), 0, &face) != 0)
        return nullptr;
    return face;
}

FT_Face OpenFaceFromFile(const FontFileReference& file)
{
    FT_Library library = GetFreeTypeLibrary();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, file.path.c_str(), file.faceIndex, &face) != 0)
        return nullptr;
    return face;
}

// Registers every scalable face of the file under its family and style, unless a usable entry
// is already there.
void ScanFontFile(FontFaceSearchState& state, const FontName& path)
{
    FontFileReference file{path, 0};
    FT_Face first = OpenFaceFromFile(file);
    if (first == nullptr)
        return;
    // The count comes from the file, so it is held between 1 and 64: of a file claiming 500 faces,
    // 0 to 63 are read.
    const FT_Long count = std::min(std::max<FT_Long>(first->num_faces, 1), kMaxFacesPerFile);
    for (FT_Long i = 0; i < count; ++i)
    {
        file.faceIndex = i;
        FT_Face face = i == 0 ? first : OpenFaceFromFile(file);
        if (face == nullptr)
            continue;
        if (FT_IS_SCALABLE(face) && face->family_name != nullptr)
            state.RegisterIfUnknown(FontKey{FontName(face->family_name), FaceStyle(face)}, file);
        // The scan keeps only path and index; FindFaceForKey opens the face again when it is
        // needed.
        FT_Done_Face(face);
    }
}

// Asks the platform for the key and fills the registry with what it answers.
void LookUpInstalledFont(FontFaceSearchState& state, const FontKey& key)
{
    const InstalledFontServices* services = GetInstalledFontServices();
    const InstalledFontMatch info =
        services != nullptr && services->findInstalledFont != nullptr
            ? services->findInstalledFont(key.name.c_str(), (key.style & Font::kStyleBold) != 0,
                                          (key.style & Font::kStyleItalic) != 0)
            : InstalledFontMatch();
    // Missing services, a missing lookup function and no match all arrive here as an empty path.
    // Recording the miss keeps the key from being asked again.
    if (info.filePath.empty())
    {
        state.RegisterNotFound(key);
        return;
    }
    const FontName path(info.filePath.c_str());
    const bool sameFamily = info.familyName == key.name.c_str();
    if (!state.WasScanned(path))
    {
        ScanFontFile(state, path);
        state.MarkScanned(path);
        if (sameFamily)
        {
            if (state.FindUsable(key) == nullptr)
                state.RegisterNotFound(key);
            return;
        }
    }
    else if (sameFamily)
    {
        // FindFaceForKey comes here only for keys not looked up yet, so the earlier scan of this
        // file did not settle this one, and the file is not scanned again.
        state.RegisterNotFound(key);
        return;
    }
    // The platform answered another family: the key is an alias of the answer's.
    const FontKey answered{FontName(info.familyName.c_str()),
                           (info.bold ? Font::kStyleBold : 0) | (info.italic ? Font::kStyleItalic : 0)};
    // If plain "Foo" is asked and the platform answers plain "Arial", the scan has registered
    // Arial's face, and Foo now gets the same path and face index.
    if (const FontFileReference* entry = state.FindUsable(answered))
    {
        const FontFileReference copy = *entry;
        state.Register(key, copy);
        return;
    }
    // Both keys are settled as misses, so neither leads to another platform query.
    state.RegisterNotFound(key);
    state.RegisterNotFound(answered);
}

FT_Face FindFaceWithGlyph(Font& font, const FontKey& key, uint32_t character)
{
    FT_Face face = FindFaceForKey(font, key);
    // Index 0 is FreeType's missing glyph. A face rejected here stays open in its table for later
    // characters.
    return face != nullptr && FT_Get_Char_Index(face, character) != 0 ? face : nullptr;
}

// (name, style), then (name, plain) when the style is not plain.
FT_Face FindFaceWithGlyphAnyStyle(Font& font, const FontName& name, int32_t style, uint32_t character)
{
    FT_Face face = FindFaceWithGlyph(font, FontKey{name, style}, character);
    if (face == nullptr && style != 0)
        face = FindFaceWithGlyph(font, FontKey{name, 0}, character);
    return face;
}

// Removes the first occurrence of the word from the name; false when it has none.
bool RemoveStyleWord(std::string_view& name, std::string_view word, size_t minimumLength, FontName& stripped)
{
    // Callers pass one less than the word's length, so this only spares the search for names too
    // short to hold the word.
    if (name.size() <= minimumLength)
        return false;
    const size_t at = name.find(word);
    if (at == std::string_view::npos)
        return false;
    // After an earlier removal the name already views the text in stripped, so the result is built
    // apart before stripped is overwritten and the view moved to it.
    FontName result(name.data(), at);
    result.Append(name.data() + at + word.size(), name.size() - at - word.size());
    stripped = result;
    name = std::string_view(stripped.c_str(), stripped.size());
    return true;
}

FT_Face FindFaceForCharacterIn(Font& font, int32_t style, uint32_t character, bool withBuiltin)
{
    for (const CoreString& storedName : font.m_FontNames)
    {
        const FontName name(storedName.c_str(), storedName.size());
        if (FT_Face face = FindFaceWithGlyphAnyStyle(font, name, style, character))
            return face;
        // "Family Bold Italic" names a style of "Family".
        FontName stripped;
        std::string_view rest(name.c_str(), name.size());
        int32_t strippedStyle = style;
        // For a plain request, "Arial Bold Italic" first becomes "Arial Italic" with style 1, then
        // "Arial" with style 3.
        if (RemoveStyleWord(rest, " Bold", 4, stripped))
            strippedStyle |= Font::kStyleBold;
        if (RemoveStyleWord(rest, " Italic", 6, stripped))
            strippedStyle |= Font::kStyleItalic;
        // Empty when no word was removed or nothing was left of the name; either way there is no
        // second name to try.
        if (stripped.size() == 0)
            continue;
        if (FT_Face face = FindFaceWithGlyphAnyStyle(font, stripped, strippedStyle, character))
            return face;
    }
    for (const char* const* name = GetFallbackFontNameList(); *name != nullptr; ++name)
    {
        if (FT_Face face = FindFaceWithGlyphAnyStyle(font, FontName(*name), style, character))
            return face;
    }
    if (!withBuiltin)
        return nullptr;
    Font* builtin = GetBuiltinFont();
    if (builtin == nullptr || builtin == &font)
        return nullptr;
    // Searches with the builtin font's own names and face table. Passing false ends the recursion
    // after this one step.
    return FindFaceForCharacterIn(*builtin, style, character, false);
}
}

void LoadFontFaces(Font& font)
{
    FontFaceTable& faces = font.GetFaces();
    if (!font.m_FontData.empty() && faces.IsEmpty())
    {
        FT_Face face = OpenFaceFromMemory(font);
        if (face == nullptr)
        {
            ErrorString("Failed to load font from memory", font.GetInstanceID());
        }
        else
        {
            const FontName family(face->family_name != nullptr ? face->family_name : kUnreadableFontName);
            // The embedded family goes first, so searches by name reach this font's own faces
            // before other families.
            if (font.m_FontNames.empty() || !(font.m_FontNames.front() == family.c_str()))
                font.m_FontNames.insert(font.m_FontNames.begin(), CoreString(family.c_str()));
            const int32_t style = FaceStyle(face);
            faces.Add(FontKey{family, style}, face);
            if (style != 0)
            {
                // A bold or italic file also answers for the plain style. It needs a separate face
                // because the table closes every entry, and one handle under two keys would be
                // closed twice.
                if (FT_Face plain = OpenFaceFromMemory(font))
                    faces.Add(FontKey{family, 0}, plain);
            }
        }
    }
    // A non-zero ascent counts as known metrics, so the stored ascent and line spacing stay.
    if (font.m_Ascent != 0.0f)
        return;
    FT_Face metricsFace = nullptr;
    for (const CoreString& name : font.m_FontNames)
    {
        if ((metricsFace = FindFaceForKey(font, FontKey{FontName(name.c_str(), name.size()), 0})) != nullptr)
            break;
    }
    // Fallback names are tried only when none of the font's own names gave a face.
    for (const char* const* name = GetFallbackFontNameList(); metricsFace == nullptr && *name != nullptr; ++name)
        metricsFace = FindFaceForKey(font, FontKey{FontName(*name), 0});
    // Units per em is the divisor below, so a zero ends here with the metrics unchanged.
    if (metricsFace == nullptr || metricsFace->units_per_EM == 0)
        return;
    if (FT_Set_Pixel_Sizes(metricsFace, static_cast<FT_UInt>(std::max(font.m_FontSize, 0)), 0) != 0)
        return;
    // With 16 pixels and 2048 units per em the factor is 1/128, so an ascender of 1536 gives 12
    // and a height of 2560 gives 20.
    const float pixelsPerUnit = static_cast<float>(metricsFace->size->metrics.y_ppem) / metricsFace->units_per_EM;
    font.m_Ascent = metricsFace->ascender * pixelsPerUnit;
    font.m_LineSpacing = metricsFace->height * pixelsPerUnit;
}

FT_Face FindFaceForKey(Font& font, const FontKey& key)
{
    if (FT_Face own = font.GetFaces().Find(key))
        return own;
    for (const PPtr<Font>& reference : font.m_FallbackFonts)
    {
        Font* fallback = reference.Deref();
        if (fallback == nullptr || fallback == &font)
            continue;
        // Only faces the fallback font already holds are used; its embedded data is not opened
        // here. Such a face still belongs to that font's table and closes with it.
        if (FT_Face face = fallback->GetFaces().Find(key))
            return face;
    }
    FontFaceSearchState* state = GetFontFaceSearchState();
    if (state == nullptr)
        return nullptr;
    if (!state->IsLookedUp(key))
        LookUpInstalledFont(*state, key);
    const FontFileReference* entry = state->FindUsable(key);
    if (entry == nullptr)
        return nullptr;
    FT_Face face = OpenFaceFromFile(*entry);
    // The first step found no such key in this table, so Add keeps the face and the handle stays
    // valid to return.
    if (face != nullptr)
        font.GetFaces().Add(key, face);
    return face;
}

FT_Face FindFaceForCharacter(Font& font, int32_t style, uint32_t character)
{
    return FindFaceForCharacterIn(font, style, character, true);
}

const char* const* GetFallbackFontNameList()
{
    FontFaceSearchState* state = GetFontFaceSearchState();
    // The empty list still ends in null, so callers can walk the result without testing the
    // pointer.
    static const char* const kNone[] = {nullptr};
    return state != nullptr ? state->GetFallbackNames() : kNone;
}
}
