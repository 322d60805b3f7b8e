/*
 * Builds the textures and sprites the sprite tests draw on, over a recording graphics device.
 * SetUp starts the scene graph before installing the device, and TearDown undoes this in reverse
 * once the objects are gone. Both makers register each object and list it for TearDown before
 * filling it, so a test gets a reference it doesn't own and must not delete.
 */
#include "Tests/Runtime/Rendering/Sprites/SpriteTestFixture.h"

#include "Runtime/CoreServices/Math/Color.h"

namespace kestrum::test
{
void SpriteTest::SetUp()
{
    SceneGraphTest::SetUp();
    m_Setup.Install(m_Device);
}

void SpriteTest::TearDown()
{
    // Sprites go first, as they refer to the textures deleted next.
    for (Sprite* sprite : m_Sprites)
        DeleteObjectImmediately(sprite);
    for (Texture2D* texture : m_Textures)
        DeleteObjectImmediately(texture);
    m_Setup.Restore();
    SceneGraphTest::TearDown();
}

Texture2D& SpriteTest::MakeTexture(const AlphaPicture& picture)
{
    auto* texture = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(texture);
    m_Textures.push_back(texture);
    EXPECT_TRUE(texture->InitTextureStorage(picture.width, picture.height, kTexFormatRGBA32, 0, 1, -1, nullptr));
    std::vector<ColorRGBA32> pixels(size_t(picture.width) * size_t(picture.height));
    // Four bytes make a pixel, so pixel 2 takes bytes 8 to 11.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = ColorRGBA32(picture.pixels[i * 4], picture.pixels[i * 4 + 1], picture.pixels[i * 4 + 2],
                                picture.pixels[i * 4 + 3]);
    texture->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
    texture->Apply(false, false);
    return *texture;
}

Texture2D& SpriteTest::MakeOpaqueTexture(int32_t width, int32_t height)
{
    // The block covers the whole picture, from 0, 0 to the full size.
    return MakeTexture(MakeBlockPicture(width, height, 0, 0, width, height));
}

Sprite& SpriteTest::MakeSprite()
{
    auto* sprite = KS_NEW(Sprite, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(sprite);
    m_Sprites.push_back(sprite);
    return *sprite;
}

Sprite& SpriteTest::MakeSprite(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits,
                               uint32_t extrude, int32_t meshType, bool isPolygon, const SpriteOutlineList* outlines)
{
    // The border is fixed at zero here; a test that needs one calls Initialize itself.
    Sprite& sprite = MakeSprite();
    sprite.Initialize(texture, rect, pivot, pixelsToUnits, extrude, meshType, Vector4f(0, 0, 0, 0), isPolygon,
                      outlines);
    sprite.AwakeFromLoad(4);
    return sprite;
}
}
