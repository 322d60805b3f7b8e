#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Math/Rect.h"

#include <cstdint>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;
struct FT_Bitmap_;
typedef struct FT_Bitmap_ FT_Bitmap;
struct FontKey;

namespace TextRenderingPrivate
{
class Font;

// Opens the faces of the outline font the asset carries and, while the font has no ascent, takes
// its ascent and line spacing from the first face its names find.
void LoadFontFaces(Font& font);
// The face for the key: the font's own faces, its fallback fonts', then the installed fonts;
// null when none has it.
FT_Face FindFaceForKey(Font& font, const FontKey& key);
// The face that has a glyph for the character: the font's names (with " Bold" and " Italic" taken
// as styles when no face has the full name), the fallback names, then the built-in font.
FT_Face FindFaceForCharacter(Font& font, int32_t style, uint32_t character);
// The names every dynamic font falls back to, null-terminated: the common families, then the
// platform's list, then "LastResort".
const char* const* GetFallbackFontNameList();

// One rasterised glyph: tight 8-bit coverage rows (width x rows bytes; none when either is 0), its
// quad relative to the pen and its advance, in font pixels.
struct RasterizedGlyph
{
    int32_t width = 0;
    int32_t rows = 0;
    std::vector<uint8_t, stl_allocator<uint8_t, MemoryLabel::TempAlloc>> coverage;
    Rectf vert = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    int32_t advance = 0;
};
// Copies a FreeType bitmap into the glyph as tight rows of 256-level coverage, top row first; false
// for a bitmap that cannot be read safely.
bool CopyGlyphCoverage(const FT_Bitmap& bitmap, RasterizedGlyph& glyph);
// False when no face has the glyph or FreeType cannot make it.
bool RasterizeGlyph(Font& font, uint32_t character, int32_t size, int32_t style, float scale, RasterizedGlyph& glyph);

// Rasterises and packs one glyph and adds its record; false when the texture has no room. A glyph
// that cannot be rasterised gets a record without texels.
bool AddCharacterToTexture(Font& font, uint32_t character, int32_t size, int32_t style, float scale);
// Enlarges the texture size and area size after a request that did not fit.
void GrowTexture(Font& font, int32_t largestSize);
// Empties the glyph texture and every glyph record; false when the texture cannot be made.
bool ResetCachedTexture(Font& font);
// Makes sure every character (UTF-16) of the text is in the texture at the size and style. When
// they do not fit, the texture is rebuilt (larger when needed) from them and the glyphs used this
// frame. False only when a rebuild failed.
bool RequestCharacters(Font& font, const uint16_t* characters, int32_t count, int32_t size, int32_t style, float scale);
// Stamps the characters' glyphs as used this frame, as a request that finds them all does, and adds
// none; false when the texture is gone or a glyph is missing (a request is needed then).
bool MarkCharactersUsed(Font& font, const uint16_t* characters, int32_t count, int32_t size, int32_t style);

// Tells every user of fonts to build its text again.
typedef void (*FontUserRefreshFunction)();
void AddFontUserRefreshFunction(FontUserRefreshFunction function);
void RemoveFontUserRefreshFunction(FontUserRefreshFunction function);
void RefreshFontUsers();
// Calls the script side's texture-rebuilt notification when the font has a script object.
void SendTextureRebuiltNotification(Font& font);
// Every loaded font's texture rebuilt empty, then one refresh of the users (device loss).
void RebuildAllDynamicFonts();

// The process-wide state of dynamic fonts: FreeType, the installed-font registry and the fallback
// names; created with the font class and dropped at its clean-up.
void InitializeDynamicFonts();
void CleanupDynamicFonts();
}
