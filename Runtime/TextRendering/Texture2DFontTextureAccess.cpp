/*
 * Gives the font code its glyph texture operations by casting the passed object to Texture2D and
 * working on its CPU image. A texture is first initialised or prepared, which makes it readable,
 * then glyph rows are copied in, and an apply follows the writes.
 */
#include "Runtime/TextRendering/Texture2DFontTextureAccess.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace
{
Texture2D& AsTexture(Object& texture)
{
    // The cast is unchecked: callers must pass a Texture2D, which IsTexture2D can tell them
    // beforehand.
    return static_cast<Texture2D&>(texture);
}
}

bool Texture2DFontTextureAccess::IsTexture2D(Object& texture)
{
    return ClassRegistry::IsDerivedFrom(texture.GetDynamicClassID(), Texture2D::kClassID);
}

int32_t Texture2DFontTextureAccess::GetDataWidth(Object& texture)
{
    return AsTexture(texture).GetDataWidth();
}

int32_t Texture2DFontTextureAccess::GetDataHeight(Object& texture)
{
    return AsTexture(texture).GetDataHeight();
}

bool Texture2DFontTextureAccess::IsUploaded(Object& texture)
{
    return AsTexture(texture).IsUploaded();
}

bool Texture2DFontTextureAccess::InitializeAlpha8(Object& texture, int32_t width, int32_t height)
{
    Texture2D& glyphs = AsTexture(texture);
    // On failure the readable flag is left as it was.
    if (!glyphs.InitTextureStorage(width, height, kTexFormatAlpha8, 0, 1, 1, nullptr))
        return false;
    glyphs.SetIsReadable(true);
    return true;
}

void Texture2DFontTextureAccess::PrepareForGlyphWrites(Object& texture)
{
    // Glyphs are written into the image and applied, which needs the image kept in memory.
    AsTexture(texture).SetIsReadable(true);
}

void Texture2DFontTextureAccess::WriteAlpha8(Object& texture, int32_t x, int32_t y, int32_t width, int32_t height,
                                             const uint8_t* texels)
{
    ImageReference image;
    Texture2D& glyphs = AsTexture(texture);
    // The copy below counts one byte per texel, so any other format is refused.
    if (!glyphs.GetImageReference(image, 0, 0) || glyphs.GetTextureFormat() != kTexFormatAlpha8)
    {
        ErrorString("A font's glyph texture has no alpha image to write glyphs into");
        return;
    }
    // Glyphs the packer placed outside the image are cut to it.
    for (int32_t row = 0; row < height; ++row)
    {
        const int32_t targetRow = y + row;
        // Rows above or below the image are skipped one by one; an x outside it skips them all, as
        // only the right edge is trimmed.
        if (targetRow < 0 || targetRow >= image.GetHeight() || x < 0 || x >= image.GetWidth())
            continue;
        // With an image 256 wide, x 250 and width 10, 6 texels of each row are copied.
        const int32_t length = std::min(width, image.GetWidth() - x);
        // The source steps by the full width even when the row is trimmed, so row 2 of that glyph
        // still starts at texel 20.
        std::memcpy(image.GetRowPtr(targetRow) + x, texels + static_cast<size_t>(row) * width,
                    static_cast<size_t>(length));
    }
}

void Texture2DFontTextureAccess::ApplyIfNeeded(Object& texture)
{
    AsTexture(texture).Apply(false, false);
}

Texture2DFontTextureAccess& GetTexture2DFontTextureAccess()
{
    // Made on the first call; its address stays the same, which the module's clean-up relies on
    // when comparing.
    static Texture2DFontTextureAccess access;
    return access;
}
