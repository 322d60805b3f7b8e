/*
 * Gives font tests glyph textures that live in ordinary memory, and builds the fonts that draw
 * into them. The double registers itself as the texture access, keeps one image for each text
 * asset it makes, keyed by instance ID, and counts initializations and applies so that tests can
 * check them. The font builders stack on one another: a reset font, then its size, names and
 * outline data, then a texture and the awake call, which comes last so that it finds all fields
 * set.
 */
#include "Tests/Support/FontTestSupport.h"

#include "Classes/Kestrum/HostFontServices.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Resources/TextAsset.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/InstalledFontServices.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrum::test
{
FakeFontTexture::FakeFontTexture()
{
    // The access is one program-wide pointer, so one double should live at a time: destroying
    // either of two would leave the other uninstalled.
    SetFontTextureAccess(this);
}

FakeFontTexture::~FakeFontTexture()
{
    // Uninstalled before the textures go, so that no font call reaches the double while its
    // objects are being deleted. The double owns what NewTexture made; a test must not delete such
    // an object itself, since its pointer stays in m_Objects.
    SetFontTextureAccess(nullptr);
    for (Object* object : m_Objects)
        DeleteObjectImmediately(object);
}

Object* FakeFontTexture::NewTexture(int32_t width, int32_t height)
{
    Object* texture = ClassRegistry::Produce(TextAsset::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    m_Objects.push_back(texture);
    // The one place that adds an image. ImageOf looks up with at(), so an object from elsewhere
    // throws std::out_of_range there instead of gaining an empty image.
    Image& image = m_Images[texture->GetInstanceID()];
    image.width = width;
    image.height = height;
    image.texels.assign(size_t(width) * size_t(height), 0);
    return texture;
}

FakeFontTexture::Image& FakeFontTexture::ImageOf(Object& texture)
{
    return m_Images.at(texture.GetInstanceID());
}

uint8_t FakeFontTexture::Texel(Object& texture, int32_t x, int32_t y)
{
    const Image& image = ImageOf(texture);
    // Rows follow one another without padding: in an image 16 wide, texel (3, 2) is at 2 * 16 + 3
    // = 35.
    return image.texels.at(size_t(y) * image.width + x);
}

int FakeFontTexture::CountLit(Object& texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    int lit = 0;
    // The far edges are excluded, and a width or height of zero counts nothing.
    for (int32_t row = y; row < y + height; ++row)
    {
        for (int32_t column = x; column < x + width; ++column)
            lit += Texel(texture, column, row) > 0 ? 1 : 0;
    }
    return lit;
}

bool FakeFontTexture::IsTexture2D(Object& texture)
{
    return m_Images.count(texture.GetInstanceID()) != 0;
}

int32_t FakeFontTexture::GetDataWidth(Object& texture)
{
    return ImageOf(texture).width;
}

int32_t FakeFontTexture::GetDataHeight(Object& texture)
{
    return ImageOf(texture).height;
}

bool FakeFontTexture::IsUploaded(Object& texture)
{
    return ImageOf(texture).uploaded;
}

bool FakeFontTexture::InitializeAlpha8(Object& texture, int32_t width, int32_t height)
{
    // The texture must come from NewTexture, even if it was made 0 x 0. The old texels are lost,
    // while the uploaded flag and the count of applies stay as they were.
    Image& image = ImageOf(texture);
    image.width = width;
    image.height = height;
    // Fresh memory is not zeroed: the font must clear it.
    image.texels.assign(size_t(width) * size_t(height), 0xCD);
    ++image.initializations;
    return true;
}

// The texels are plain memory and can be written at any time, so there is nothing to prepare.
void FakeFontTexture::PrepareForGlyphWrites(Object&) {}

void FakeFontTexture::WriteAlpha8(Object& texture, int32_t x, int32_t y, int32_t width, int32_t height,
                                  const uint8_t* texels)
{
    Image& image = ImageOf(texture);
    // A glyph may touch the far edge: in a texture 16 wide, 8 columns fit at x = 8 (8 + 8 <= 16)
    // but not at x = 9.
    EXPECT_TRUE(x >= 0 && y >= 0 && x + width <= image.width && y + height <= image.height)
        << x << "," << y << " " << width << "x" << height << " outside " << image.width << "x" << image.height;
    // The source is packed at the glyph's own width, the image at the texture's. For a glyph 3
    // wide written at (5, 2) into an image 16 wide, row 1 is read from offset 3 and lands at (2 +
    // 1) * 16 + 5 = 53.
    for (int32_t row = 0; row < height; ++row)
        std::copy(texels + size_t(row) * width, texels + size_t(row + 1) * width,
                  image.texels.begin() + size_t(y + row) * image.width + x);
}

void FakeFontTexture::ApplyIfNeeded(Object& texture)
{
    Image& image = ImageOf(texture);
    // Each call counts as an apply, whether or not texels changed since the last one.
    image.uploaded = true;
    ++image.applies;
}

void EnsureFontsStarted()
{
    EnsureObjectModelStarted();
    TextRenderingPrivate::InitializeDynamicFonts();
    SetInstalledFontServices(&GetHostFontServices());
}

void FillEveryGlyphArea(TextRenderingPrivate::Font& font)
{
    GlyphPacker& packer = font.GetPacker();
    const int32_t side = static_cast<int32_t>(packer.GetAreaSize());
    int32_t x = 0;
    int32_t y = 0;
    // The loop needs no body: each successful Place takes one square of the full area size, and
    // its position is of no interest. It ends when the packer has no area left to give.
    while (packer.Place(side, side, x, y))
    {
    }
}

TextRenderingPrivate::Font* NewFont()
{
    Object* object =
        ClassRegistry::Produce(TextRenderingPrivate::Font::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    // The awake call is left to the caller, who can set fields first.
    object->Reset();
    return static_cast<TextRenderingPrivate::Font*>(object);
}

TextRenderingPrivate::Font* NewFontNaming(const char* familyName)
{
    TextRenderingPrivate::Font* font = NewFont();
    font->m_ConvertCase = FontLayout::kDynamicConvertCase;
    font->m_FontSize = 16;
    font->m_FontNames.push_back(CoreString(familyName));
    return font;
}

std::vector<char> ReadDejaVuSans()
{
    // The path is fixed, so the font tests depend on this machine having the font installed there.
    const std::string bytes = ReadWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return std::vector<char>(bytes.begin(), bytes.end());
}

void FillBuiltinFont(TextRenderingPrivate::Font& font)
{
    font.SetName("Arial");
    font.m_ConvertCase = FontLayout::kDynamicConvertCase;
    font.m_FontSize = 16;
    const std::vector<char> data = ReadDejaVuSans();
    font.m_FontData.assign(data.data(), data.data() + data.size());
    // Cleared first, so that filling a font that already names a family leaves one name and not
    // two.
    font.m_FontNames.clear();
    font.m_FontNames.push_back(CoreString("DejaVu Sans"));
}

TextRenderingPrivate::Font* NewDejaVuFont(FakeFontTexture& textures, int32_t fontSize)
{
    TextRenderingPrivate::Font* font = NewFont();
    FillBuiltinFont(*font);
    // The name and size replace those FillBuiltinFont has just set, so these lines must follow
    // that call.
    font->SetName("DejaVu test font");
    font->m_FontSize = fontSize;
    // The font refers to its texture by instance ID. The texture starts at 0 x 0 and still belongs
    // to the double: DestroyFont deletes the font alone.
    font->m_Texture.SetInstanceID(textures.NewTexture()->GetInstanceID());
    font->AwakeFromLoad(0);
    return font;
}

void DestroyFont(TextRenderingPrivate::Font* font)
{
    DeleteObjectImmediately(font);
}
}
