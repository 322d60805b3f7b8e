#pragma once

#include "Runtime/TextRendering/FontTextureAccess.h"

// Glyph textures as the player has them: Texture2D objects whose alpha-8 image the font writes
// into and applies. The text module installs it at start-up unless another is installed.
class Texture2DFontTextureAccess final : public IFontTextureAccess
{
public:
    bool IsTexture2D(Object& texture) override;
    int32_t GetDataWidth(Object& texture) override;
    int32_t GetDataHeight(Object& texture) override;
    bool IsUploaded(Object& texture) override;
    bool InitializeAlpha8(Object& texture, int32_t width, int32_t height) override;
    void PrepareForGlyphWrites(Object& texture) override;
    void WriteAlpha8(Object& texture, int32_t x, int32_t y, int32_t width, int32_t height,
                     const uint8_t* texels) override;
    void ApplyIfNeeded(Object& texture) override;
};

// The one instance the text module installs.
Texture2DFontTextureAccess& GetTexture2DFontTextureAccess();
