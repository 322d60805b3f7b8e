// The player's glyph textures: a dynamic font draws its glyphs into a real Texture2D's alpha image.

#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Serialization/Resources/TextAsset.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Texture2DFontTextureAccess.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrum::test;
using namespace TextRenderingPrivate;

namespace
{

// Gives each test a dynamic font at size 32 joined to a real Texture2D. SetUp puts the services in
// place before the objects that use them, and TearDown takes the font down before its texture.
class Texture2DFontTextureAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureFontsStarted();
        time = ProduceManager<TimeManager>();
        SetManagerInSlot(kTimeManagerSlot, time);
        SetFontTextureAccess(&GetTexture2DFontTextureAccess());
        texture = static_cast<Texture2D*>(
            ClassRegistry::Produce(Texture2D::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        texture->Reset();
        font = NewFont();
        FillBuiltinFont(*font);
        font->m_FontSize = 32;
        // The font refers to its texture by instance ID, so the ID has to be set before
        // AwakeFromLoad prepares the texture.
        font->m_Texture.SetInstanceID(texture->GetInstanceID());
        font->AwakeFromLoad(0);
    }
    void TearDown() override
    {
        DestroyFont(font);
        DeleteObjectImmediately(texture);
        SetFontTextureAccess(nullptr);
        // The slot is emptied before the manager is deleted, so it never points at a dead object.
        SetManagerInSlot(kTimeManagerSlot, nullptr);
        DeleteObjectImmediately(time);
    }

    // Texels above zero in the rectangle of the texture's image.
    int CountLit(int32_t x, int32_t y, int32_t width, int32_t height)
    {
        ImageReference image;
        // Returning -1 keeps a missing image from passing as one with no lit texels.
        if (!texture->GetImageReference(image, 0, 0))
            return -1;
        int lit = 0;
        // The rectangle is clipped at the image's far edges only; x and y must not be negative.
        for (int32_t row = y; row < y + height && row < image.GetHeight(); ++row)
        {
            for (int32_t column = x; column < x + width && column < image.GetWidth(); ++column)
                lit += image.GetRowPtr(row)[column] > 0 ? 1 : 0;
        }
        return lit;
    }

    TimeManager* time = nullptr;
    Texture2D* texture = nullptr;
    Font* font = nullptr;
};

TEST_F(Texture2DFontTextureAccessTest, LoadingMakesAClearedAlphaImageOfTheAreaSize)
{
    EXPECT_EQ(texture->GetDataWidth(), 256);
    EXPECT_EQ(texture->GetDataHeight(), 256);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(CountLit(0, 0, 256, 256), 0);
}

TEST_F(Texture2DFontTextureAccessTest, AGlyphIsDrawnIntoTheTextureWhereItsRecordSaysAndNowhereElse)
{
    const uint16_t text[] = {'H'};
    // Loading alone leaves the image empty, so this request is what draws the glyph.
    ASSERT_TRUE(RequestCharacters(*font, text, 1, 0, 0, 1.0f));
    ASSERT_EQ(font->GetGlyphRecordCount(), 1u);
    const CharacterInfo& glyph = font->GetGlyphRecord(0);
    // Rounded rather than truncated, because a texture coordinate times 256 may fall just below
    // the whole texel.
    const int32_t x = static_cast<int32_t>(std::lround(glyph.uv.x * 256));
    const int32_t width = static_cast<int32_t>(std::lround(glyph.uv.width * 256));
    // The record's height is negative and its y is the box's upper end, so the first row is y less
    // the row count. With y at texel 30 and a height of -24, the box covers rows 6 to 29.
    const int32_t rows = static_cast<int32_t>(std::lround(-glyph.uv.height * 256));
    const int32_t y = static_cast<int32_t>(std::lround(glyph.uv.y * 256)) - rows;
    const int inside = CountLit(x, y, width, rows);
    EXPECT_GT(inside, width * rows / 4) << "an H covers much of its box";
    // The whole image has as many lit texels as the box, so none lie outside it.
    EXPECT_EQ(CountLit(0, 0, 256, 256), inside);
}

TEST_F(Texture2DFontTextureAccessTest, OnlyTwoDimensionalTexturesHoldGlyphs)
{
    // An object that is not a texture at all, to show that the check looks at the object's type.
    Object* other = ClassRegistry::Produce(TextAsset::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    EXPECT_TRUE(GetTexture2DFontTextureAccess().IsTexture2D(*texture));
    EXPECT_FALSE(GetTexture2DFontTextureAccess().IsTexture2D(*other));
    DeleteObjectImmediately(other);
}
}
