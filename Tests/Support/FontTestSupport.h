#pragma once

#include "Runtime/TextRendering/FontTextureAccess.h"

#include <cstdint>
#include <map>
#include <vector>

namespace TextRenderingPrivate
{
class Font;
}

namespace kestrum::test
{
// The glyph textures of fonts under test: alpha-8 images in memory, made on objects this double
// creates (text assets standing in for two-dimensional textures). Installed while it lives.
class FakeFontTexture : public IFontTextureAccess
{
public:
    struct Image
    {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> texels;
        bool uploaded = false;
        int initializations = 0;
        int applies = 0;
    };

    FakeFontTexture();
    ~FakeFontTexture() override;

    // A new texture object of the given size (0 x 0: none yet) that counts as two-dimensional.
    Object* NewTexture(int32_t width = 0, int32_t height = 0);
    Image& ImageOf(Object& texture);
    uint8_t Texel(Object& texture, int32_t x, int32_t y);
    // Texels above zero in the rectangle.
    int CountLit(Object& texture, int32_t x, int32_t y, int32_t width, int32_t height);

    bool IsTexture2D(Object& texture) override;
    int32_t GetDataWidth(Object& texture) override;
    int32_t GetDataHeight(Object& texture) override;
    bool IsUploaded(Object& texture) override;
    bool InitializeAlpha8(Object& texture, int32_t width, int32_t height) override;
    void PrepareForGlyphWrites(Object& texture) override;
    void WriteAlpha8(Object& texture, int32_t x, int32_t y, int32_t width, int32_t height,
                     const uint8_t* texels) override;
    void ApplyIfNeeded(Object& texture) override;

private:
    std::map<int32_t, Image> m_Images;
    std::vector<Object*> m_Objects;
};

// The object model started, then what the player starts for fonts: FreeType, the installed-font
// registry and the host's font services.
void EnsureFontsStarted();
// Takes every area of the font's glyph texture, without glyph records: the next glyph does not fit.
void FillEveryGlyphArea(TextRenderingPrivate::Font& font);

// A new font object, reset, not awoken.
TextRenderingPrivate::Font* NewFont();
// A new dynamic font of size 16 that names one family and carries no outlines of its own.
TextRenderingPrivate::Font* NewFontNaming(const char* familyName);
// The bytes of the installed DejaVu Sans, the outline font tests and the built-in font use.
std::vector<char> ReadDejaVuSans();
// Makes the font what the built-in "Arial.ttf" is: dynamic, carrying DejaVu Sans under its family
// name.
void FillBuiltinFont(TextRenderingPrivate::Font& font);
// A dynamic font carrying DejaVu Sans, with a glyph texture of the double, awoken as loaded.
TextRenderingPrivate::Font* NewDejaVuFont(FakeFontTexture& textures, int32_t fontSize);
void DestroyFont(TextRenderingPrivate::Font* font);
}
