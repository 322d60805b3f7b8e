/*
 * Renders one character to tight 8-bit coverage with metrics in unscaled units. RasterizeGlyph
 * picks a face, sets its transform and size, loads and renders the glyph, has it converted to grey
 * if needed and copies it out through CopyGlyphCoverage. The face and the conversion bitmap are
 * reused between calls, so each call sets the state it depends on and copies the pixels before
 * returning.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"

#include FT_BITMAP_H

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace TextRenderingPrivate
{
namespace
{
constexpr FT_Fixed kFixedOne = 0x10000;
// Synthetic bold widens by a quarter; synthetic italic leans x by a quarter of y.
constexpr FT_Fixed kSyntheticBoldScale = kFixedOne + kFixedOne / 4;
constexpr FT_Fixed kSyntheticItalicShear = kFixedOne / 4;
constexpr FT_UInt kResolution = 72;
constexpr int32_t kRenderingModeOneBit = 2;
// FreeType's one-bit render mode (value 2 of FT_Render_Mode): two levels, hinted for them.
constexpr FT_Render_Mode kOneBitRenderMode = static_cast<FT_Render_Mode>(2);

// Modes 0 and 3 load outlines unhinted, 1 uses the default hinting and 2 hints for two levels. An
// unknown mode logs an error and still loads, unhinted.
FT_Int32 LoadFlagsForMode(int32_t mode)
{
    switch (mode)
    {
    case 0:
    case 3: return FT_LOAD_NO_HINTING;
    case 1: return FT_LOAD_DEFAULT;
    case kRenderingModeOneBit: return FT_LOAD_TARGET_(kOneBitRenderMode);
    default: ErrorString("Unknown font rendering mode."); return FT_LOAD_NO_HINTING;
    }
}

// The glyph slot's bitmap in 8-bit grey, converted when it has another pixel format.
const FT_Bitmap* GreyBitmapOf(FT_GlyphSlot slot)
{
    const FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode == FT_PIXEL_MODE_GRAY)
        return bitmap;
    FT_Bitmap& converted = GetFreeTypeConversionBitmap();
    // Rows are padded to multiples of 4 bytes, so the pitch may exceed the width. The result is
    // overwritten by the next conversion.
    if (FT_Bitmap_Convert(GetFreeTypeLibrary(), bitmap, &converted, 4) != 0)
        return nullptr;
    return &converted;
}
}

bool CopyGlyphCoverage(const FT_Bitmap& bitmap, RasterizedGlyph& glyph)
{
    const int32_t width = static_cast<int32_t>(bitmap.width);
    const int32_t rows = static_cast<int32_t>(bitmap.rows);
    glyph.width = width;
    glyph.rows = rows;
    glyph.coverage.clear();
    // A glyph without pixels, such as a space, is a success with empty coverage.
    if (width == 0 || rows == 0)
        return true;
    // One grey level or none would scale by a division by zero; rows shorter than their width
    // would be read past.
    const int32_t levels = bitmap.num_grays;
    const int32_t pitch = std::abs(bitmap.pitch);
    if (levels <= 1 || bitmap.buffer == nullptr || pitch < width)
        return false;
    glyph.coverage.resize(static_cast<size_t>(width) * rows);
    for (int32_t row = 0; row < rows; ++row)
    {
        // A negative pitch stores the rows bottom up.
        const int32_t sourceRow = bitmap.pitch >= 0 ? row : rows - 1 - row;
        const uint8_t* source = bitmap.buffer + static_cast<size_t>(sourceRow) * pitch;
        uint8_t* target = glyph.coverage.data() + static_cast<size_t>(row) * width;
        // Stretches the levels to 0..255: with 2 levels a value of 1 becomes 255, with 17 levels a
        // value of 8 becomes 127.
        for (int32_t x = 0; x < width; ++x)
            target[x] = levels == 256 ? source[x] : static_cast<uint8_t>(std::min(source[x] * 255 / (levels - 1), 255));
    }
    return true;
}

bool RasterizeGlyph(Font& font, uint32_t character, int32_t size, int32_t style, float scale, RasterizedGlyph& glyph)
{
    glyph = RasterizedGlyph();
    // The font's default style is added to the request, so a caller cannot switch it off.
    style |= static_cast<int32_t>(font.m_DefaultStyle);
    FT_Face face = FindFaceForCharacter(font, style, character);
    // Written as a negated comparison so that a NaN scale is refused along with zero and negative
    // ones.
    if (face == nullptr || !(scale > 0.0f))
        return false;

    // A style is imitated only when the chosen face lacks it; otherwise a real bold would be
    // widened again.
    const bool syntheticBold = (style & Font::kStyleBold) != 0 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    const bool syntheticItalic = (style & Font::kStyleItalic) != 0 && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    FT_Matrix matrix = {syntheticBold ? kSyntheticBoldScale : kFixedOne, syntheticItalic ? kSyntheticItalicShear : 0, 0,
                        kFixedOne};
    // Set even when it is the identity, because the face keeps the transform of the previous
    // glyph.
    FT_Set_Transform(face, &matrix, nullptr);

    // FreeType takes sizes in 1/64 point, and at a resolution of 72 a point is a pixel: size 16 at
    // scale 2 gives 2048. Size 0 means the font's own size. The range test also refuses NaN and
    // keeps the cast valid.
    const double pixels = static_cast<double>(size != 0 ? size : font.m_FontSize) * scale * 64.0;
    if (!(pixels >= 0.0 && pixels < 2147483647.0))
        return false;
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixels), kResolution, kResolution) != 0)
        return false;

    const FT_UInt index = FT_Get_Char_Index(face, character);
    // Index 0 is the face's missing-glyph symbol, so the character is reported as absent instead
    // of drawn as that symbol.
    if (index == 0)
        return false;
    if (FT_Load_Glyph(face, index, LoadFlagsForMode(font.m_FontRenderingMode)) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    // A face may supply a ready bitmap for this size, which needs no rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP)
    {
        const FT_Render_Mode mode =
            font.m_FontRenderingMode == kRenderingModeOneBit ? kOneBitRenderMode : FT_RENDER_MODE_NORMAL;
        if (FT_Render_Glyph(slot, mode) != 0)
            return false;
    }
    const FT_Bitmap* bitmap = GreyBitmapOf(slot);
    if (bitmap == nullptr || !CopyGlyphCoverage(*bitmap, glyph))
    {
        // The copy sets width and rows before it can fail, so the glyph is cleared again.
        glyph = RasterizedGlyph();
        return false;
    }
    // Dividing by the scale returns the metrics to unscaled units. The height is negative because
    // the rectangle starts at the top: 20 rows at scale 2 give -10.
    glyph.vert = Rectf(slot->bitmap_left / scale, slot->bitmap_top / scale, glyph.width / scale, -glyph.rows / scale);
    // The advance is in 1/64 pixel and is rounded to the nearest integer: 1312 at scale 2 is 10.25
    // and becomes 10.
    glyph.advance = static_cast<int32_t>(std::floor(slot->advance.x / 64.0 / scale + 0.5));
    return true;
}
}
