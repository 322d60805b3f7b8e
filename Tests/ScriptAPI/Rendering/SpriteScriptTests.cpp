/*
 * Exercises the script-side sprite API against live engine sprites and textures. A fixture makes a
 * native texture and its script twin, script calls build sprites from that twin, and the tests
 * compare what the script getters and DataUtility report with the rectangle, border and pixels
 * that went in. Some tests reach through to the native sprite, to read or alter engine state or to
 * delete the object under a script wrapper that is still held. Expected failures are compared as
 * exception text, where an empty text means that nothing was raised.
 */
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/Sprites/SpriteRenderData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteDataUtility.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/ScriptAPI/Rendering/RenderingScriptTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrum::test;
using KestrumEngine::Rect;
using KestrumEngine::SpriteMeshType;
using KestrumEngine::Vector2;
using KestrumEngine::Vector4;
using KestrumEngine::Sprites::DataUtility;
using ScriptSprite = KestrumEngine::Sprite;
using ScriptTexture = KestrumEngine::Texture2D;

namespace
{
std::vector<float> Values(Vector4 v)
{
    return {v.x, v.y, v.z, v.w};
}

std::vector<float> Values(Rect r)
{
    return {r.x, r.y, r.width, r.height};
}

// Sprites made by script code from a 64 x 32 texture.
class SpriteScriptTest : public RenderingScriptTest
{
protected:
    void SetUp() override
    {
        RenderingScriptTest::SetUp();
        // The native texture has to exist before TwinOf can give the script object that stands for
        // it. Both pointers are kept because some tests delete the native side and go on using the
        // script side.
        m_NativeTexture = &NewTexture(64, 32);
        m_Texture = TwinOf<ScriptTexture>(*m_NativeTexture);
    }
    // Pivot, pixels per unit and extrude are fixed here, so a test varies the rectangle, mesh type
    // and border. A null result is passed through without being owned, which leaves the caller to
    // assert on it.
    ScriptSprite* Create(Rect rect, SpriteMeshType meshType, Vector4 border)
    {
        ScriptSprite* sprite = ScriptSprite::Create(m_Texture, rect, Vector2(0.5f, 0.5f), 100.0f, 0, meshType, border);
        if (sprite != nullptr)
            Own(sprite->GetInstanceID());
        return sprite;
    }
    // Dereferences the native pointer unchecked, so the sprite must be non-null and its engine
    // object still alive.
    static ::Sprite& Native(ScriptSprite* sprite) { return *static_cast<::Sprite*>(sprite->GetNativePointer()); }

    ::Texture2D* m_NativeTexture = nullptr;
    ScriptTexture* m_Texture = nullptr;
};

TEST_F(SpriteScriptTest, CreateTakesARectangleUpToTheTextureEdgeAndNoFurther)
{
    // The limit is origin plus size: 16 + 48 = 64 and 8 + 24 = 32 land exactly on the edges and
    // pass, while 1 + 64 = 65 is one past the width and 33 is one past the height.
    const struct
    {
        Rect rect;
        const char* raised;
    } cases[] = {
        {Rect(0, 0, 64, 32), ""},
        {Rect(16, 8, 48, 24), ""},
        {Rect(1, 0, 64, 32),
         "ArgumentException: Could not create sprite (1.000000, 0.000000, 64.000000, 32.000000) from a 64x32 texture."},
        {Rect(0, 0, 64, 33),
         "ArgumentException: Could not create sprite (0.000000, 0.000000, 64.000000, 33.000000) from a 64x32 texture."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.raised);
        ScriptSprite* sprite = nullptr;
        // When Create raises, the lambda ends before the assignment and before Own, so a refused
        // case leaves sprite null and owns nothing.
        EXPECT_EQ(RaisedExceptionText([&] {
                      sprite = ScriptSprite::Create(m_Texture, c.rect, Vector2(0.5f, 0.5f));
                      Own(sprite->GetInstanceID());
                  }),
                  c.raised);
        // An empty expected text marks the cases in which a sprite must exist and can be
        // inspected.
        if (*c.raised == '\0')
        {
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(Values(sprite->get_rect()), Values(c.rect));
            EXPECT_EQ(sprite->get_texture(), m_Texture);
        }
    }
}

TEST_F(SpriteScriptTest, WithoutATextureThereIsNoSprite)
{
    EXPECT_EQ(ScriptSprite::Create(nullptr, Rect(0, 0, 8, 8), Vector2(0, 0)), nullptr);
    // Deleting the engine texture leaves the script object in place with a null native pointer.
    // That is a different input from the null argument above, yet it gives the same quiet null
    // result.
    DeleteObjectImmediately(m_NativeTexture);
    ASSERT_EQ(m_Texture->GetNativePointer(), nullptr);
    ScriptSprite* sprite = nullptr;
    EXPECT_EQ(RaisedExceptionText([&] { sprite = ScriptSprite::Create(m_Texture, Rect(0, 0, 8, 8), Vector2(0, 0)); }),
              "");
    EXPECT_EQ(sprite, nullptr);
}

TEST_F(SpriteScriptTest, TheShortCreateFillsInTheDefaults)
{
    ScriptSprite* sprite = ScriptSprite::Create(m_Texture, Rect(0, 0, 16, 16), Vector2(0, 0));
    ASSERT_NE(sprite, nullptr);
    Own(sprite->GetInstanceID());
    EXPECT_EQ(sprite->get_pixelsPerUnit(), 100.0f);
    EXPECT_EQ(Values(sprite->get_border()), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(Native(sprite).GetExtrude(), 0u);
    // Reads the bit from the engine's own settings word, since the mesh type is an argument that
    // the short overload supplies by itself.
    EXPECT_NE(Native(sprite).GetRenderData().settingsRaw & SpriteRenderData::kTightMeshBit, 0u)
        << "mesh type 1 reaches the engine";
}

TEST_F(SpriteScriptTest, ACreatedSpriteGivesItsTextureCoordinatesPaddingAndMinimumSize)
{
    // The border runs left, bottom, right, top. The minimum size is the sum of opposite borders: 2
    // + 4 = 6 wide and 3 + 5 = 8 high.
    ScriptSprite* sprite = Create(Rect(16, 8, 32, 16), SpriteMeshType::FullRect, Vector4(2, 3, 4, 5));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(Values(sprite->get_textureRect()), (std::vector<float>{16, 8, 32, 16}));
    EXPECT_EQ(sprite->get_textureRectOffset().x, 0.0f);
    EXPECT_EQ(sprite->get_textureRectOffset().y, 0.0f);
    EXPECT_EQ(Values(sprite->get_border()), (std::vector<float>{2, 3, 4, 5}));
    const Vector2 minSize = DataUtility::GetMinSize(sprite);
    EXPECT_EQ(minSize.x, 6.0f);
    EXPECT_EQ(minSize.y, 8.0f);
    // Outer coordinates are the rectangle's edges over the texture size: 16/64, 8/32, 48/64 and
    // 24/32. The inner ones first move each edge in by its border: 16 + 2 = 18, 8 + 3 = 11, 48 - 4
    // = 44 and 24 - 5 = 19.
    EXPECT_EQ(Values(DataUtility::GetOuterUV(sprite)), (std::vector<float>{0.25f, 0.25f, 0.75f, 0.75f}));
    EXPECT_EQ(Values(DataUtility::GetInnerUV(sprite)),
              (std::vector<float>{18.0f / 64, 11.0f / 32, 44.0f / 64, 19.0f / 32}));
    EXPECT_EQ(Values(DataUtility::GetPadding(sprite)), (std::vector<float>{0, 0, 0, 0}));

    // Without its texture a sprite's coordinates cover the whole unit square.
    DeleteObjectImmediately(m_NativeTexture);
    EXPECT_EQ(Values(DataUtility::GetOuterUV(sprite)), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_EQ(Values(DataUtility::GetInnerUV(sprite)), (std::vector<float>{0, 0, 1, 1}));
}

TEST_F(SpriteScriptTest, AnOutlineSpriteIsPaddedByTheClearPixelsAroundItsShape)
{
    // A 64 x 64 texture, clear but for an opaque block over x 16..47 and y 8..39.
    ::Texture2D& texture = NewTexture(64, 64);
    // Pixels are stored row by row, so (x, y) sits at y * 64 + x; the first opaque one, (16, 8),
    // is element 528.
    std::vector<ColorRGBAf> pixels(64 * 64, ColorRGBAf(0, 0, 0, 0));
    for (int32_t y = 8; y < 40; ++y)
        for (int32_t x = 16; x < 48; ++x)
            pixels[size_t(y * 64 + x)] = ColorRGBAf(1, 1, 1, 1);
    texture.SetPixels(0, 0, 64, 64, int32_t(pixels.size()), pixels.data(), 0, 0);
    // The short overload is used because its default mesh type gives a tight outline, whereas a
    // FullRect sprite would have no padding to measure.
    ScriptSprite* sprite = ScriptSprite::Create(TwinOf<ScriptTexture>(texture), Rect(0, 0, 64, 64), Vector2(0, 0));
    ASSERT_NE(sprite, nullptr);
    Own(sprite->GetInstanceID());
    // The outline keeps a small margin around the block; the padding is what lies outside it.
    const Rect packed = sprite->get_textureRect();
    const Vector2 offset = sprite->get_textureRectOffset();
    EXPECT_EQ(offset.x, packed.x);
    EXPECT_EQ(offset.y, packed.y);
    // The exact margin is left open: the outline may start up to 8 pixels before the block but
    // must not cut into it. The next two checks bound the far edges in the same way, at 48 and 40.
    EXPECT_TRUE(packed.x > 8 && packed.x <= 16 && packed.y > 0 && packed.y <= 8) << packed.x << ", " << packed.y;
    EXPECT_TRUE(packed.x + packed.width >= 48 && packed.x + packed.width < 56) << packed.width;
    EXPECT_TRUE(packed.y + packed.height >= 40 && packed.y + packed.height < 48) << packed.height;
    // What remains on the far sides after offset and size are taken from 64. An offset of 12 with
    // a width of 40, for example, would leave 12 on the right.
    const float right = 64.0f - (offset.x + packed.width), top = 64.0f - (offset.y + packed.height);
    EXPECT_EQ(Values(DataUtility::GetPadding(sprite)), (std::vector<float>{offset.x, offset.y, right, top}));
    EXPECT_EQ(Values(DataUtility::GetOuterUV(sprite)),
              (std::vector<float>{packed.x / 64, packed.y / 64, (packed.x + packed.width) / 64,
                                  (packed.y + packed.height) / 64}));
}

TEST_F(SpriteScriptTest, ATightlyPackedSpriteHasNoTextureRectangle)
{
    ScriptSprite* sprite = Create(Rect(0, 0, 32, 32), SpriteMeshType::FullRect, Vector4(0, 0, 0, 0));
    ASSERT_NE(sprite, nullptr);
    // Sets the packed bit straight in the engine's render data, so no atlas has to be built to
    // reach this state.
    Native(sprite).GetRenderData().settingsRaw |= SpriteRenderData::kPackedBit;
    EXPECT_EQ(RaisedExceptionText([&] { sprite->get_textureRect(); }),
              "KestrumException: Sprite is not rectangle-packed. TextureRect is invalid.");
    EXPECT_EQ(RaisedExceptionText([&] { sprite->get_textureRectOffset(); }),
              "KestrumException: Sprite is not rectangle-packed. TextureRectOffset is invalid.");
    // The source rectangle does not depend on packing, so it can still be read.
    EXPECT_EQ(RaisedExceptionText([&] { sprite->get_rect(); }), "");
}

TEST_F(SpriteScriptTest, ANullOrDestroyedSpriteRaisesTheNullReferenceException)
{
    ScriptSprite* sprite = Create(Rect(0, 0, 8, 8), SpriteMeshType::FullRect, Vector4(0, 0, 0, 0));
    ASSERT_NE(sprite, nullptr);
    // The script pointer stays non-null while its engine object is gone; the calls below must
    // treat that like the plain null passed at the end.
    DeleteObjectImmediately(&Native(sprite));
    EXPECT_EQ(RaisedExceptionText([&] { sprite->get_pixelsPerUnit(); }), "NullReferenceException: ");
    EXPECT_EQ(RaisedExceptionText([&] { DataUtility::GetMinSize(sprite); }), "NullReferenceException: ");
    EXPECT_EQ(RaisedExceptionText([&] { DataUtility::GetOuterUV(nullptr); }), "NullReferenceException: ");
}
}
